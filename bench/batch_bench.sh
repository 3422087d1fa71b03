#!/usr/bin/env bash
# Times the batch tool against Python: `brelko42 table -E 29000 --Fy 36 --format csv` and
# bench/batch_table.py computing and printing the same 200 rows, each run as a fresh process
# by hyperfine. Checks first that both print the same bytes, then reports the median of each
# and how many times faster the batch tool is.
# Usage: [PYTHON=interpreter] bench/batch_bench.sh [path to brelko42, default build/brelko42]
#        [runs, default 200]
set -euo pipefail
cd "$(dirname "$0")/.."

binary="${1:-build/brelko42}"
runs="${2:-200}"
tool="$binary table -E 29000 --Fy 36 --format csv"
# The interpreter itself, not a version manager's wrapper script in front of it; PYTHON
# names another one (e.g. PYTHON=/usr/bin/python3 for the system's).
interpreter="${PYTHON:-$(python3 -c 'import sys; print(sys.executable)')}"
python="$interpreter bench/batch_table.py 29000 36"

if ! cmp -s <($tool) <($python); then
  echo "batch_bench: the two programs print different rows" >&2
  exit 1
fi

results="$(mktemp)"
trap 'rm -f "$results"' EXIT
hyperfine --shell=none --warmup 20 --runs "$runs" --style basic --export-json "$results" "$tool" "$python"

python3 - "$results" <<'REPORT'
import json
import sys

batch, python = json.load(open(sys.argv[1]))["results"]
print(f"median brelko42: {batch['median'] * 1000:.3f} ms")
print(f"median python3:  {python['median'] * 1000:.3f} ms ({python['command'].split()[0]})")
print(f"ratio: brelko42 is {python['median'] / batch['median']:.1f} times faster")
REPORT
