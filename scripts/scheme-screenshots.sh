#!/usr/bin/env bash
# Makes the documentation's pictures of the scheme panel's tooltip and of
# colour edit mode (also at twice the size): the main window brought into each state by
# build/bin/tna-screen-state, taken by scripts/screenshot.sh and cut to the
# main window (and the tooltip below it).
#   scripts/scheme-screenshots.sh [OUT_DIR]   (default docs/)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$top/docs}
build=${TINTONIA_BUILD_DIR:-$top/build}
ninja -C "$build" tna-screen-state >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$top/scripts/screenshot.sh" "$tmp/edit.png" 6 -- "$build/bin/tna-screen-state" edit >/dev/null
QT_SCALE_FACTOR=2 TINTONIA_SCREEN=2560x1800 "$top/scripts/screenshot.sh" "$tmp/edit-2x.png" 8 -- \
  "$build/bin/tna-screen-state" edit >/dev/null
"$top/scripts/screenshot.sh" "$tmp/tip.png" 6 -- "$build/bin/tna-screen-state" tooltip >/dev/null
convert "$tmp/edit.png" -crop 352x468+0+0 +repage "$out/colour-edit-mode.png"
convert "$tmp/edit-2x.png" -crop 704x936+0+0 +repage "$out/colour-edit-mode-2x.png"
convert "$tmp/tip.png" -crop 420x540+0+0 +repage "$out/scheme-panel-tooltip.png"
echo "$out/colour-edit-mode.png $out/colour-edit-mode-2x.png $out/scheme-panel-tooltip.png"
