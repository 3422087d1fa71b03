#!/usr/bin/env bash
# Builds the Debian package brelko42_VERSION_ARCH.deb in the top folder, from a build of the
# program alone in build-package/ with the shared libraries and Debian's hardening flags, and
# shows what lintian finds in it where lintian is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
install_missing "${BRELKO42_PACKAGES[@]}" "${BRELKO42_PACKAGE_PACKAGES[@]}"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
configure_and_build build-package -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBRELKO42_TESTS=OFF -DBRELKO42_BENCH=OFF -DBRELKO42_LINK_STATIC=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
rm -f build-package/brelko42_*.deb
(cd build-package && cpack -G DEB >cpack.log 2>&1) || { cat build-package/cpack.log >&2; exit 1; }
package="$(basename build-package/brelko42_*.deb)"
mv "build-package/$package" .
echo "Built $package; install it with: sudo apt-get install ./$package"
if command -v lintian >/dev/null 2>&1; then
  # Every tag down to the pedantic and informational ones, explained; only errors fail.
  lintian --pedantic --display-info --info "$package"
fi
