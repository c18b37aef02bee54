"""A person keeps the current scheme with the star beside the scheme bar:
names it in the "Favourite Scheme Input" dialog and presses Enter. The
favourites window, which said "No favourite schemes yet", shows the new row
at once, without being touched: the name typed and the scheme's colours."""
from driver.journey import main, near, read_text, SchemeBar
from driver.favourites import row_face, LIST_TOP, ROW_FACE, ROW_HEIGHT

STAR = (319, 408)  # the add-to-favourites button, below the menu bar


def journey(j):
    window = j.start()
    fav = j.window("noname")
    assert row_face(fav, 0) != ROW_FACE, "a row is shown before anything was kept"
    window.activate()
    scheme = SchemeBar(window).colours()
    window.click(*STAR)
    j.dialog("Favourite Scheme Input").activate()
    j.type("Warm Dusk")
    j.key("Return")
    j.no_window("Favourite Scheme Input")
    j.wait(lambda: row_face(fav, 0) == ROW_FACE, "the favourites window to show the new row")
    shot = fav.shot()
    row = shot.crop(0, LIST_TOP, shot.width, ROW_HEIGHT)
    for colour in scheme:
        if not any(near(c, colour, 4) for c in row.colours()):
            raise AssertionError("the new row does not show the scheme's colour %s" % (colour,))

    def name_shown():
        shot = fav.shot()
        return "Warm Dusk" in read_text(j, shot.crop(0, LIST_TOP + ROW_HEIGHT // 2, shot.width, ROW_HEIGHT // 2))

    j.wait(name_shown, "the new row to show the name typed")
    assert fav.title() == "noname"
    j.expect_alive()


main(journey)
