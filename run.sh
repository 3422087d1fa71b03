#!/usr/bin/env bash
# Sets up what the build needs, builds build/brelko42 and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing "${BRELKO42_PACKAGES[@]}"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRELKO42_TESTS=OFF -DBRELKO42_BENCH=OFF
exec ./build/brelko42 "$@"
