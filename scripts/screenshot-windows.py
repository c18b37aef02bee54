#!/usr/bin/env python3
"""Screenshots of the windows the keyboard, the coloration popup, the colour
systems and the low-screen placement touch, driven as the journeys drive the
program (tests/journeys/driver/journey.py):

  docs/coloration-popup-tolerance-field.png  the popup with a typed tolerance
  docs/scheme-panel-focus-frame.png          the main window after Tab, the focus frame
  docs/scheme-panel-missing-colour-book.png  Pantone refused, greyed, with its tip
  docs/music-sound-source-menu.png           the open button's menu of sound sources
  docs/at-200-percent-start.png              1920 x 1080 at 200 %: the start
  docs/at-200-percent-popup.png              the same, the popup over a tall picture

    scripts/screenshot-windows.py [DOCS_DIR]

Needs a full build (build/bin, or TINTONIA_BUILD_DIR) and what the journeys
need: Xvfb, openbox, xdotool, ImageMagick.
"""
import os
import subprocess
import sys
import tempfile

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(top, "tests", "journeys"))
os.environ.setdefault("JOURNEY_BIN", os.path.join(os.environ.get("TINTONIA_BUILD_DIR", os.path.join(top, "build")), "bin"))
os.environ.setdefault("JOURNEY_OUT", tempfile.mkdtemp(prefix="tna-shots-"))
from driver.journey import Journey, PREVIEW_TITLE, SchemeBar, menus  # noqa: E402

docs = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "docs"))
POPUP = "Select The Coloration Area"


def settle(j, window):
    """Waits until two shots of the window agree."""
    shots = [window.shot().data]

    def same():
        shots.append(window.shot().data)
        return shots[-1] == shots[-2]

    j.wait(same, "the window to settle")


def save(j, window, name):
    x, y, w, h = window.geometry()
    path = os.path.join(docs, name)
    j.save_screen(path + ".full.png")
    # The window with its frame: the title bar above the client.
    subprocess.run(["convert", path + ".full.png", "-crop", "%dx%d+%d+%d" % (w + 2, h + 30, max(x - 1, 0), max(y - 29, 0)),
                    "+repage", path], check=True)
    os.remove(path + ".full.png")
    print(path)


def open_picture(j, window, path):
    window.activate()
    j.key("alt+f", "i", "o")  # File › Preview Image › Open…
    j.dialog("Open File").activate()
    j.key("ctrl+a")
    j.type(path)
    j.key("Return")
    return j.window(POPUP)


def one_times():
    with Journey(name="shots-1x") as j:
        photo = os.path.join(j.files, "field.jpg")
        subprocess.run(["convert", "-seed", "7", "-size", "640x300", "gradient:#72acdf-#7ab0e1", "-size", "640x180",
                        "gradient:#5f8a3a-#3b5a22", "-append", "-attenuate", "0.15", "+noise", "Gaussian", photo],
                       check=True)
        window = j.start()
        bar = SchemeBar(window)
        window.activate()
        # Tab from the hex field to the next control: its focus frame.
        window.click(240, 229)
        j.key("Tab")
        settle(j, window)
        save(j, window, "scheme-panel-focus-frame.png")
        # Pantone chosen from the colour systems: refused, with its tip.
        window.click(304, 361 + bar.offset)
        j.key("Down")
        settle(j, window)
        save(j, window, "scheme-panel-missing-colour-book.png")
        # The popup with a typed tolerance and the sky picked.
        popup = open_picture(j, window, photo)
        popup.click(341, 406)
        j.key("ctrl+a")
        j.type("12")
        popup.click(210, 153)
        # The marching ants never settle: wait for the sky in the first place.
        j.wait(lambda: popup.pixel(60, 50) != (128, 128, 128), "the sky in the first place")
        save(j, popup, "coloration-popup-tolerance-field.png")
        popup.activate()
        j.key("Escape")
        j.no_window(POPUP)
        # The music panel's open button and its menu.
        window.activate()
        window.click(136, 28)  # the By music tab
        window.click(271, 279)  # the open button
        j.wait(lambda: menus(j), "the sound-source menu")
        settle(j, window)
        save(j, window, "music-sound-source-menu.png")
        j.key("Escape")


def two_times():
    with Journey(name="shots-2x", screen=(1920, 1080), scale=2) as j:
        tall = os.path.join(j.files, "tower.png")
        subprocess.run(["convert", "-size", "500x1000", "gradient:#2050a0-#e0e0f0", "-size", "500x1000",
                        "gradient:#806040-#302010", "-append", tall], check=True)
        window = j.start()
        j.window(PREVIEW_TITLE)
        settle(j, window)
        j.save_screen(os.path.join(docs, "at-200-percent-start.png"))
        print(os.path.join(docs, "at-200-percent-start.png"))
        popup = open_picture(j, window, tall)
        j.wait(lambda: popup.pixel(5, 5) != (0, 0, 0), "the popup drawn")
        j.save_screen(os.path.join(docs, "at-200-percent-popup.png"))
        print(os.path.join(docs, "at-200-percent-popup.png"))


os.makedirs(docs, exist_ok=True)
one_times()
two_times()
