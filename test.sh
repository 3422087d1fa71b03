#!/usr/bin/env bash
# Sets up what the build and the tests need, then builds and runs every test through CTest:
# once in an optimised build and once under AddressSanitizer and UndefinedBehaviorSanitizer;
# between the two, the Debian package is made and checked.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
install_missing "${BRELKO42_PACKAGES[@]}" "${BRELKO42_TEST_PACKAGES[@]}" "${BRELKO42_WEB_PACKAGES[@]}" \
  "${BRELKO42_PACKAGE_PACKAGES[@]}"

# The node packages (the page's minifiers, the browser tests' packages) and the web page first:
# the native build's CTest runs the browser tests against build-web/site.
npm ci --no-audit --no-fund ||
  echo "test.sh: npm ci failed (is the npm registry reachable?); the browser tests will be reported as skipped" >&2
build_site

jobs="$(nproc)"
configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRELKO42_TESTS=ON -DBRELKO42_BENCH=ON -DBRELKO42_LINK_STATIC=ON
ctest --test-dir build --output-on-failure -j "$jobs"

# The Debian package, from a build of the program alone; an error lintian finds fails the run.
scripts/package.sh

# Every libFuzzer target of tests/fuzz for 15 seconds as a smoke test, built with clang in build-fuzz.
bench/fuzz.sh 15

configure_and_build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBRELKO42_SANITIZE=ON -DBRELKO42_TESTS=ON -DBRELKO42_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
