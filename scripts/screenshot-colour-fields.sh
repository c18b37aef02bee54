#!/usr/bin/env bash
# The harmony window's colour fields for #3366CC, the Lab tip showing:
# docs/colour-fields-oklch.png, and with QT_SCALE_FACTOR=2
# docs/colour-fields-oklch-2x.png.
#   scripts/screenshot-colour-fields.sh [OUT.png]
#   QT_SCALE_FACTOR=2 TINTONIA_SCREEN=2560x1800 scripts/screenshot-colour-fields.sh docs/colour-fields-oklch-2x.png
# Needs xdotool besides what scripts/screenshot.sh needs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$top/docs/colour-fields-oklch.png}")
build=${TINTONIA_BUILD_DIR:-$top/build}
scale=${QT_SCALE_FACTOR:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program keeps its settings beside itself: run a copy, as on a first start.
cp -a "$build/bin" "$work/bin"
cat >"$work/drive.sh" <<SH
#!/usr/bin/env bash
"$work/bin/Tintonia" >/dev/null 2>&1 &
app=\$!
trap 'kill \$app' TERM
for i in \$(seq 100); do win=\$(xdotool search --onlyvisible --name '^Tintonia \\[' | head -1); [ -n "\$win" ] && break; sleep 0.2; done
sleep 1
eval "\$(xdotool getwindowgeometry --shell "\$win")"
# The hex field (the harmony tab's fields start at 224, 70 of what xdotool
# gives as the window's corner).
xdotool mousemove \$((X + (224 + 28) * $scale)) \$((Y + (70 + 141) * $scale)) click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 30 3366CC
sleep 0.5
# Rest on the L field for its tip.
xdotool mousemove \$((X + (224 + 77 + 16) * $scale)) \$((Y + (70 + 7) * $scale))
sleep 2.5
import -window root -crop \$((520 * $scale))x\$((200 * $scale))+\$((X + 140 * $scale))+\$((Y + 60 * $scale)) +repage "$out"
kill \$app
wait \$app
SH
chmod +x "$work/drive.sh"
export TINTONIA_INSTANCE_KEY=tintonia-fields-shot-$$ TINTONIA_AUDIO=null SDL_AUDIODRIVER=dummy
home=$(mktemp -d)
HOME=$home XDG_RUNTIME_DIR=$home xvfb-run -a -s "-screen 0 ${TINTONIA_SCREEN:-1280x900}x24" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 1
  "$1"' bash "$work/drive.sh"
rm -rf "$home"
echo "$out"
