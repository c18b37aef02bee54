"""A person fills the house's wall with the paint colour in the preview,
then takes the fill back and forth: Ctrl+Z and Ctrl+Shift+Z in the main
window, the main window's Edit menu, the same keys in the preview, and the
preview's own menu."""
from driver.journey import main, near, PREVIEW_TITLE

FILL_TOOL = (94, 18)  # the bucket in the preview's tool row
MENU_BUTTON = (442, 18)  # the preview's menu button
WALL = (140, 360)  # a point on the sample house's wall


def journey(j):
    window = j.start()
    preview = j.window(PREVIEW_TITLE)
    wall = preview.pixel(*WALL)
    paint = (255, 0, 0)  # the paint colour the preview starts with
    assert not near(wall, paint), "the wall is already the paint colour: %s" % (wall,)

    preview.click(*FILL_TOOL)
    preview.click(*WALL)
    filled = lambda: near(preview.pixel(*WALL), paint)
    unfilled = lambda: near(preview.pixel(*WALL), wall)
    j.wait(filled, "the wall to take the paint colour")

    window.activate()
    j.key("ctrl+z")
    j.wait(unfilled, "Ctrl+Z in the main window to take the fill back")
    j.key("ctrl+shift+z")
    j.wait(filled, "Ctrl+Shift+Z in the main window to fill again")

    j.key("alt+e")  # Edit › Preview Undo
    j.key("u")
    j.wait(unfilled, "Edit › Preview Undo")
    j.key("alt+e")  # Edit › Preview Redo
    j.key("r")
    j.wait(filled, "Edit › Preview Redo")

    preview.activate()
    j.key("ctrl+z")
    j.wait(unfilled, "Ctrl+Z in the preview")
    j.key("ctrl+shift+z")
    j.wait(filled, "Ctrl+Shift+Z in the preview")

    preview.click(*MENU_BUTTON)  # the preview's menu: Undo is its first entry
    j.key("Down", "Return")
    j.wait(unfilled, "Undo in the preview's menu")
    j.expect_alive()


main(journey)
