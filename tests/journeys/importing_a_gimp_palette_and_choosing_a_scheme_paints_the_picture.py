"""A person chooses Import Palette… in the favourites window's menu and picks a
GIMP palette in the file dialog: its schemes appear as favourites (the one
named by its colours, the loose colours after the palette's name). A click on
the first scheme puts its colours on the scheme bar and paints the sample
picture in the preview in them."""
import os
import re

from driver.journey import main, near, file_dialog, SchemeBar
from driver.favourites import choose, row_face, row_point, ROW_CHOSEN

SKY = (60, 190)  # a point of the sample's sky in the preview
DUSK = [(200, 40, 160), (30, 200, 90)]


def journey(j):
    path = os.path.join(j.files, "evening.gpl")
    with open(path, "w") as f:
        f.write("GIMP Palette\nName: Evening\nColumns: 4\n#\n")
        for n, (r, g, b) in enumerate(DUSK, 1):
            f.write("%3d %3d %3d\tDusk %d\n" % (r, g, b, n))
        for k in range(3):
            f.write("%3d %3d %3d\tstar\n" % (250, 220 - 40 * k, 10))

    window = j.start()
    preview = j.window(re.compile(r"^Preview Files - House\.bmp$"))
    bar = SchemeBar(window).colours
    fav = j.window("noname")
    # New, Load, Save Favourites, Import Palette… (the entries of an empty list
    # that are off are passed over)
    choose(j, fav, 4)
    file_dialog(j, "Palette File Load", path)
    j.no_window("Palette File Load")

    fav.activate()

    # The list fills when the import has been read, which may be a moment after
    # the dialog has gone: a person clicks the row again until it is there.
    def first_row_chosen():
        if row_face(fav, 0) != ROW_CHOSEN:
            fav.click(*row_point(0))
        return row_face(fav, 0) == ROW_CHOSEN

    j.wait(first_row_chosen, "the imported first scheme to be chosen")
    j.wait(lambda: all(near(c, e, 3) for c, e in zip(bar(), DUSK)), "the scheme bar to show Dusk's colours")
    j.wait(lambda: any(near(preview.pixel(*SKY), c, 3) for c in DUSK), "the sky to be painted in one of Dusk's colours")
    assert not j.windows("^error$"), "an error was shown"
    assert j.windows("^noname$"), "the favourites window went away"
    j.expect_alive()


main(journey)
