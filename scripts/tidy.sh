#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the project's sources; any
# finding fails.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh" run test
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFABLOTIN_TESTS=ON
# The generated sources (moc) must exist before they are analysed.
cmake --build "$top/build"
cd "$top"
# Only what this build compiles: the Windows build's own sources (hunspell,
# SAPI) are checked where their headers are, by that build's compiler.
git ls-files '*.cpp' | grep -v -E '^(fuzz|bench)/' |
  while read -r file; do
    if grep -qF "\"file\": \"$top/$file\"" "$top/build/compile_commands.json"; then echo "$file"; fi
  done |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$top/build" --quiet 2> >(grep -v 'warnings generated' >&2)
echo "clang-tidy: no findings"
