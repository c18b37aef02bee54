"""A person chooses a favourite (so the Edit menu's Favourite Copy, Ctrl+C, is
on), then clicks a box of the scheme bar and presses Ctrl+C: the clipboard
holds the scheme's colours, one "#RRGGBB" line each, ready to paste into a
style sheet or a chat; the key went to the bar, not to the menu."""
from driver.journey import main, near, SchemeBar, MAIN_TITLE
from driver.favourites import open_seasons, row_face, row_point, ROW_CHOSEN, SEASONS


def clipboard(j):
    return j.x(["xclip", "-o", "-selection", "clipboard"], check=False)


def journey(j):
    fav, _ = open_seasons(j)
    window = j.window(MAIN_TITLE)
    scheme_bar = SchemeBar(window)
    spring = SEASONS[0][1]
    fav.click(*row_point(0))
    j.wait(lambda: row_face(fav, 0) == ROW_CHOSEN, "Spring to be chosen")
    j.wait(lambda: all(near(c, e, 3) for c, e in zip(scheme_bar.colours(), spring)), "the bar to show Spring")

    window.activate()
    window.click(SchemeBar.BOXES[1], SchemeBar.TOP + 18 + scheme_bar.offset)
    j.key("ctrl+c")
    expected = "".join("#%02X%02X%02X\n" % c for c in spring)
    j.wait(lambda: clipboard(j) == expected, "the clipboard to hold %r" % expected)
    j.expect_alive()


main(journey)
