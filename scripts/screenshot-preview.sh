#!/usr/bin/env bash
# The preview with its sample pictures. For the picture Vases.bmp: the
# coloration-area popup over it with the sample's places in its rows
# (docs/preview-popup.png), then, after Apply, the preview with the places in
# the scheme's colours (docs/preview-window.png). For the drawing Harbour.wmf:
# the preview after Apply, the two sails that share one brush in different
# colours (docs/preview-metafile.png).
#   scripts/screenshot-preview.sh [DOCS_DIR]
# Needs xdotool besides what scripts/screenshot.sh needs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
docs=$(realpath -m "${1:-$top/docs}")
build=${TINTONIA_BUILD_DIR:-$top/build}
work=$(mktemp -d)
mkdir -p "$docs"
trap 'rm -rf "$work"' EXIT

# shoot SAMPLE: opens a copy of the sample (so that nothing is written beside
# the program's own) and leaves $work/SAMPLE/popup.png and preview.png.
shoot() {
  local sample=$1 dir=$work/$1
  mkdir -p "$dir"
  cp "$build/bin/SetUp/Preview_Samples/$sample" "$build/bin/SetUp/Preview_Samples/$sample.places.json" "$dir/"
  cat >"$dir/drive.sh" <<SH
#!/usr/bin/env bash
"$build/bin/Tintonia" "$dir/$sample" &
app=\$!
trap 'kill \$app' TERM
sleep 5
popup=\$(xdotool search --name '^Select The Coloration Area\$' | head -1)
xdotool windowmove "\$popup" 700 120
sleep 0.5
# The first row is current: its area marches in the thumbnail.
import -window "\$popup" "$dir/popup.png"
# Apply.
xdotool mousemove --window "\$popup" 380 20 click 1
sleep 1.5
preview=\$(xdotool search --name '^Preview' | head -1)
import -window "\$preview" "$dir/preview.png"
kill \$app
SH
  chmod +x "$dir/drive.sh"
  TINTONIA_INSTANCE_KEY=tintonia-preview-shot-$$-${sample%%.*} \
    "$top/scripts/screenshot.sh" "$dir/all.png" 10 -- "$dir/drive.sh" >/dev/null
}

shoot Vases.bmp
shoot Harbour.wmf
cp "$work/Vases.bmp/popup.png" "$docs/preview-popup.png"
cp "$work/Vases.bmp/preview.png" "$docs/preview-window.png"
cp "$work/Harbour.wmf/preview.png" "$docs/preview-metafile.png"
echo "$docs/preview-popup.png $docs/preview-window.png $docs/preview-metafile.png"
