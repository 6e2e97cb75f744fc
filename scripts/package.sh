#!/usr/bin/env bash
# Builds Fablotin and makes the archive of its portable program folder
# (Fablotin-<version>-Linux.tar.gz, a ZIP on Windows) in build-release/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh" run
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFABLOTIN_TESTS=OFF
cmake --build "$top/build-release" --target package
ls "$top"/build-release/Fablotin-*.*
