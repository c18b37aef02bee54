#!/usr/bin/env bash
# Takes a screenshot of the running program under a virtual X display with a
# small window manager, for docs/ and for looking at a window before it is
# called done.
#   scripts/screenshot.sh OUT.png [SECONDS] [-- PROGRAM ARGS...]
# SECONDS (default 4) is how long the program gets to settle. Without a
# program, build/bin/Tintonia is started. QT_SCALE_FACTOR and the like pass
# through; TINTONIA_SCREEN=WxH sets the virtual screen (1280x900; a 2x picture
# wants 2560x1800). Needs xvfb-run, openbox and ImageMagick (scripts/packages.txt).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:?usage: screenshot.sh OUT.png [SECONDS] [-- PROGRAM ARGS...]}
shift
wait=4
if [[ $# -gt 0 && $1 != -- ]]; then wait=$1; shift; fi
[[ ${1:-} == -- ]] && shift
build=${TINTONIA_BUILD_DIR:-$top/build}
if [[ $# -eq 0 ]]; then set -- "$build/bin/Tintonia"; fi
out=$(realpath -m "$out")
export TINTONIA_AUDIO=${TINTONIA_AUDIO:-null} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# A private home and instance key, so a copy of the program already running
# for this user (or another screenshot) is neither reached nor touched.
export TINTONIA_INSTANCE_KEY="tintonia-screenshot-$$"
# Every screenshot is of a first start (the preview's sample shows).
rm -f "$build/bin/SetUp/PreviewSample.shown"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_RUNTIME_DIR=$home xvfb-run -a -s "-screen 0 ${TINTONIA_SCREEN:-1280x900}x24" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 1
  "$@" >/dev/null 2>&1 &
  app=$!
  sleep '"$wait"'
  import -window root "'"$out"'"
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
' bash "$@"
# Keep only what the windows cover (the desktop around them is black).
convert "$out" -trim +repage "$out"
echo "$out"
