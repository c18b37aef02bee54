"""A person hovers a colour of the scheme bar and reads its WCAG contrast, then
chooses File › Preference › Contrast Figure › APCA Lc by its keys: hovering
again shows another tooltip, and the choice is written to the settings folder.
After a new start the tooltip is the APCA one still; choosing WCAG 2 Ratio
writes that back."""
import os

from driver.journey import main

SETTINGS = "SchemePanel.ini"
SECOND = (200, 413)  # the second colour of the first chord's scheme bar
AWAY = (150, 440)  # on the scheme name below the bar: no tooltip there


def choose(j, window, key):
    window.activate()
    j.key("alt+f", "r", "f", key)  # File › Preference › Contrast Figure › ...


def tooltip(j, window):
    """The screen right of and below the pointer, inside the main window, once
    the tooltip over the second colour is painted."""
    window.move_to(*AWAY)
    x, y = window.to_screen(*SECOND)
    plain = j.screen().crop(x, y, 140, 90).data
    window.move_to(*SECOND)
    j.wait(lambda: j.screen().crop(x, y, 140, 90).data != plain, "the colour's tooltip")
    look = j.steady(lambda: j.screen().crop(x, y, 140, 90).data, 0.5)
    j.wait(look, "the tooltip painted whole")
    return look.value


def journey(j):
    path = os.path.join(os.path.dirname(j.program), "SetUp", SETTINGS)

    def holds(figure):
        return lambda: os.path.isfile(path) and open(path, "rb").read().strip() == b"figure=" + figure

    window = j.start()
    wcag = tooltip(j, window)
    choose(j, window, "a")
    j.wait(holds(b"apca"), "the APCA choice in %s" % SETTINGS)
    apca = tooltip(j, window)
    if apca == wcag:
        raise AssertionError("the tooltip is the same with either figure")
    window.activate()
    j.key("alt+F4")
    j.wait(lambda: not j.alive(), "the program to end")

    window = j.start()
    if tooltip(j, window) != apca:
        raise AssertionError("the next start forgot the APCA figure")
    choose(j, window, "w")
    j.wait(holds(b"wcag"), "the WCAG choice in %s" % SETTINGS)
    if tooltip(j, window) != wcag:
        raise AssertionError("the WCAG figure did not come back")
    j.expect_alive()


main(journey)
