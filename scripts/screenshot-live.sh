#!/usr/bin/env bash
# Screenshot of by-music mode recording a live input: SDL's disk audio driver
# stands in for the microphone and plays RAW (16-bit stereo samples at
# 44.1 kHz; a few chords in turn are made when none is given). Starts the
# program under the virtual display of screenshot.sh, chooses the "By music"
# tab, chooses "Live input" in the open button's list, sets seven colours,
# presses Play and,
# after a few seconds of columns, clicks one of them.
#   scripts/screenshot-live.sh OUT.png [RAW]
# Needs xdotool and python3 besides what screenshot.sh needs.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:?usage: screenshot-live.sh OUT.png [RAW]}
build=${TINTONIA_BUILD_DIR:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
raw=${2:-$work/chord.raw}
if [[ -z ${2:-} ]]; then
  python3 - "$raw" <<'PY'
import math, struct, sys
rate = 44100
# A chord a second, round C, F, G and A minor, each with a bass and an
# octave above, so that the columns change colour as a played piece does.
chords = [(130.81, 261.63, 329.63, 392.0, 523.25), (174.61, 349.23, 440.0, 523.25, 698.46),
          (196.0, 392.0, 493.88, 587.33, 783.99), (220.0, 440.0, 523.25, 659.26, 880.0)]
with open(sys.argv[1], "wb") as f:
    for i in range(rate * 30):
        t = i / rate
        notes = chords[int(t) % len(chords)]
        swell = 0.5 + 0.5 * math.cos(math.pi * (t % 1.0))
        v = int(swell * sum(a * math.sin(2 * math.pi * h * t) for h, a in zip(notes, (3000, 2500, 2000, 1800, 1500))))
        f.write(struct.pack("<hh", v, v))
PY
fi
driver=$work/driver.sh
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
xdotool key Down Down Return
sleep 1
xdotool mousemove --window "$wid" 106 236 click 1
xdotool mousemove --window "$wid" 297 278 click 1
sleep 5
xdotool mousemove --window "$wid" 60 180 click 1
xdotool mousemove --window "$wid" 400 300
wait
DRIVER
chmod +x "$driver"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN=$(realpath "$raw") TNA_PROGRAM="$build/bin/Tintonia" \
  "$top/scripts/screenshot.sh" "$out" 14 -- "$driver"
