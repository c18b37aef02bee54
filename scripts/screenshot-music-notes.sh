#!/usr/bin/env bash
# By music mode with the instant view while a C major chord plays under the
# Notes analysis: each voice's stripe carries its note's name, and the pointer
# rests on the Notes choice beside the transport so its tooltip shows.
#   scripts/screenshot-music-notes.sh [OUT.png]
# Needs xdotool besides what screenshot.sh needs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$top/docs/music-instant-notes.png}
build=${TINTONIA_BUILD_DIR:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/chord.wav" <<'PY'
import math, struct, sys, wave
rate = 44100
frames = bytearray()
for i in range(rate * 20):
    t = i / rate
    v = int(sum(math.sin(2 * math.pi * f * t) for f in (261.63, 329.63, 392.0)) / 3 * 14000)
    frames += struct.pack("<hh", v, v)
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(bytes(frames))
PY
# Points are in the main window's client pixels, menu bar included.
cat >"$work/drive.sh" <<'DRIVER'
#!/usr/bin/env bash
"$TNA_PROGRAM" &
sleep 3
wid=$(xdotool search --onlyvisible --name "Untitle" | head -1)
xdotool mousemove --window "$wid" 135 26 click 1
sleep 1
xdotool mousemove --window "$wid" 260 159 click 1
sleep 0.5
xdotool mousemove --window "$wid" 271 277 click 1
sleep 2
# The open button's menu: "Sound file..." first, then the live inputs.
xdotool key Down Return
sleep 2
xdotool type --delay 20 "$TNA_SOUND"
xdotool key Return
sleep 2
xdotool mousemove --window "$wid" 126 265
sleep 0.2
xdotool mousemove --window "$wid" 127 266
wait
DRIVER
chmod +x "$work/drive.sh"
TNA_PROGRAM="$build/bin/Tintonia" TNA_SOUND="$work/chord.wav" "$top/scripts/screenshot.sh" "$out" 12 -- "$work/drive.sh"
