#!/usr/bin/env bash
# What a whole run costs, each row against a bare process start (/bin/true):
#   - stream-mode table road 1-200 with its hard copy to a file, and the same road unprinted;
#   - the title alone in stream mode, with its instruction count;
#   - the csv batch table, and how many times faster it is than Debian's python3 printing
#     the same rows (bench/batch_table.py);
#   - --version: time and page faults;
#   - write calls that reach the printer file for the 1-200 hard copy (strace);
#   - the title on a terminal that answers as quadrants, sixel and kitty (title_latency_bench);
#   - 50 KB pasted at a prompt in a pseudo-terminal: wall time and CPU until the next prompt.
# Each timed row is a paired loop: every run of the program is next to a run of /bin/true,
# in alternating order, and the medians are compared.
# Tools: python3, strace, valgrind (callgrind, when perf cannot count instructions),
#        linux-perf (optional), Google Benchmark's title_latency_bench from the build.
# Usage: bench/speed.sh [build dir holding brelko42 and bench/, default build] [runs, default 200]
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$source_dir/build}" && pwd)"
runs="${2:-200}"
binary="$build/brelko42"
[ -x "$binary" ] || { echo "speed.sh: no program at $binary" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

road_print=$'\nA36\n29000000\n36000\nY\nT\n1\n200\nY\n'
road_plain=$'\nA36\n29000000\n36000\nY\nT\n1\n200\n'
printf '%s' "$road_print" >"$work/road_print.in"
printf '%s' "$road_plain" >"$work/road_plain.in"
printf '\n' >"$work/title.in"
: >"$work/empty.in"

echo "brelko42 speed: $binary ($(date -u +%Y-%m-%dT%H:%MZ), $runs paired runs a row)"
python3 - "$binary" "$work" "$runs" "$source_dir" <<'PAIRED'
import os, statistics, sys, time

binary, work, runs, source = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
base_env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "xterm-256color",
            "HOME": work}
paper = os.path.join(work, "paper.txt")

def run(argv, stdin, env):
    """One run: wall seconds, and the rusage of the child."""
    actions = [(os.POSIX_SPAWN_OPEN, 0, stdin, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, "/dev/null", os.O_WRONLY, 0)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
    _, _, usage = os.wait4(pid, 0)
    return time.perf_counter() - start, usage

def paired(argv, stdin, env=None):
    env = dict(base_env, **(env or {}))
    for _ in range(10):  # warm-up
        run(["/bin/true"], stdin, env); run(argv, stdin, env)
    floor, cost, faults, floor_faults = [], [], [], []
    for i in range(runs):
        order = [("t", ["/bin/true"]), ("p", argv)]
        if i % 2: order.reverse()
        for kind, args in order:
            seconds, usage = run(args, stdin, env)
            if kind == "t":
                floor.append(seconds); floor_faults.append(usage.ru_minflt + usage.ru_majflt)
            else:
                cost.append(seconds); faults.append(usage.ru_minflt + usage.ru_majflt)
    return (statistics.median(cost), statistics.median(floor), statistics.median(faults),
            statistics.median(floor_faults))

def row(name, argv, stdin, env=None, show_faults=False):
    cost, floor, faults, floor_faults = paired(argv, stdin, env)
    line = f"{name:<44} {cost * 1000:8.3f} ms  {cost / floor:6.2f} x /bin/true ({floor * 1000:.3f} ms)"
    if show_faults:
        line += f"  page faults {faults:.0f} against {floor_faults:.0f}"
    print(line, flush=True)
    return cost

row("stream table road 1-200, hard copy to a file", [binary], f"{work}/road_print.in", {"BRELKO42_PRINTER": paper})
row("the same road without printing", [binary], f"{work}/road_plain.in", {"BRELKO42_PRINTER": paper})
row("title alone in stream mode", [binary], f"{work}/title.in", {"BRELKO42_PRINTER": paper})
csv = row("table -E 29000 --Fy 36 --format csv", [binary, "table", "-E", "29000", "--Fy", "36", "--format", "csv"],
          f"{work}/empty.in")
python = row("/usr/bin/python3 bench/batch_table.py", ["/usr/bin/python3", f"{source}/bench/batch_table.py", "29000", "36"],
             f"{work}/empty.in")
print(f"{'  the csv table is faster than python3 by':<44} {python / csv:8.1f} x", flush=True)
row("--version", [binary, "--version"], f"{work}/empty.in", show_faults=True)
PAIRED

# Instructions of the title alone in stream mode: perf where the machine counts them, else
# callgrind (which counts the same user-space instructions, slowly).
instructions=""
if command -v perf >/dev/null; then
  instructions="$(env -i PATH=/usr/bin:/bin LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color BRELKO42_PRINTER="$work/paper.txt" \
    perf stat -x, -e instructions:u "$binary" <"$work/title.in" 2>&1 >/dev/null | awk -F, '/instructions/ && $1 ~ /^[0-9]+$/ {print $1 " (perf)"}')" || true
fi
if [ -z "$instructions" ] && command -v valgrind >/dev/null; then
  instructions="$(env -i PATH=/usr/bin:/bin LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color BRELKO42_PRINTER="$work/paper.txt" \
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$binary" <"$work/title.in" 2>&1 >/dev/null |
    awk '/Collected/ {print $4 " (callgrind)"}')" || true
fi
printf '%-44s %s\n' "  title alone: instructions" "${instructions:-not measured}"

# Write calls that reach the printer file in the 1-200 hard copy, and the lines it printed.
: >"$work/count.txt"
env -i PATH=/usr/bin:/bin LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color BRELKO42_PRINTER="$work/count.txt" \
  strace -f -qq -y -e trace=write,writev,pwrite64 -o "$work/strace.txt" "$binary" <"$work/road_print.in" >/dev/null 2>&1 || true
writes="$(grep -c "<$work/count.txt>" "$work/strace.txt" || true)"
lines="$(grep -c $'\r$' "$work/count.txt" || true)"
printf '%-44s %s write calls for %s printed lines\n' "printer writes, 1-200 hard copy" "$writes" "$lines"

# The title on three kinds of terminal, from the start of the program.
if [ -x "$build/bench/title_latency_bench" ]; then
  BRELKO42_BINARY="$binary" "$build/bench/title_latency_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null >"$work/title.json" || true
  python3 - "$work/title.json" <<'TITLE'
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        kind = b["run_name"].split("/")[1]
        print(f"{'title on the terminal, ' + kind:<44} {b['real_time']:8.3f} ms (median of 5)")
TITLE
else
  echo "title on the terminal: no $build/bench/title_latency_bench"
fi

# 50 KB pasted at the material prompt of a pseudo-terminal, then Enter: wall and CPU from the
# paste until the next prompt is on the screen.
python3 - "$binary" <<'PASTE'
import fcntl, os, pty, select, signal, struct, sys, termios, time

binary = sys.argv[1]
paste = b"x" * 51200
env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "xterm-256color",
       "BRELKO42_PRINTER": "/dev/null"}
pid, master = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.execve(binary, [binary], env)
tick = os.sysconf("SC_CLK_TCK")

def cpu():
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick

output = bytearray()
def pump(until, pending=b"", limit=60.0):
    """Reads the terminal's output, writing `pending` as the program takes it, until `until` shows."""
    deadline = time.monotonic() + limit
    mark = len(output)
    while time.monotonic() < deadline:
        want_write = [master] if pending else []
        readable, writable, _ = select.select([master], want_write, [], 0.5)
        if readable:
            try:
                output.extend(os.read(master, 65536))
            except OSError:
                return False, pending
            if b"\x1b[c" in output[mark:]:
                os.write(master, b"\x1b[?1;2c")
                mark = len(output)
        if writable:
            pending = pending[os.write(master, pending[:4096]):]
        if not pending and until in output[mark:]:
            return True, pending
    return False, pending

ok, _ = pump(b"Quennard")
ok = ok and pump(b"", b"\r")[0] and pump(b"Specification")[0]
if ok:
    time.sleep(0.2)
    before, start = cpu(), time.perf_counter()
    ok, _ = pump(b"Modulus", paste + b"\r")
    wall, used = time.perf_counter() - start, cpu() - before
os.kill(pid, signal.SIGKILL)
os.waitpid(pid, 0)
name = "50 KB pasted at a prompt (pty)"
if ok:
    print(f"{name:<44} {wall:8.3f} s wall, {used:.2f} s CPU, {used / len(paste) * 1e6:.1f} us CPU a key")
else:
    print(f"{name:<44} the next prompt did not come within 60 s")
PASTE
