"""On a later start (the first start shows a sample by itself), a person
chooses Sample Load in the preview's menu: the file dialog opens in the
folder of the bundled sample pictures, so typing a sample's name opens it."""
import re

from driver.journey import main, file_dialog, PREVIEW_TITLE

MENU_BUTTON = (442, 18)  # the preview's menu button


def journey(j):
    window = j.start()
    window.activate()
    j.key("alt+f", "x")  # File › Exit
    j.wait(lambda: not j.alive(), "the program to end")
    j.start()
    preview = j.window(PREVIEW_TITLE)
    preview.click(*MENU_BUTTON)
    j.key("l")  # Sample &Load
    file_dialog(j, "Open File", "Vases.bmp")
    j.window(re.compile(r"^Preview Files - Vases\.bmp$"))
    j.expect_alive()


main(journey)
