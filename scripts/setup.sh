#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing), then
# configures and builds into build/. Sourced by run.sh and test.sh.
set -euo pipefail

BRELKO42_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libncurses-dev libsixel-dev libpng-dev zlib1g-dev libcups2 libcli11-dev nlohmann-json3-dev
)
BRELKO42_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
  cups cups-client hyperfine librsvg2-bin libxml2-utils ncurses-term
  clang libclang-rt-14-dev valgrind time python3 tmux lintian
  xvfb xdotool imagemagick x11-utils xterm rxvt-unicode stterm kitty mlterm screen
  libgl1-mesa-dri fonts-dejavu-core poppler-utils
)
# The Debian package: dpkg-shlibdeps (dpkg-dev) reads the dependencies off the program, which
# CPack finds with file.
BRELKO42_PACKAGE_PACKAGES=(dpkg-dev file)

# The web page: Debian's emscripten (its JavaScript optimizer needs node-acorn), and chromium
# with a monospace font for the browser tests. Debian's nodejs and npm only where no node and
# npm are installed already: Debian's npm conflicts with a node installed from elsewhere.
BRELKO42_WEB_PACKAGES=(emscripten node-acorn chromium fonts-dejavu-core)
command -v node >/dev/null 2>&1 || BRELKO42_WEB_PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || BRELKO42_WEB_PACKAGES+=(npm)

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

# A folder configured before keeps its generator: a build/ made by hand with
# `cmake -S . -B build` uses Makefiles, and cmake refuses to switch it to Ninja.
configure_and_build() {
  local dir="$1"
  shift
  local generator=(-G Ninja)
  [ -f "$dir/CMakeCache.txt" ] && generator=()
  cmake -S . -B "$dir" "${generator[@]}" "$@" >/dev/null
  cmake --build "$dir"
}

# The web page into build-web/site/. A node not from Debian finds Debian's acorn this way.
build_site() {
  NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" emcmake cmake -S . -B build-web -G Ninja >/dev/null
  NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" cmake --build build-web
}
