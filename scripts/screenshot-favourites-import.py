#!/usr/bin/env python3
"""The favourites window after a palette written by another program was
imported, beside the main window and the preview, driven as the journeys drive
the program (tests/journeys/driver/journey.py):

  docs/favourites-imported-tango.png   GIMP's Tango palette as favourites
  docs/favourites-wide.png             the favourites window alone, made wider

    scripts/screenshot-favourites-import.py [PALETTE.gpl] [OUT.png]

PALETTE defaults to GIMP's own (gimp-data), else Inkscape's copy. Needs a full
build (build/bin, or TINTONIA_BUILD_DIR) and what the journeys need: Xvfb,
openbox, xdotool, ImageMagick.
"""
import os
import subprocess
import sys
import tempfile

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(top, "tests", "journeys"))
build = os.environ.get("TINTONIA_BUILD_DIR", os.path.join(top, "build"))
os.environ.setdefault("JOURNEY_BIN", os.path.join(build, "bin"))
os.environ.setdefault("JOURNEY_OUT", tempfile.mkdtemp(prefix="tna-shots-"))
from driver.journey import Journey, PREVIEW_TITLE  # noqa: E402

palettes = ["/usr/share/gimp/2.0/palettes/Tango.gpl", "/usr/share/inkscape/palettes/Tango-Palette.gpl"]
palette = sys.argv[1] if len(sys.argv) > 1 else next((p for p in palettes if os.path.exists(p)), None)
out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(top, "docs", "favourites-imported-tango.png"))
if not palette:
    sys.exit("no Tango palette here: install gimp-data or inkscape, or name a palette")


def steady(j, windows):
    """Waits until two shots of each window agree."""
    for window in windows:
        shots = [window.shot().data]

        def same():
            shots.append(window.shot().data)
            return shots[-1] == shots[-2]

        j.wait(same, "the window to settle")


# A screen tall enough for the grown favourites window below the main window.
with Journey(name="shot-favourites-import", screen=(1280, 1100)) as j:
    fsp = os.path.join(j.files, "tango.fsp")
    subprocess.run([os.path.join(build, "bin", "tintonia-cli"), "import", palette, "--into", fsp], check=True,
                   stdout=subprocess.DEVNULL)
    main = j.start(fsp)
    favourites = j.window("tango.fsp")
    preview = j.window(PREVIEW_TITLE)
    # Tall enough for every scheme of the palette: the buttons, 36 pixels a
    # row, the status line.
    rows = int(subprocess.run([os.path.join(build, "bin", "tintonia-cli"), "import", palette], check=True,
                              capture_output=True, text=True).stdout.count("\n"))
    _, _, width, _ = favourites.geometry()
    j.x(["xdotool", "windowsize", str(favourites.id), str(width), str(25 + 36 * rows + 18)])
    j.wait(lambda: favourites.geometry()[3] == 25 + 36 * rows + 18, "the favourites window to grow")
    # The preview as low as the favourites, so that the picture has no gap.
    _, fy, _, fh = favourites.geometry()
    _, py, pw, _ = preview.geometry()
    j.x(["xdotool", "windowsize", str(preview.id), str(pw), str(fy + fh - py)])
    j.wait(lambda: preview.geometry()[3] == fy + fh - py, "the preview to grow")
    steady(j, [main, favourites, preview])
    # The three windows with their frames: from the main window's title bar to
    # the preview's right edge and the favourites' bottom edge.
    mx, my, _, _ = main.geometry()
    fx, fy, fw, fh = favourites.geometry()
    px, py, pw, ph = preview.geometry()
    left, top_ = min(mx, fx) - 1, min(my, py) - 29
    right, bottom = max(fx + fw, px + pw) + 1, max(fy + fh, py + ph) + 5
    full = out + ".full.png"
    j.save_screen(full)
    subprocess.run(["convert", full, "-crop", "%dx%d+%d+%d" % (right - left, bottom - top_, max(left, 0), max(top_, 0)),
                    "+repage", out], check=True)
    os.remove(full)
    print(out)

    # The favourites window alone, widened over the others: the rows and the
    # strip of buttons follow its width.
    wide = os.path.join(os.path.dirname(out), "favourites-wide.png")
    j.x(["xdotool", "windowsize", str(favourites.id), "760", str(fh)])
    j.wait(lambda: favourites.geometry()[2] == 760, "the favourites window to widen")
    favourites.activate()
    steady(j, [favourites])
    fx, fy, fw, fh = favourites.geometry()
    j.save_screen(full)
    subprocess.run(["convert", full, "-crop", "%dx%d+%d+%d" % (fw + 2, fh + 26, fx - 1, fy - 21), "+repage", wide],
                   check=True)
    os.remove(full)
    print(wide)
