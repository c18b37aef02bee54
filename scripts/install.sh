#!/usr/bin/env bash
# Builds Tintonia and installs it under PREFIX (default ~/.local): the program
# and its data in PREFIX/lib/tintonia, the commands tintonia and tintonia-cli
# in PREFIX/bin, the menu entry, icon and file types under PREFIX/share. Then
# refreshes the desktop's caches so the menu and the file manager see it.
# Usage: scripts/install.sh [PREFIX]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=${1:-$HOME/.local}
build=${TINTONIA_BUILD_DIR:-$top/build-release}
"$top/scripts/install-deps.sh"
TINTONIA_BUILD_DIR=$build "$top/scripts/build.sh" -DCMAKE_BUILD_TYPE=Release -DTINTONIA_TESTS=OFF -DTINTONIA_BENCH=OFF \
  -DTINTONIA_WERROR="${TINTONIA_WERROR:-OFF}"
cmake --install "$build" --prefix "$prefix"
share=$prefix/share
command -v update-mime-database >/dev/null && update-mime-database "$share/mime" || true
command -v update-desktop-database >/dev/null && update-desktop-database "$share/applications" || true
command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t "$share/icons/hicolor" || true
echo "Tintonia installed in $prefix (start it with $prefix/bin/tintonia or from the desktop's menu)"
