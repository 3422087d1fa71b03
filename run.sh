#!/usr/bin/env bash
# Sets up what the build needs, builds build/brelko42 and starts it. With --web, builds the
# web page instead and serves it on http://127.0.0.1:8042/ until interrupted.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
if [ "${1:-}" = "--web" ]; then
  install_missing "${BRELKO42_WEB_PACKAGES[@]}"
  build_site
  exec node scripts/serve_site.mjs build-web/site 8042
fi
install_missing "${BRELKO42_PACKAGES[@]}"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRELKO42_TESTS=OFF -DBRELKO42_BENCH=OFF -DBRELKO42_LINK_STATIC=ON
exec ./build/brelko42 "$@"
