#!/usr/bin/env bash
# The main window and the preview with its sample after an automatic contrast
# step: the picture's places in the colours the scheme bar shows
# (docs/preview-after-contrast.png).
#   scripts/screenshot-preview-contrast.sh [DOCS_DIR]
# Needs xdotool besides what scripts/screenshot.sh needs. The clicks are at the
# places of the Auto check and the + button on scripts/screenshot.sh's screen.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
docs=$(realpath -m "${1:-$top/docs}")
build=${TINTONIA_BUILD_DIR:-$top/build}
work=$(mktemp -d)
mkdir -p "$docs"
trap 'rm -rf "$work"' EXIT
cat >"$work/drive.sh" <<SH
#!/usr/bin/env bash
"$build/bin/Tintonia" &
app=\$!
for i in \$(seq 100); do [ -n "\$(xdotool search --name '^Preview Files' | head -1)" ] && break; sleep 0.2; done
sleep 2
xdotool mousemove 251 484 click 1
sleep 0.5
xdotool mousemove 345 504 click 1
sleep 0.5
xdotool mousemove 700 860
sleep 0.8
import -window root "$work/after.png"
kill \$app
SH
chmod +x "$work/drive.sh"
"$top/scripts/screenshot.sh" "$work/all.png" 14 -- "$work/drive.sh" >/dev/null
convert "$work/after.png" -crop 812x630+234+135 +repage "$docs/preview-after-contrast.png"
echo "$docs/preview-after-contrast.png"
