#!/usr/bin/env bash
# Cross-builds hunspell's library (Debian's source) for 64-bit MinGW, static,
# into the cache: on Windows it reads the French dictionary, where Linux uses
# nuspell (whose source Debian does not offer for this build).
set -euo pipefail
source "$(dirname "$0")/common.sh"

built_once "$hunspell_prefix" "hunspell for Windows" && exit 0

src=$(debian_source hunspell)
build=$cache/hunspell-build
rm -rf "$build"
mkdir -p "$build"
cd "$build"
"$src/configure" --quiet --host=$triple --prefix="$hunspell_prefix" \
  CC=$triple-gcc-posix CXX=$triple-g++-posix CPPFLAGS=-DHUNSPELL_STATIC \
  --disable-shared --enable-static --disable-nls --without-ui --without-readline
# The library alone: the command-line tools are not needed.
nice make -s -C src/hunspell -j"${FABLOTIN_JOBS:-2}"
nice make -s -C src/hunspell install
touch "$hunspell_prefix/.fablotin-built"
