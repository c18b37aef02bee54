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
mkdir -p "$out"
# The dialog beside the main window, cut from the desktop around it.
"$top/scripts/screenshot.sh" "$out/monitor-dialog.png" 5 -- "$state" monitor >/dev/null
# The optimiser covers the whole screen, black margins included, so its
# pictures are taken of the whole screen (screenshot.sh would trim the black).
# A screen of 1280 x 720 keeps them small.
export TINTONIA_AUDIO=null SDL_AUDIODRIVER=dummy TINTONIA_INSTANCE_KEY="tintonia-screenshot-$$"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for page in "1 black-level" "4 gamma"; do
  set -- $page
  shot=$(realpath -m "$out/optimizer-$2.png")
  HOME=$home XDG_RUNTIME_DIR=$home xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    openbox >/dev/null 2>&1 &
    sleep 1
    "$0" bc "$1" >/dev/null 2>&1 &
    app=$!
    sleep 5
    import -window root "$2"
    kill $app 2>/dev/null || true
    wait $app 2>/dev/null || true
  ' "$state" "$1" "$shot"
done
ls "$out"/monitor-dialog.png "$out"/optimizer-*.png
