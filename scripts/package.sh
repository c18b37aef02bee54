#!/usr/bin/env bash
# Builds the Debian package of Tintonia in build-package/package/ (or
# $TINTONIA_BUILD_DIR/package/) and prints its path. Installs what is missing
# and builds first, as the other scripts do: a Release build without
# assertions, as distributions build, in its own folder (build-package/).
#   scripts/package.sh
#   sudo apt install ./build-package/package/tintonia_*.deb
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TINTONIA_BUILD_DIR:-$top/build-package}
"$top/scripts/install-deps.sh"
TINTONIA_BUILD_DIR=$build "$top/scripts/build.sh" -DCMAKE_BUILD_TYPE=${TINTONIA_BUILD_TYPE:-Release} \
  -DTINTONIA_TESTS=OFF -DTINTONIA_BENCH=OFF >&2
rm -f "$build"/package/tintonia_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/package/tintonia_*.deb
