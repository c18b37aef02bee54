"""A person opens a photo (a noisy blue sky over grass), picks its sky in the
coloration popup with a tolerance, so the preview paints the sky in the
scheme, then takes the bucket and clicks the sky. The preview asks whether
to replace the scheme's colour there; they answer Yes, and the whole sky
takes the paint colour, not a few pixels under the pointer."""
import os
import re

from driver.journey import answer_message, file_dialog, main, near
from driver.photos import write_field_photo, sky_samples

POPUP = "Select The Coloration Area"
# In the popup, for a 640 x 480 picture (a 400 x 300 thumbnail from y = 93):
PLUS = (368, 406)  # the tolerance's + button
SKY = (210, 153)  # the sky in the thumbnail
FIRST_ROW = (60, 50)  # inside the first place's cell
OK_BUTTON = (380, 20)
EMPTY_CELL = (128, 128, 128)
FILL_TOOL = (94, 18)  # the bucket in the preview's tool row
PAINT = (255, 0, 0)  # the paint colour the preview starts with



def journey(j):
    photo = os.path.join(j.files, "field.jpg")
    write_field_photo(photo)
    window = j.start()
    window.activate()
    j.key("alt+f", "i", "o")  # File › Preview Image › Open…
    file_dialog(j, "Open File", photo)
    popup = j.window(POPUP)
    for i in range(5):  # a tolerance of 16 or more takes the whole sky and nothing of the grass
        popup.click(PLUS[0] + i % 2, PLUS[1])
    popup.click(*SKY)
    j.wait(lambda: not near(popup.pixel(*FIRST_ROW), EMPTY_CELL, 2), "the sky in the first place")
    popup.click(*OK_BUTTON)
    j.no_window(POPUP)
    preview = j.window(re.compile(r"^Preview Files - field\.jpg$"))

    scheme = []

    def sky_in_one_colour():
        samples = sky_samples(preview)
        if not samples or any(not near(p, samples[0], 2) for p in samples):
            return False
        scheme[:] = [samples[0]]
        return True

    j.wait(sky_in_one_colour, "the sky painted in one scheme colour")
    assert not near(scheme[0], PAINT, 30), "the scheme's colour is the paint colour: %s" % (scheme[0],)

    preview.click(*FILL_TOOL)
    shot = preview.shot()
    cx = shot.width // 2
    sky = [y for y in range(shot.height) if near(shot.pixel(cx, y), scheme[0], 2)]
    preview.click(cx, (sky[0] + sky[-1]) // 2)
    answer_message(j, "Preview", "alt+y")

    def sky_painted():
        samples = sky_samples(preview)
        return samples is not None and all(near(p, PAINT, 4) for p in samples)

    j.wait(sky_painted, "the whole sky in the paint colour")
    j.expect_alive()


main(journey)
