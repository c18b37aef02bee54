"""A person renames favourites where they are listed: F2 on the chosen row
opens a name field over it, the new name and Enter keep it; a double click
on another row opens the field there, and clicking a third row keeps what
was typed. Saved, the favourites file holds the new names in their places."""
from driver.journey import main
from driver.favourites import choose, name_field_shown, open_seasons, read_fsp, row_face, row_point, ROW_CHOSEN


def journey(j):
    fav, fsp = open_seasons(j)

    fav.click(*row_point(0))
    j.wait(lambda: row_face(fav, 0) == ROW_CHOSEN, "the first row to be chosen")
    j.key("F2")
    j.wait(lambda: name_field_shown(fav, 0), "F2 to show a name field over the first row")
    j.type("Harvest")
    j.key("Return")
    j.wait(lambda: not name_field_shown(fav, 0), "Enter to close the name field")

    fav.click(*row_point(1), double=True)
    j.wait(lambda: name_field_shown(fav, 1), "a double click to show a name field over the second row")
    j.type("Solstice")
    fav.click(*row_point(2))
    j.wait(lambda: row_face(fav, 2) == ROW_CHOSEN, "the click on the third row to choose it")
    assert not name_field_shown(fav, 1), "the name field stayed open"

    choose(j, fav, 3)  # New, Load, Save Favourites
    j.wait(lambda: [n for n, _ in read_fsp(fsp)] == ["Harvest", "Solstice", "Autumn"],
           "the renamed favourites to be saved in their places")
    assert not j.windows("^warning$"), "a warning was shown"
    j.expect_alive()


main(journey)
