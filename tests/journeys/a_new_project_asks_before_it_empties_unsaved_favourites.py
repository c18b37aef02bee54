"""A person keeps the current scheme with the star and then starts a new
project (Ctrl+N). The favourites are not saved anywhere, so the program asks
first: Cancel keeps the favourite and the project as they were; asked again,
No empties the list, as the person chose."""
from driver.journey import main
from driver.favourites import row_face, ROW_FACE

STAR = (319, 408)  # the add-to-favourites button, below the menu bar


def question(j):
    box = j.dialog("Tintonia")
    box.activate()
    return box


def journey(j):
    window = j.start()
    fav = j.window("noname")
    window.activate()
    window.click(*STAR)
    j.dialog("Favourite Scheme Input").activate()
    j.type("Warm")
    j.key("Return")
    j.no_window("Favourite Scheme Input")
    j.wait(lambda: row_face(fav, 0) == ROW_FACE, "the favourites window to show the new row")

    window.activate()
    j.key("ctrl+n")
    question(j)
    j.key("Escape")
    j.no_window("Tintonia")
    assert row_face(fav, 0) == ROW_FACE, "Cancel emptied the favourites"

    window.activate()
    j.key("ctrl+n")
    question(j)
    j.key("alt+n")
    j.no_window("Tintonia")
    j.wait(lambda: row_face(fav, 0) != ROW_FACE, "No to empty the favourites")
    j.expect_alive()


main(journey)
