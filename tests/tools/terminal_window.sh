#!/bin/sh
# What a real-terminal test runs in its terminal window: `terminal_window.sh FOLDER COMMAND...`.
# The screen is cleared with the cursor at the top left before COMMAND and after it, so that
# the cursor's shape can be seen in the same place; FOLDER/ready says the window is up,
# COMMAND starts once FOLDER/go appears, FOLDER/ended says it is over. The window then stays
# open until the test ends it.
folder=$1
shift
printf '\033[H\033[2J'
: > "$folder/ready"
while [ ! -e "$folder/go" ]; do sleep 0.05; done
"$@"
printf '\033[H\033[2J'
: > "$folder/ended"
exec sleep 600
