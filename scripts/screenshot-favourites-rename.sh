#!/usr/bin/env bash
# The favourites window with a scheme's name being edited in place:
# docs/favourites-rename.png, and with QT_SCALE_FACTOR=2 docs/favourites-rename-2x.png.
#   scripts/screenshot-favourites-rename.sh [OUT.png]
#   QT_SCALE_FACTOR=2 TINTONIA_SCREEN=2560x1800 scripts/screenshot-favourites-rename.sh docs/favourites-rename-2x.png
# Needs xdotool besides what scripts/screenshot.sh needs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$top/docs/favourites-rename.png}")
build=${TINTONIA_BUILD_DIR:-$top/build}
scale=${QT_SCALE_FACTOR:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"; rm -f "$build/bin/SetUp/PreviewSample.shown"' EXIT
python3 "$top/scripts/seasons-fsp.py" "$work/seasons.fsp"
cat >"$work/drive.sh" <<SH
#!/usr/bin/env bash
"$build/bin/Tintonia" "$work/seasons.fsp" &
app=\$!
trap 'kill \$app' TERM
for i in \$(seq 50); do win=\$(xdotool search --onlyvisible --name '^seasons.fsp\$' | head -1); [ -n "\$win" ] && break; sleep 0.2; done
xdotool windowactivate --sync "\$win" 2>/dev/null || true
# Tall enough for every row, then the second row chosen and renamed.
xdotool windowsize --sync "\$win" \$((352 * $scale)) \$((200 * $scale))
sleep 0.5
xdotool mousemove --window "\$win" \$((100 * $scale)) \$(((25 + 36 + 10) * $scale)) click 1
sleep 0.3
xdotool key F2
sleep 0.3
xdotool key End
xdotool type --delay 20 " at dusk"
sleep 0.5
# The window with its frame.
info=\$(xwininfo -id "\$win")
X=\$(sed -n 's/.*Absolute upper-left X: *//p' <<<"\$info"); Y=\$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"\$info")
WIDTH=\$(sed -n 's/.*Width: *//p' <<<"\$info"); HEIGHT=\$(sed -n 's/.*Height: *//p' <<<"\$info")
extents=\$(xprop -id "\$win" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read l r t b <<<"\$extents"
import -window root -crop \$((WIDTH + l + r))x\$((HEIGHT + t + b))+\$((X - l))+\$((Y - t)) +repage "$out"
kill \$app
wait \$app
SH
chmod +x "$work/drive.sh"
export TINTONIA_INSTANCE_KEY=tintonia-rename-shot-$$ TINTONIA_AUDIO=null SDL_AUDIODRIVER=dummy
home=$(mktemp -d)
HOME=$home XDG_RUNTIME_DIR=$home xvfb-run -a -s "-screen 0 ${TINTONIA_SCREEN:-1280x900}x24" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 1
  "$1"' bash "$work/drive.sh"
rm -rf "$home"
echo "$out"
