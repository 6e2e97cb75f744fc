#!/usr/bin/env bash
# Installs what is missing, builds Fablotin and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh" run
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFABLOTIN_TESTS=OFF
cmake --build "$top/build" --target Fablotin
exec "$top/build/app/Fablotin"
