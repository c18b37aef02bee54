"""A person opens a photo (a noisy blue sky over grass) and colours its sky:
in the coloration popup they raise the tolerance to 12 with its + button and
click the sky once, which takes the whole sky, as the command line's places
do. They take it away again with the Remove button and a plain click (no
Alt, which the window manager keeps), pick it once more with Replace, press
OK, and the preview paints the whole sky in the scheme."""
import os
import re

from driver.journey import file_dialog, main, near
from driver.photos import bluish, write_field_photo, sky_samples

POPUP = "Select The Coloration Area"
# In the popup, for a 640 x 480 picture (a 400 x 300 thumbnail from y = 93):
PLUS = (368, 406)  # the tolerance's + button
REPLACE, REMOVE = (18, 407), (158, 407)  # the Replace and Remove buttons
SKY = (210, 153)  # the sky in the thumbnail
FIRST_ROW = (60, 50)  # inside the first place's cell, where the sky shows
OK_BUTTON = (380, 20)
EMPTY_CELL = (128, 128, 128)




def journey(j):
    photo = os.path.join(j.files, "field.jpg")
    write_field_photo(photo)
    window = j.start()
    window.activate()
    j.key("alt+f", "i", "o")  # File › Preview Image › Open…
    file_dialog(j, "Open File", photo)
    popup = j.window(POPUP)
    for i in range(3):  # 0, 4, 8, 12; the pointer moves a little between clicks
        popup.click(PLUS[0] + i % 2, PLUS[1])
    popup.click(*SKY)
    j.wait(lambda: not near(popup.pixel(*FIRST_ROW), EMPTY_CELL, 2), "the sky in the first place")
    popup.click(*REMOVE)
    popup.click(*SKY)
    j.wait(lambda: near(popup.pixel(*FIRST_ROW), EMPTY_CELL, 2), "Remove and a click to take the sky away")
    popup.click(*REPLACE)
    popup.click(*SKY)
    j.wait(lambda: not near(popup.pixel(*FIRST_ROW), EMPTY_CELL, 2), "the sky picked again")
    popup.click(*OK_BUTTON)
    j.no_window(POPUP)
    preview = j.window(re.compile(r"^Preview Files - field\.jpg$"))

    def sky_painted():
        samples = sky_samples(preview)
        if samples is None:
            return False
        return sum(bluish(p) for p in samples) <= len(samples) // 50

    j.wait(sky_painted, "the whole sky painted in the scheme")
    j.expect_alive()


main(journey)
