#!/usr/bin/env bash
# Screenshots of harmony chord mode with one of its popups open, for docs/:
#   scripts/screenshot-harmony.sh OUT.png chordlist|piano [SECONDS]
# Starts the program under a virtual display (as screenshot.sh does), clicks
# the chord button or the keyboard button of the harmony window with xdotool
# and saves the screen. Needs xdotool besides what screenshot.sh needs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:?usage: screenshot-harmony.sh OUT.png chordlist|piano [SECONDS]}")
what=${2:-chordlist}
wait=${3:-5}
build=${TINTONIA_BUILD_DIR:-$top/build}
# The buttons' centres in the main window's client pixels (the mode area
# starts 14 pixels down).
case $what in
  chordlist) x=28; y=252 ;;
  piano) x=321; y=259 ;;
  *) echo "chordlist or piano, not '$what'" >&2; exit 2 ;;
esac
export TINTONIA_AUDIO=${TINTONIA_AUDIO:-null} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_RUNTIME_DIR=$home xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 1
  "$0" >/dev/null 2>&1 &
  app=$!
  sleep '"$wait"'
  # The title of the main window is the program name and the project; the
  # geometry xdotool gives is that of its client, under the menu bar.
  wid=$(xdotool search --name "^Tintonia \\[" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove $((X + '"$x"')) $((Y + '"$y"')) click 1
  sleep 2
  if [ '"$what"' = piano ]; then
    # C, E and G of the lower octave: the piano window opens 10 right of and
    # 30 below the harmony window, whose client starts 14 pixels down.
    for key in 20 64 108; do
      xdotool mousemove $((X + 10 + key)) $((Y + 44 + 150)) click 1
      sleep 0.5
    done
    sleep 1
  fi
  import -window root "'"$out"'"
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
' "$build/bin/Tintonia"
convert "$out" -trim +repage "$out"
echo "$out"
