#!/usr/bin/env bash
# The speed and the memory of `brelko42 solve --input` on two generated schedules of 1,000,000
# rows (one with r given, one with shapes and axes), on one core (taskset), against Debian's
# python3 solving the same CSV with its csv module (bench/schedule_solve.py, whose output is
# checked to be the same bytes), and, for the record, a shell loop of one `brelko42 solve` per
# row for 10,000 rows. Peak memory is /usr/bin/time -v's maximum resident set size.
# Usage: bench/schedule_bench.sh [path to brelko42, default build/brelko42] [rows, default 1000000]
#        [CPU to run on, default the last]
set -euo pipefail
cd "$(dirname "$0")/.."

binary="$(realpath "${1:-build/brelko42}")"
rows="${2:-1000000}"
cpu="${3:-$(($(nproc) - 1))}"
python="${PYTHON:-/usr/bin/python3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
on_one_core=(taskset -c "$cpu")

# The schedules: materials, K and L drawn from a fixed seed; r from a few sizes, or a shape
# with the axis given for a third of the rows.
"$python" - "$work" "$rows" <<'GENERATE'
import random
import sys

work, rows = sys.argv[1], int(sys.argv[2])
random.seed(42)
materials = [("29000", "36"), ("29000", "50"), ("29000", "46"), ("200000", "355")]
with open(f"{work}/r.csv", "w", newline="") as out:
    out.write("id,E,Fy,K,L,r\r\n")
    for i in range(1, rows + 1):
        E, Fy = random.choice(materials)
        K = random.choice(["0.65", "0.8", "1", "1.2", "2.1"])
        out.write(f"C-{i},{E},{Fy},{K},{random.randint(60, 480)},{random.choice(['1.5', '2.18', '3.7', '6.14', '0.776'])}\r\n")
shapes = ["W14X90", "W12X26", "HSS8X8X1/2", "L4X4X1/2", "W360X134", "Pipe6STD", "WT7X45", "2L4X4X1/2"]
with open(f"{work}/shapes.csv", "w", newline="") as out:
    out.write("id,E,Fy,K,L,shape,axis\r\n")
    for i in range(1, rows + 1):
        E, Fy = random.choice(materials)
        axis = "x" if i % 3 == 0 else ""
        out.write(f"C-{i},{E},{Fy},{random.choice(['0.65', '1', '2.1'])},{random.randint(60, 480)},{random.choice(shapes)},{axis}\r\n")
GENERATE

# One run: "elapsed cpu maxrss", the elapsed seconds from the clock (to the nanosecond), the
# processor seconds it took (user and system, which a loaded machine does not stretch) and its
# peak kilobytes.
measure() {
  local output="$1"
  shift
  local start end
  start="$(date +%s.%N)"
  /usr/bin/time -f "%U %S %M" -o "$work/time" "${on_one_core[@]}" "$@" > "$output"
  end="$(date +%s.%N)"
  read -r user system kilobytes < "$work/time"
  awk -v s="$start" -v e="$end" -v u="$user" -v y="$system" -v k="$kilobytes" 'BEGIN { printf "%.4f %.2f %d\n", e - s, u + y, k }'
}

echo "rows per schedule: $rows; CPU $cpu; $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for schedule in r shapes; do
  best=""
  for run in 1 2 3; do
    read -r seconds cpuSeconds kilobytes < <(measure "$work/$schedule.out" "$binary" solve --input "$work/$schedule.csv")
    if [ -z "$best" ] || awk "BEGIN { exit !($seconds < $best) }"; then best="$seconds"; cpu="$cpuSeconds"; memory="$kilobytes"; fi
  done
  read -r pySeconds pyCpu pyKilobytes < <(measure "$work/$schedule.py.out" "$python" bench/schedule_solve.py "$work/$schedule.csv")
  read -r reprSeconds reprCpu _ < <(measure "$work/$schedule.repr.out" "$python" bench/schedule_solve.py --repr "$work/$schedule.csv")
  same="the same bytes"
  cmp -s "$work/$schedule.out" "$work/$schedule.py.out" || same="DIFFERENT output"
  awk -v name="$schedule" -v rows="$rows" -v s="$best" -v c="$cpu" -v kb="$memory" -v py="$pySeconds" -v pyc="$pyCpu" \
      -v pykb="$pyKilobytes" -v repr="$reprSeconds" -v reprc="$reprCpu" -v same="$same" 'BEGIN {
    printf "%s: brelko42 %.3f s elapsed (%.0f rows/s), %.2f s of processor (%.0f rows/s), peak %.1f MB (best of 3)\n", name, s, rows / s, c, rows / c, kb / 1024
    printf "%s: python3 csv %.2f s elapsed (%.0f rows/s), %.2f s of processor, peak %.1f MB, %s; brelko42 %.0f times faster (%.0f by processor time)\n", name, py, rows / py, pyc, pykb / 1024, same, py / s, pyc / c
    printf "%s: python3 csv writing repr() %.2f s elapsed (%.0f rows/s), %.2f s of processor; brelko42 %.0f times faster (%.0f by processor time)\n", name, repr, rows / repr, reprc, repr / s, reprc / c
  }'
done

# One process per row, as a user without --input would do it.
sed -n '2,10001p' "$work/r.csv" | tr -d '\r' > "$work/loop.csv"
start="$(date +%s.%N)"
while IFS=, read -r id E Fy K L r; do
  "$binary" solve -E "$E" --Fy "$Fy" -K "$K" -L "$L" -r "$r" --id "$id" --format csv > /dev/null
done < "$work/loop.csv"
end="$(date +%s.%N)"
awk -v s="$start" -v e="$end" 'BEGIN { printf "shell loop of 10000 single solves: %.2f s, %.0f rows/s\n", e - s, 10000 / (e - s) }'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
