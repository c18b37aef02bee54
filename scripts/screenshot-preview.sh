#!/usr/bin/env bash
# The preview with a sample picture: the coloration-area popup over it with
# the sample's places in its rows (docs/preview-popup.png), then, after Apply,
# the preview with the places in the scheme's colours (docs/preview-window.png).
#   scripts/screenshot-preview.sh [DOCS_DIR]
# Needs xdotool besides what scripts/screenshot.sh needs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
docs=$(realpath -m "${1:-$top/docs}")
build=${TINTONIA_BUILD_DIR:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of the sample, so that nothing is written beside the program's own.
cp "$build/bin/SetUp/Preview_Samples/Vases.bmp" "$build/bin/SetUp/Preview_Samples/Vases.bmp.places.json" "$work/"
export TINTONIA_INSTANCE_KEY=tintonia-preview-shot-$$
cat >"$work/drive.sh" <<SH
#!/usr/bin/env bash
"$build/bin/Tintonia" "$work/Vases.bmp" &
app=\$!
trap 'kill \$app' TERM
sleep 5
popup=\$(xdotool search --name '^Select The Coloration Area\$' | head -1)
xdotool windowmove "\$popup" 700 120
sleep 0.5
# The sky's row is current: its area marches in the thumbnail.
import -window "\$popup" "$work/popup.png"
# Apply.
xdotool mousemove --window "\$popup" 380 20 click 1
sleep 1.5
preview=\$(xdotool search --name '^Preview' | head -1)
import -window "\$preview" "$work/preview.png"
kill \$app
SH
chmod +x "$work/drive.sh"
"$top/scripts/screenshot.sh" "$work/all.png" 10 -- "$work/drive.sh" >/dev/null
cp "$work/popup.png" "$docs/preview-popup.png"
cp "$work/preview.png" "$docs/preview-window.png"
echo "$docs/preview-popup.png $docs/preview-window.png"
