#!/usr/bin/env bash
# The preview's sample shown as a deuteranope sees it, with the confused pair
# marked on the scheme bar (docs/preview-deutan.png), and the contrast matrix
# popup of the same scheme (docs/contrast-matrix.png).
#   scripts/screenshot-vision.sh [DOCS_DIR]
# Needs xdotool besides what scripts/screenshot.sh needs. The clicks are at the
# places of the H and hex fields, the colour-vision list and the Contrast
# heading on scripts/screenshot.sh's screen.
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
# A blue and violet chord: H 180.
xdotool mousemove 507 383 click 1
xdotool mousemove 475 249 click 1 key ctrl+a type 180
xdotool mousemove 507 383 click 1
sleep 0.5
# Colour vision: Protan, then Deutan (each Down in the open list takes the next entry).
for i in 1 2; do xdotool mousemove 530 590 click 1; sleep 0.4; xdotool key Down; sleep 0.4; done
xdotool mousemove 700 860
sleep 0.8
import -window root "$work/deutan.png"
xdotool mousemove 268 463 click 1
sleep 0.8
import -window root "$work/matrix.png"
kill \$app
SH
chmod +x "$work/drive.sh"
"$top/scripts/screenshot.sh" "$work/all.png" 16 -- "$work/drive.sh" >/dev/null
convert "$work/deutan.png" -crop 812x630+234+135 +repage "$docs/preview-deutan.png"
convert "$work/matrix.png" -crop 420x230+234+420 +repage "$docs/contrast-matrix.png"
echo "$docs/preview-deutan.png"
echo "$docs/contrast-matrix.png"
