"""A person chooses a favourite, presses F2 and thinks better of it
(Escape), copies it with Ctrl+C and pastes it with Ctrl+V. Afterwards every
row can still be chosen with a click, with no warning, and the saved file
holds the copy."""
from driver.journey import main
from driver.favourites import choose, name_field_shown, open_seasons, read_fsp, row_face, row_point, ROW_CHOSEN, ROW_FACE


def journey(j):
    fav, fsp = open_seasons(j)

    fav.click(*row_point(1))
    j.wait(lambda: row_face(fav, 1) == ROW_CHOSEN, "the second row to be chosen")
    j.key("F2")
    j.wait(lambda: name_field_shown(fav, 1), "F2 to show the name field")
    j.key("Escape")
    j.wait(lambda: not name_field_shown(fav, 1), "Escape to close the name field")
    j.key("ctrl+c", "ctrl+v")
    # The copy goes before the chosen row, and nothing is chosen any more.
    j.wait(lambda: row_face(fav, 1) == ROW_FACE, "the paste to clear the choice")

    for row in (0, 2, 1):
        fav.click(*row_point(row))
        j.wait(lambda: row_face(fav, row) == ROW_CHOSEN, "a click to choose row %d after the paste" % (row + 1))
        assert not j.windows("^warning$"), "a warning was shown for row %d" % (row + 1)

    choose(j, fav, 3)  # New, Load, Save Favourites
    j.wait(lambda: [n for n, _ in read_fsp(fsp)] == ["Spring", "Summer-Copy1", "Summer", "Autumn"],
           "the list with the copy to be saved")
    j.expect_alive()


main(journey)
