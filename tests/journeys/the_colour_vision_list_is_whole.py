"""A person looks at the colour-vision list at the bottom of the scheme
panel: its box is whole, with its lower edge inside the main window, so
"Normal" can be read and the list opened."""
from driver.journey import main

LIST_X = 290  # inside the list's box, left of its arrow, in the main window


def journey(j):
    window = j.start()
    shot = window.shot()
    column = [shot.pixel(LIST_X, y) for y in range(shot.height)]
    white = [y for y, p in enumerate(column) if p == (255, 255, 255)]
    assert white, "no list box at the bottom of the main window"
    last = white[-1]
    # Below the box: its edge, then the panel again before the window ends.
    assert last + 3 < shot.height, "the list box runs into the window's edge (%d of %d rows)" % (last, shot.height)
    edge = column[last + 1]
    assert edge != (255, 255, 255) and max(edge) < 230, "the list box has no lower edge: %s" % (edge,)
    # And the list opens with its entries.
    window.click(LIST_X, last - 4)
    j.key("Down", "Return")
    j.expect_alive()


main(journey)
