#!/usr/bin/env bash
# Start-up of the program as a person sees it: the time from starting
# Tintonia to its main window on screen (the program's first visible window),
# to that window's title (the last step of the start sequence, after its two
# pauses for the window system) and to all three windows (with the favourites
# and the preview), the resident memory then, and the CPU the running program
# takes while it sits idle for three seconds afterwards.
# Five starts under a private virtual display with openbox; prints each start
# and the medians. Uses the journey driver (tests/journeys/driver/journey.py) for the
# display and a private program folder and home.
#   bench/startup/run.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath "${1:-$top/build}")
JOURNEY_BIN=$build/bin JOURNEY_OUT=$build/bench-startup PYTHONPATH=$top/tests/journeys python3 - <<'PY'
import os, statistics, subprocess, time
from driver.journey import Journey, MAIN_TITLE, PREVIEW_TITLE

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def rss_mb(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    return 0.0


shown, starts, ready, memory, idle = [], [], [], [], []
for run in range(5):
    with Journey("startup-%d" % run) as j:
        begun = time.monotonic()
        j.start(wait_for=None)
        while not j.x(["xdotool", "search", "--onlyvisible", "--pid", str(j.app.pid)], check=False).split():
            if not j.alive():
                raise SystemExit("the program ended at start")
            time.sleep(0.005)
        shown.append(time.monotonic() - begun)
        while not j.windows(MAIN_TITLE.pattern):
            if not j.alive():
                raise SystemExit("the program ended at start")
            time.sleep(0.005)
        starts.append(time.monotonic() - begun)
        # Ready: the preview and the favourites window are up beside it.
        while not (j.windows(PREVIEW_TITLE.pattern) and j.windows("^noname$")):
            time.sleep(0.005)
        ready.append(time.monotonic() - begun)
        memory.append(rss_mb(j.app.pid))
        before = cpu_seconds(j.app.pid)
        time.sleep(3)  # a benchmark measures over a fixed time
        idle.append((cpu_seconds(j.app.pid) - before) / 3 * 100)
        print("start %d: main window shown after %.3f s, titled after %.3f s, all three after %.3f s, "
              "%.1f MB resident, idle %.1f %% of a core"
              % (run + 1, shown[-1], starts[-1], ready[-1], memory[-1], idle[-1]))
print("median: main window shown after %.3f s, titled after %.3f s, all three after %.3f s, %.1f MB resident, "
      "idle %.1f %% of a core"
      % (statistics.median(shown), statistics.median(starts), statistics.median(ready), statistics.median(memory),
         statistics.median(idle)))
PY
