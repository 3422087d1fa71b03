#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz, then runs every target at once for the given
# number of seconds (default 60), each from its seed corpus alone (the corpus a run grows is
# kept in build-fuzz/corpus/ until the next run, so that every run takes the time asked). A
# crash, a leak, a sanitizer report or a hang fails the script; the input is kept in
# build-fuzz/crashes/.
# Usage: bench/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build-fuzz
seeds=tests/fuzz/corpus

mkdir -p "$build/corpus" "$build/crashes" "$build/logs"
if ! { CC=clang CXX=clang++ cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$build"; } >"$build/logs/build.log" 2>&1; then
  cat "$build/logs/build.log" >&2
  exit 1
fi

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

declare -A pids
for seed in "$seeds"/*/; do
  target="$(basename "$seed")"
  rm -rf "$build/corpus/$target"
  mkdir -p "$build/corpus/$target"
  # A target's own flags: its dictionary and the flags in its .options file, one a line.
  flags=()
  if [[ -f "tests/fuzz/$target.dict" ]]; then flags+=(-dict="tests/fuzz/$target.dict"); fi
  if [[ -f "tests/fuzz/$target.options" ]]; then mapfile -t -O "${#flags[@]}" flags <"tests/fuzz/$target.options"; fi
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target-" "${flags[@]}" "$build/corpus/$target" "$seed" \
    >"$build/logs/$target.log" 2>&1 &
  pids[$target]=$!
done

# A final statistic of libFuzzer from a log, or "?".
final_stat() { grep -o "^stat::$2: *[0-9]*" "$1" | grep -o '[0-9]*$' || echo '?'; }

failed=0
printf '%-20s %12s %8s %8s %8s  %s\n' target executions exec/s cov ft result
for target in $(printf '%s\n' "${!pids[@]}" | sort); do
  status=0
  wait "${pids[$target]}" || status=$?
  log="$build/logs/$target.log"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')"
  ft="$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')"
  result=ok
  if [[ $status -ne 0 ]]; then result="FAILED (status $status, see $log)"; failed=1; fi
  printf '%-20s %12s %8s %8s %8s  %s\n' "$target" "$(final_stat "$log" number_of_executed_units)" \
    "$(final_stat "$log" average_exec_per_sec)" "$cov" "$ft" "$result"
done
exit "$failed"
