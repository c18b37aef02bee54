"""A person without a printer chooses Print in the preview's menu: the print
dialog offers to print to a PDF file named after the picture in the home
folder, and Print writes that file there (a dialog that offered a path built
from the picture's whole path would refuse it as not writable)."""
import os
import re

from driver.journey import main

MENU_BUTTON = (442, 18)  # the preview's menu button


def journey(j):
    j.start()
    preview = j.window(re.compile(r"^Preview Files - House\.bmp$"))
    preview.click(*MENU_BUTTON)
    j.key("p")  # &Print
    dialog = j.dialog("Print")
    dialog.activate()
    pdf = os.path.join(j.home, "House.pdf")
    assert not os.path.exists(pdf)
    j.key("Return")  # Print, the dialog's default button
    j.wait_file(pdf, "the PDF in the home folder")
    j.wait(lambda: open(pdf, "rb").read(5) == b"%PDF-" and os.path.getsize(pdf) > 1000, "a whole PDF")
    j.no_window("Print")
    j.expect_alive()


main(journey)
