#!/usr/bin/env bash
# Builds the Debian package of Tintonia in build/package/ (or
# $TINTONIA_BUILD_DIR/package/) and prints its path. Installs what is missing
# and builds first, as the other scripts do.
#   scripts/package.sh
#   sudo apt install ./build/package/tintonia_*.deb
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TINTONIA_BUILD_DIR:-$top/build}
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" -DCMAKE_BUILD_TYPE=${TINTONIA_BUILD_TYPE:-RelWithAsserts} >&2
rm -f "$build"/package/tintonia_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/package/tintonia_*.deb
