"""A person presses F1. Without a web browser on the desktop the program's
own help window opens; it shows the note wheel's colour swatches (C red,
E green, F sharp blue, A violet) that the page begins with, and each entry
of its contents is a link of its own."""
from driver.journey import main

SWATCHES = {"C": (255, 0, 0), "E": (0, 255, 0), "F sharp": (0, 0, 255), "A": (153, 0, 255)}
LINK = (30, 60, 150)  # the colour of the contents' links


def journey(j):
    window = j.start()
    window.activate()
    j.key("F1")
    helpwin = j.window("Tintonia Help")
    top = []
    j.wait(lambda: top.append(helpwin.shot()) or top[-1].count(SWATCHES["C"], 10) > 0, "the page to be drawn")
    shot = top[-1].crop(0, 0, top[-1].width, 200)
    for note, colour in SWATCHES.items():
        assert shot.count(colour, 10) >= 20, "no swatch for %s on the help page" % note
    # The contents: the link text is broken by separators, so the link colour
    # does not run unbroken along its rows.
    rows = [y for y in range(shot.height) if shot.crop(0, y, shot.width, 1).count(LINK, 30) > 5]
    assert rows, "no contents links on the help page"
    row = shot.crop(0, rows[len(rows) // 2], shot.width, 1)
    gaps = 0
    run = 0
    for x in range(row.width):
        if row.pixel(x, 0) == shot.pixel(5, 5):  # the page's background
            run += 1
        else:
            gaps += run >= 12
            run = 0
    assert gaps >= 3, "the contents' links run together"
    j.expect_alive()


main(journey)
