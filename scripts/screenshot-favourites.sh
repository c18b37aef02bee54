#!/usr/bin/env bash
# The favourites window with a few schemes, and the palette export dialog
# opened from its menu: docs/favourites.png.
#   scripts/screenshot-favourites.sh [OUT.png]
# Needs xdotool besides what scripts/screenshot.sh needs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$top/docs/favourites.png}
build=${TINTONIA_BUILD_DIR:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$top/scripts/seasons-fsp.py" "$work/seasons.fsp"
# A key of its own, so that a Tintonia running elsewhere on the machine (another
# screenshot, a test) is not the one that gets the file.
export TINTONIA_INSTANCE_KEY=tintonia-favourites-shot-$$
cat >"$work/drive.sh" <<SH
#!/usr/bin/env bash
"$build/bin/Tintonia" "$work/seasons.fsp" &
app=\$!
trap 'kill \$app' TERM
sleep 4
win=\$(xdotool search --name '^seasons.fsp\$' | head -1)
xdotool windowactivate --sync "\$win" 2>/dev/null || true
xdotool mousemove --window "\$win" 100 \$((25 + 36 + 20)) click 1
sleep 0.3
xdotool mousemove --window "\$win" 100 \$((25 + 3 * 36 + 20))
xdotool keydown ctrl
sleep 0.2
xdotool click 1
sleep 0.2
xdotool keyup ctrl
sleep 0.3
xdotool mousemove --window "\$win" 70 12 click 1
sleep 0.5
# "Export Selected Palette(S)": the sixth command, the fifth enabled one
# (the file is saved, so Save is off).
xdotool key Down Down Down Down Down Return
sleep 1.5
# The dialog beside the favourites window, so that both show (the window
# manager centres it on its owner first).
dialog=\$(xdotool search --name '^Palette File Save\$' | head -1)
xdotool windowsize "\$dialog" 460 330
sleep 0.5
xdotool windowmove "\$dialog" 370 290
sleep 0.5
wait \$app
SH
chmod +x "$work/drive.sh"
"$top/scripts/screenshot.sh" "$out" 11 -- "$work/drive.sh"
