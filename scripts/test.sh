#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the Qt Test programs under CTest, then a bounded fuzzing run of the RTF reader.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh" run test
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFABLOTIN_TESTS=ON
cmake --build "$top/build"
bash "$top/scripts/fuzz.sh"
cd "$top/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300
