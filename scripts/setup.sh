#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing), then
# configures and builds into build/. Sourced by run.sh and test.sh.
set -euo pipefail

BRELKO42_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libncurses-dev libsixel-dev libcups2 libcli11-dev nlohmann-json3-dev
)
BRELKO42_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev libpng-dev
  cups cups-client hyperfine librsvg2-bin libxml2-utils ncurses-term
  clang libclang-rt-14-dev valgrind time python3
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
}
