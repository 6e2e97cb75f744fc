#!/usr/bin/env bash
# Builds the RTF fuzz target with clang in its own folder (build-fuzz) and
# runs it for a bounded time from the seed files in fuzz/corpus. A crash, a
# sanitizer report or a slow input makes the script fail; the input that
# caused it is left in build-fuzz/ as crash-*, leak-* or timeout-*.
# Usage: scripts/fuzz.sh [seconds]   (60 by default)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
seconds="${1:-60}"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target fuzz_rtf -j2

# The fuzzer adds what it finds to its corpus: work on a copy of the seeds.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$top"/fuzz/corpus/* "$corpus"/

# Qt keeps some memory until the very end of the process: leaks are not
# reported, every other fault is. Reading is linear: the slowest input of
# 128 KB (read, written and read again under the sanitizers) takes about 2 s,
# while a reading that grew with the square of the runs or bullets would take
# far more than the 5 s each input is given. The fuzzer's progress goes to a log; its end
# is shown, and more of it when it fails.
log="$build/fuzz.log"
status=0
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
  "$build/fuzz/fuzz_rtf" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
  -max_len=131072 -print_final_stats=1 -artifact_prefix="$build/" "$corpus" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  echo "fuzz_rtf failed (status $status); the input is in $build/"
  exit "$status"
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || tail -n 5 "$log"
