"""A person keeps the current scheme with the star beside the scheme bar:
names it in the "Favorite Scheme Input" dialog and presses Enter. The
favourites window, which said "No favourite schemes yet", shows the new row
at once, without being touched."""
from journey import main
from favourites import row_face, ROW_FACE

STAR = (319, 408)  # the add-to-favourites button, below the menu bar


def journey(j):
    window = j.start()
    fav = j.window("noname")
    assert row_face(fav, 0) != ROW_FACE, "a row is shown before anything was kept"
    window.activate()
    window.click(*STAR)
    j.dialog("Favorite Scheme Input").activate()
    j.type("Warm")
    j.key("Return")
    j.no_window("Favorite Scheme Input")
    j.wait(lambda: row_face(fav, 0) == ROW_FACE, "the favourites window to show the new row")
    assert fav.title() == "noname"
    j.expect_alive()


main(journey)
