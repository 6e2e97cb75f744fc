#!/usr/bin/env bash
# Builds the fuzz targets with clang in their own folder (build-fuzz) and runs
# each for a bounded time from its seed files: the RTF reader and writer
# (fuzz/corpus), then the checks a dictionary passes before nuspell reads it
# (fuzz/dictionary-corpus). A crash, a sanitizer report or a slow input makes
# the script fail; the input that caused it is left in build-fuzz/ as
# crash-*, leak-* or timeout-*.
# Usage: scripts/fuzz.sh [seconds]   (60 by default for the RTF, half for dictionaries)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
seconds="${1:-60}"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target fuzz_rtf fuzz_dictionary -j2

# Runs one target on a copy of its seeds (the fuzzer adds what it finds to
# its corpus). Its progress goes to a log; its end is shown, and more of it
# when it fails. Qt keeps some memory until the very end of the process:
# leaks are not reported, every other fault is.
run() {
  local target=$1 seeds=$2 time=$3
  shift 3
  local corpus log status=0
  corpus=$(mktemp -d)
  cp "$seeds"/* "$corpus"/
  log="$build/$target.log"
  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen \
    "$build/fuzz/$target" -max_total_time="$time" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/" "$@" "$corpus" >"$log" 2>&1 || status=$?
  rm -rf "$corpus"
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$log"
    echo "$target failed (status $status); the input is in $build/"
    exit "$status"
  fi
  echo "$target:"
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || tail -n 5 "$log"
}

# Reading RTF is linear: the slowest input of 128 KB (read, written and read
# again under the sanitizers) takes about 2 s, while a reading that grew with
# the square of the runs or bullets would take far more than the 5 s each
# input is given.
run fuzz_rtf "$top/fuzz/corpus" "$seconds" -timeout=5 -max_len=131072
# A dictionary that passes the checks is loaded and tried on a few words: any
# input that nuspell would take long over must be refused first.
run fuzz_dictionary "$top/fuzz/dictionary-corpus" $((seconds / 2)) -timeout=10 -max_len=2000 \
  -dict="$top/fuzz/dictionary.dict"
