"""A person clicks the favourites window's menu button: the menu opens right
under the button (moved up only as far as the screen's bottom needs), not
off to its side."""
from driver.journey import main, menus
from driver.favourites import MENU_BUTTON, open_seasons


def journey(j):
    fav, _ = open_seasons(j)
    fav.click(*MENU_BUTTON)
    j.wait(lambda: menus(j), "the favourites menu to open")
    menu = menus(j)[0].geometry()
    bx, by = fav.to_screen(*MENU_BUTTON)
    # The button spans about 24 x 20 pixels around MENU_BUTTON.
    assert bx - 20 <= menu[0] <= bx, "the menu opens at x %d, the button is at %d" % (menu[0], bx)
    # Below the button, or moved up only as far as the screen's bottom needs.
    assert menu[1] <= by + 20 and menu[1] + menu[3] >= by, "the menu spans y %d..%d, the button is at %d" % (
        menu[1], menu[1] + menu[3], by)
    j.key("Escape")
    j.expect_alive()


main(journey)
