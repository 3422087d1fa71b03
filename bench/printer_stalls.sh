#!/usr/bin/env bash
# How long the program takes to end after SIGTERM while its printer destination stalls:
# a FIFO nobody reads (the open waits), a FIFO whose reader stopped reading (the writes
# wait), and a spooler that accepts the connection and never answers. Each case runs the
# table road with its hard copy in stream mode, sends SIGTERM once the program has waited
# for a second, and reports the seconds from the signal to the end and the exit status.
# A run still alive after the limit is killed and reported as such.
# Usage: bench/printer_stalls.sh [path to brelko42, default build/brelko42] [limit in s, default 20]
set -uo pipefail
cd "$(dirname "$0")/.."

binary="$(realpath "${1:-build/brelko42}")"
limit="${2:-20}"
work="$(mktemp -d)"
helpers=()
trap 'for p in "${helpers[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT

road=$'\nA36\n29000000\n36000\nY\nT\n1\n200\nY\n'

# Runs the road with the given environment, SIGTERM after 1 s, and prints the figures.
measure() {
  local name="$1"
  shift
  printf '%s' "$road" | env -i PATH="$PATH" LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=dumb HOME="$work" \
    "$@" "$binary" >"$work/out" 2>"$work/err" &
  local pid=$!
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    printf '%-34s ended before the signal, status %d: %s\n' "$name" "$?" "$(grep -m1 . "$work/err")"
    return
  fi
  local start
  start=$(date +%s.%N)
  kill -TERM "$pid" 2>/dev/null
  while kill -0 "$pid" 2>/dev/null && [ "$(echo "$(date +%s.%N) - $start < $limit" | bc)" = 1 ]; do
    sleep 0.01
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    printf '%-34s still running %s s after SIGTERM (killed)\n' "$name" "$limit"
    return
  fi
  wait "$pid"
  local status=$?
  local end
  end=$(date +%s.%N)
  printf '%-34s ended %.3f s after SIGTERM, status %d\n' "$name" "$(echo "$end - $start" | bc)" "$status"
}

# A FIFO without a reader.
mkfifo "$work/no-reader"
measure "FIFO without a reader" BRELKO42_PRINTER="$work/no-reader"

# A FIFO whose reader holds it open with a 4 KB pipe and never reads.
mkfifo "$work/stopped-reader"
python3 - "$work/stopped-reader" <<'READER' &
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)  # before any writer, so the pipe is empty
fcntl.fcntl(fd, 1031, 4096)  # F_SETPIPE_SZ
time.sleep(3600)
READER
helpers+=($!)
sleep 0.2
measure "FIFO whose reader stopped reading" BRELKO42_PRINTER="$work/stopped-reader"

# A spooler socket that accepts every connection and never answers.
python3 - "$work/silent.sock" <<'LISTENER' &
import socket, sys, time
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(16)
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
LISTENER
helpers+=($!)
while [ ! -S "$work/silent.sock" ]; do sleep 0.05; done
measure "spooler that never answers" CUPS_SERVER="$work/silent.sock" BRELKO42_PRINTER=lp:office
