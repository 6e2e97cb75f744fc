#!/usr/bin/env bash
# Builds Fablotin for 64-bit Windows on Debian 12, end to end, then tests it
# under Wine: the packages (packages.txt, tag "windows"), Qt and hunspell
# cross-built into the cache (once), the program and its tests, the portable
# folder, its ZIP and the French installer, in build-windows/.
# Usage: bash scripts/windows/build.sh [--no-test]
# The first run takes about an hour and a half on two cores (Qt); later runs
# reuse the cache and take minutes. FABLOTIN_WINDOWS_CACHE moves the cache.
set -euo pipefail
source "$(dirname "$0")/common.sh"
here=$top/scripts/windows
out=$top/build-windows
build=$out/build

run_tests=yes
[ "${1:-}" = --no-test ] && run_tests=no

bash "$top/scripts/setup.sh" windows
bash "$here/build-qt.sh"
bash "$here/build-hunspell.sh"

export CCACHE_BASEDIR=$top CCACHE_DIR=${CCACHE_DIR:-$cache/ccache}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$qt_prefix;$hunspell_prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine.sh" \
  -DFABLOTIN_FR_DICTIONARY_DIR=/usr/share/hunspell \
  -DFABLOTIN_FR_DICTIONARY_LICENCE=/usr/share/doc/hunspell-fr/copyright \
  -DFABLOTIN_QT_TRANSLATIONS_DIR=/usr/share/qt6/translations
nice cmake --build "$build" --parallel "${FABLOTIN_JOBS:-2}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
portable=$out/portable/Fablotin
rm -rf "$out/portable"
cmake --install "$build" --component program --prefix "$portable"
bash "$here/deploy.sh" "$portable"

# What the uninstaller removes: each file, then each folder, deepest first.
(cd "$portable" && {
  find . -type f | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
}) > "$out/portable/installed-files.nsh"

zip=$out/Fablotin-$version-win64.zip
rm -f "$zip"
(cd "$out/portable" && zip -qr9 "$zip" Fablotin)
makensis -V2 -DVERSION="$version" -DSOURCE="$portable" -DICON="$top/resources/fablotin.ico" -DOUTFILE="$out/Fablotin-$version-setup.exe" \
  "$here/installer.nsi"
ls -l "$zip" "$out/Fablotin-$version-setup.exe"

if [ "$run_tests" = yes ]; then
  bash "$here/test.sh"
fi
