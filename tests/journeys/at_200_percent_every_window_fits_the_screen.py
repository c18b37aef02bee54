"""A person on a 1920 x 1080 panel at 200 % (the program sees 960 x 540)
starts Tintonia: the main window and the preview open with their title bars
on the screen, below its top edge, and the preview's status line above its
bottom edge. They open a tall picture: the coloration popup fits the screen,
its title bar and its OK button included."""
import os
import subprocess

from driver.journey import PREVIEW_TITLE, main

POPUP = "Select The Coloration Area"
TITLE_BAR = 20  # device pixels of a title bar at 200 %, at least


def journey(j):
    tall = os.path.join(j.files, "tower.png")
    subprocess.run(["convert", "-size", "500x1000", "gradient:#2050a0-#e0e0f0", "-size", "500x1000",
                    "gradient:#806040-#302010", "-append", tall], check=True, timeout=60)
    window = j.start()
    preview = j.window(PREVIEW_TITLE)
    width, height = j.screen_size
    for name, w in (("main", window), ("preview", preview)):
        x, y, cw, ch = w.geometry()
        if y < TITLE_BAR:
            raise AssertionError("the %s window's title bar is above the screen (client top %d)" % (name, y))
        if x < 0:
            raise AssertionError("the %s window starts left of the screen (%d)" % (name, x))
    x, y, cw, ch = preview.geometry()
    if y + ch > height:
        raise AssertionError("the preview (client %d..%d) runs below the screen (0..%d)" % (y, y + ch, height))

    window.activate()
    j.key("alt+f", "i", "o")  # File › Preview Image › Open…
    # The name field has the keyboard when the dialog opens (at 200 % it is
    # not where file_dialog clicks).
    j.dialog("Open File").activate()
    j.key("ctrl+a")
    j.type(tall)
    j.key("Return")
    popup = j.window(POPUP)
    x, y, cw, ch = popup.geometry()
    if y < TITLE_BAR or y + ch > height:
        raise AssertionError("the popup (client %d..%d) does not fit the screen (0..%d)" % (y, y + ch, height))
    j.expect_alive()


main(journey, screen=(1920, 1080), scale=2)
