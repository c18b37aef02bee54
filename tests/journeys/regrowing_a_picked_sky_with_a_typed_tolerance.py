"""A person opens a photo (a noisy blue sky over grass) and picks its sky
for the first place with a small tolerance (one click on +: 4), which takes
only part of it. They choose the third place, think better of it, type 12
into the tolerance field and click the sky again: the click goes to the
sky's own place and regrows it, with no "already selected" message. After
OK the preview paints the whole sky in one colour."""
import os
import re

from driver.journey import file_dialog, main, near
from driver.photos import write_field_photo, sky_samples

POPUP = "Select The Coloration Area"
# In the popup, for a 640 x 480 picture (a 400 x 300 thumbnail from y = 93):
PLUS = (368, 406)  # the tolerance's + button
FIELD = (341, 406)  # the tolerance's value, between - and +
SKY = (210, 153)  # the sky in the thumbnail
THIRD_PLACE = (150, 62)  # the third cell of the place list
OK_BUTTON = (380, 20)



def journey(j):
    photo = os.path.join(j.files, "field.jpg")
    write_field_photo(photo)
    window = j.start()
    window.activate()
    j.key("alt+f", "i", "o")  # File › Preview Image › Open…
    file_dialog(j, "Open File", photo)
    popup = j.window(POPUP)
    popup.click(*PLUS)
    popup.click(*SKY)
    popup.click(*THIRD_PLACE)
    popup.click(*FIELD)
    j.key("ctrl+a")
    j.type("12")
    popup.click(*SKY)
    popup.click(*OK_BUTTON)
    j.no_window(POPUP)
    preview = j.window(re.compile(r"^Preview Files - field\.jpg$"))

    def sky_in_one_colour():
        samples = sky_samples(preview)
        if samples is None:
            return False
        return all(near(p, samples[0], 2) for p in samples)

    j.wait(sky_in_one_colour, "the whole sky painted in one scheme colour")
    if j.windows("^Preview$") and any(w.is_dialog() for w in j.windows("^Preview$")):
        raise AssertionError("a message box stands over the preview")
    j.expect_alive()


main(journey)
