"""A person keeps the current scheme with the star and then starts a new
project (Ctrl+N). The favourites are not saved anywhere, so the program asks
first, over the favourites window, or over the main window while the
favourites window is closed: Cancel keeps the favourite and the project as
they were; asked again, No empties the list, as the person chose."""
from driver.journey import main
from driver.favourites import row_face, ROW_FACE

STAR = (319, 408)  # the add-to-favourites button, below the menu bar


def question(j, over):
    """Waits for the question and checks that it stands over `over`."""
    box = j.dialog("Tintonia")
    box.activate()
    x, y, w, h = box.geometry()
    ox, oy, ow, oh = over.geometry()
    cx, cy = x + w // 2, y + h // 2
    assert ox <= cx < ox + ow and oy <= cy < oy + oh, "the question at %s is not over its window at %s" % (
        box.geometry(), over.geometry())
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

    fav.activate()
    j.key("alt+F4")
    j.wait(lambda: not fav.visible(), "the favourites window to close")
    window.activate()
    j.key("ctrl+n")
    question(j, window)
    j.key("Escape")
    j.no_window("Tintonia")
    window.activate()
    j.key("alt+w", "f")  # Window > Favourite Schemes
    j.wait(lambda: fav.visible(), "the favourites window to open again")

    window.activate()
    j.key("ctrl+n")
    question(j, fav)
    j.key("Escape")
    j.no_window("Tintonia")
    assert row_face(fav, 0) == ROW_FACE, "Cancel emptied the favourites"

    window.activate()
    j.key("ctrl+n")
    question(j, fav)
    j.key("alt+n")
    j.no_window("Tintonia")
    j.wait(lambda: row_face(fav, 0) != ROW_FACE, "No to empty the favourites")
    j.expect_alive()


main(journey)
