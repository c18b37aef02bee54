#!/usr/bin/env bash
# The display calibration windows: the "Monitor Selection" dialog
# (docs/monitor-dialog.png) and two pages of the brightness and contrast
# optimiser (docs/optimizer-black-level.png, docs/optimizer-gamma.png).
#   scripts/screenshot-calibration.sh [OUT_FOLDER]
# Needs what scripts/screenshot.sh needs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$top/docs}
build=${TINTONIA_BUILD_DIR:-$top/build}
state=$build/bin/tna-screen-state
# The dialog beside the main window, cut from the desktop around it.
"$top/scripts/screenshot.sh" "$out/monitor-dialog.png" 5 -- "$state" monitor >/dev/null
# The optimiser covers the screen; a screen of 1280 x 720 keeps the pictures small.
for page in "1 black-level" "4 gamma"; do
  set -- $page
  TINTONIA_SCREEN=1280x720 "$top/scripts/screenshot.sh" "$out/optimizer-$2.png" 5 -- "$state" bc "$1" >/dev/null
done
ls "$out"/monitor-dialog.png "$out"/optimizer-*.png
