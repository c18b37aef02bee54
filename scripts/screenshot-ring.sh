#!/usr/bin/env bash
# Makes docs/harmony-ring.png: the harmony window's colour ring with the
# chord's note markers, after a click on the ring's green (E) has turned the
# chord there, beside the fields of the colour under the first marker. Drives
# the real program through the journey driver (tests/journeys/driver/journey.py).
#   scripts/screenshot-ring.sh [OUT.png]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$top/docs/harmony-ring.png}")
build=${TINTONIA_BUILD_DIR:-$top/build}
JOURNEY_BIN=$build/bin JOURNEY_OUT=$build/screenshots OUT=$out PYTHONPATH=$top/tests/journeys python3 - <<'PY'
import math, os
from driver.journey import Journey

CENTRE = (102, 150)  # the ring's centre in the main window
with Journey("screenshot-ring") as j:
    main = j.start()
    a = math.radians(120)  # E, the green of the note wheel
    main.click(int(CENTRE[0] + math.sin(a) * 84), int(CENTRE[1] - math.cos(a) * 84))
    j.wait(lambda: main.pixel(20, 390)[1] > 200, "the scheme bar to turn green")
    gx, gy, w, h = main.geometry()
    j.save_screen(os.environ["OUT"] + ".full.png")
    os.system("convert '%s.full.png' -crop 340x235+%d+%d +repage '%s' && rm '%s.full.png'"
              % (os.environ["OUT"], gx, gy + 20, os.environ["OUT"], os.environ["OUT"]))
PY
echo "$out"
