#!/usr/bin/env bash
# Screenshot of by-music mode while a piece plays: starts the program under the
# virtual display of screenshot.sh, chooses the "By music" tab, opens SOUND
# through the open button's menu (a sound file) and dialog, sets seven colours,
# clicks a flow column while the piece plays and pauses, so that the picture,
# taken once all this is done, shows that column's colours as the scheme.
#   scripts/screenshot-music.sh OUT.png SOUND
# Needs xdotool besides what screenshot.sh needs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:?usage: screenshot-music.sh OUT.png SOUND}
sound=$(realpath "${2:?usage: screenshot-music.sh OUT.png SOUND}")
build=${TINTONIA_BUILD_DIR:-$top/build}
driver=$(mktemp)
trap 'rm -f "$driver"' EXIT
# Points are in the main window's client pixels, menu bar included.
cat >"$driver" <<'DRIVER'
#!/usr/bin/env bash
"$TNA_PROGRAM" &
sleep 3
wid=$(xdotool search --onlyvisible --name "Untitle" | head -1)
xdotool mousemove --window "$wid" 135 26 click 1
sleep 1
xdotool mousemove --window "$wid" 271 277 click 1
sleep 2
# The open button's menu: "Sound file..." first, then the live inputs.
xdotool key Down Return
sleep 2
xdotool type --delay 20 "$TNA_SOUND"
xdotool key Return
sleep 1
xdotool mousemove --window "$wid" 106 236 click 1
sleep 4
xdotool mousemove --window "$wid" 40 190 click 1
sleep 0.5
xdotool mousemove --window "$wid" 297 278 click 1
wait
DRIVER
chmod +x "$driver"
TNA_PROGRAM="$build/bin/Tintonia" TNA_SOUND="$sound" "$top/scripts/screenshot.sh" "$out" 20 -- "$driver"
