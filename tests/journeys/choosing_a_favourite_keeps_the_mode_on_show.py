"""A person opens a favourites file and, in the Harmony chord tab, clicks a
favourite: its colours go on the scheme bar and into the preview's picture,
and the Harmony chord tab stays on show. In the By music tab the same: the
next favourite becomes the scheme there, and the person stays by the music.
Colour edit is only one click away, never forced."""
import os
import re

from driver.journey import main, near, SchemeBar
from driver.favourites import write_fsp, row_point, row_face, ROW_CHOSEN

HARMONY_TAB = (50, 28)
MUSIC_TAB = (136, 28)
TABS = (0, 20, 250, 16)  # the strip of the three mode tabs, below the menu bar
SKY = (60, 190)  # a point of the sample's sky in the preview
DUSK = [(200, 40, 160), (30, 200, 90)]
DAWN = [(240, 200, 20), (20, 60, 230)]


def journey(j):
    fsp = os.path.join(j.files, "times.fsp")
    write_fsp(fsp, [("Dusk", DUSK), ("Dawn", DAWN)])
    window = j.start(fsp)
    preview = j.window(re.compile(r"^Preview Files - House\.bmp$"))
    fav = j.window("times.fsp")
    bar = SchemeBar(window).colours

    def tabs():
        return window.shot().crop(*TABS).data

    def settled_tabs():
        painted = j.steady(tabs, 0.5)
        j.wait(painted, "the mode tabs to be painted whole")
        return painted.value

    def choose(row, colours, what):
        fav.activate()

        def chosen():
            if row_face(fav, row) != ROW_CHOSEN:
                fav.click(*row_point(row))
            return row_face(fav, row) == ROW_CHOSEN

        j.wait(chosen, "%s to be chosen" % what)
        j.wait(lambda: all(near(c, e, 3) for c, e in zip(bar(), colours)), "the scheme bar to show %s" % what)
        j.wait(lambda: any(near(preview.pixel(*SKY), c, 3) for c in colours),
               "the sky to be painted in one of %s's colours" % what)

    harmony = settled_tabs()
    choose(0, DUSK, "Dusk")
    assert settled_tabs() == harmony, "choosing a favourite left the Harmony chord tab"

    window.activate()
    window.click(*MUSIC_TAB)
    j.wait(lambda: tabs() != harmony, "the By music tab to be chosen")
    music = settled_tabs()
    choose(1, DAWN, "Dawn")
    assert settled_tabs() == music, "choosing a favourite left the By music tab"
    assert not j.windows("^error$"), "an error was shown"
    j.expect_alive()


main(journey)
