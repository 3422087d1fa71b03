#!/usr/bin/env bash
# Counts the bytes brelko42 sends to an 80 × 25 terminal (a pseudo-terminal read through
# libvterm): one typed character at a prompt, the screen table of 1 to 200, and the whole
# table road against the screens seen on it. The limits are checked by the test program
# that measures them; this prints its figures.
# Usage: bench/terminal_bytes.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target terminal_bytes_test brelko42 >/dev/null
"$build/tests/terminal_bytes_test" | grep '^figure: ' | sed 's/^figure: //'
