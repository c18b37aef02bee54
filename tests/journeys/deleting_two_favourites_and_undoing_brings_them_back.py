"""A person chooses two favourites, the first and the third (a click, then a
click with Ctrl): both rows stand out in the accent colour. Del removes them
and leaves Summer alone; Ctrl+Z brings both back where they were, and the
file on disk was never touched."""
from driver.journey import main
from driver.favourites import open_seasons, read_fsp, row_face, row_point, ROW_CHOSEN, ROW_FACE, SEASONS


def first_colour(window, row):
    return window.pixel(*row_point(row, 40))


def journey(j):
    fav, fsp = open_seasons(j)
    saved = read_fsp(fsp)

    fav.click(*row_point(0))
    fav.click(*row_point(2), modifiers="ctrl")
    j.wait(lambda: row_face(fav, 0) == ROW_CHOSEN and row_face(fav, 2) == ROW_CHOSEN,
           "Spring and Autumn to stand out as chosen")
    assert row_face(fav, 1) == ROW_FACE, "Summer was not chosen"

    j.key("Delete")
    summer = SEASONS[1][1][0]
    j.wait(lambda: first_colour(fav, 0) == summer and row_face(fav, 1) not in (ROW_FACE, ROW_CHOSEN),
           "Del to leave Summer alone in the list")

    j.key("ctrl+z")
    j.wait(lambda: [first_colour(fav, row) for row in range(3)] == [s[1][0] for s in SEASONS],
           "Ctrl+Z to bring Spring and Autumn back in their places")
    assert row_face(fav, 0) == ROW_CHOSEN and row_face(fav, 2) == ROW_CHOSEN, "the rows come back chosen"
    assert read_fsp(fsp) == saved, "the file was changed"
    j.expect_alive()


main(journey)
