#!/usr/bin/env bash
# Memory of a whole table road (KL/r 1 to 200 with its hard copy, printed to a file) in stream
# mode: the peak resident size under /usr/bin/time -v (it must stay under 8 MB) and the leak
# check of valgrind (nothing may be lost). Fails when either is exceeded.
# Usage: bench/memory.sh [path to brelko42]   (default: a RelWithDebInfo build in build-memory)
set -euo pipefail
cd "$(dirname "$0")/.."

binary="${1:-}"
if [[ -z "$binary" ]]; then
  cmake -S . -B build-memory -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRELKO42_BENCH=OFF >/dev/null
  cmake --build build-memory --target brelko42 >/dev/null
  binary=build-memory/brelko42
fi
limit_kb=8192

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf ' \nA36\n29000000\n36000\nY\nT\n1\n200\nY\n' >"$work/script"

# The run itself, checked against the golden hard copy so that the figures are of a whole road.
BRELKO42_PRINTER="$work/printout.txt" /usr/bin/time -v -o "$work/time.txt" \
  "$binary" <"$work/script" >"$work/transcript.txt"
if ! diff -q <(tr -d '\r' <"$work/printout.txt") tests/golden/hardcopy_1_200.txt >/dev/null; then
  echo "the printout differs from tests/golden/hardcopy_1_200.txt" >&2
  exit 1
fi
peak_kb="$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$work/time.txt")"
elapsed="$(sed -n 's/^\s*Elapsed (wall clock) time.*: //p' "$work/time.txt")"

rm -f "$work/printout.txt"
BRELKO42_PRINTER="$work/printout.txt" valgrind --leak-check=full --show-leak-kinds=all \
  --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=3 \
  "$binary" <"$work/script" >/dev/null 2>"$work/valgrind.txt" || true
lost() { sed -n "s/.*$1 lost: \([0-9,]*\) bytes in \([0-9,]*\) blocks.*/\1 bytes in \2 blocks/p" "$work/valgrind.txt"; }
definitely="$(lost definitely)"; indirectly="$(lost indirectly)"; possibly="$(lost possibly)"
reachable="$(sed -n 's/.*still reachable: \([0-9,]*\) bytes in \([0-9,]*\) blocks.*/\1 bytes in \2 blocks/p' "$work/valgrind.txt")"
in_use="$(sed -n 's/.*in use at exit: \(.*\)/\1/p' "$work/valgrind.txt")"
allocated="$(sed -n 's/.*total heap usage: \(.*\)/\1/p' "$work/valgrind.txt")"
errors="$(sed -n 's/.*ERROR SUMMARY: \([0-9,]*\) errors.*/\1/p' "$work/valgrind.txt")"

echo "table road 1 to 200 in stream mode ($binary)"
echo "  peak resident size:  ${peak_kb} kB (limit ${limit_kb} kB), wall clock ${elapsed}"
echo "  heap in use at exit: ${in_use:-0 bytes}"
echo "  heap usage:          ${allocated}"
echo "  definitely lost:     ${definitely:-0 bytes}"
echo "  indirectly lost:     ${indirectly:-0 bytes}"
echo "  possibly lost:       ${possibly:-0 bytes}"
echo "  still reachable:     ${reachable:-0 bytes}"
echo "  valgrind errors:     ${errors}"

failed=0
if (( peak_kb >= limit_kb )); then echo "peak resident size over ${limit_kb} kB" >&2; failed=1; fi
if [[ "$errors" != "0" ]]; then echo "valgrind reports errors or leaks:" >&2; cat "$work/valgrind.txt" >&2; failed=1; fi
exit "$failed"
