#!/usr/bin/env bash
# Builds Fablotin and installs it as one portable program folder into the
# given folder (plus, on Linux, its desktop entry and icon under share/ there).
# Usage: scripts/install.sh FOLDER
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: scripts/install.sh FOLDER" >&2; exit 2; }
bash "$top/scripts/setup.sh" run
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFABLOTIN_TESTS=OFF
cmake --build "$top/build-release"
cmake --install "$top/build-release" --prefix "$1"
echo "Fablotin is in $1: drop templates (.txt) there, start $1/Fablotin"
