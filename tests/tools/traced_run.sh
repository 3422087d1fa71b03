#!/bin/sh
# The program as the real-terminal tests run it: `traced_run.sh FOLDER BINARY [TERM]`.
# script(1) traces the bytes it sends (FOLDER/sent) and the bytes typed (FOLDER/typed); the
# pty's modes before and after (stty -g), the TERM it saw and its exit status are left in
# FOLDER, and it prints to FOLDER/printed.txt. A TERM given is set inside, as a person sets
# another terminal's entry in a multiplexer's pane.
if [ "$1" != --inside ]; then
    exec script -q -f -e --log-in "$1/typed" --log-out "$1/sent" -c "sh '$0' --inside '$1' '$2' '${3:-}'"
fi
folder=$2
binary=$3
if [ -n "$4" ]; then export TERM="$4"; fi
printf '%s\n' "$TERM" > "$folder/term"
stty -g > "$folder/stty-before"
BRELKO42_PRINTER="$folder/printed.txt" "$binary"
printf '%s\n' "$?" > "$folder/status"
stty -g > "$folder/stty-after"
