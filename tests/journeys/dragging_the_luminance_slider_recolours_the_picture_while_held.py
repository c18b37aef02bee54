"""A person drags the luminance slider under the scheme bar slowly to the
right and watches the sample picture in the preview: the sky takes a new colour
at each step while the button is still held, not only when it is let go."""
import re

from journey import main, near, SchemeBar

SKY = (60, 190)  # a point of the sample's sky in the preview
# In the scheme panel's layout, which starts below the main window's menu bar:
THUMB = (135, 290)  # the luminance slider's thumb at its first step
STEP = 2  # pixels from one step of the slider to the next


def journey(j):
    window = j.start()
    preview = j.window(re.compile(r"^Preview Files - House\.bmp$"))
    top = SchemeBar(window).offset
    x, y = window.to_screen(THUMB[0], THUMB[1] + top)
    j.move_at(x, y)
    j.x(["xdotool", "mousedown", "1"])
    sky = preview.pixel(*SKY)
    for step in (1, 2, 3):
        j.move_at(x + step * STEP, y)

        def recoloured():
            return not near(preview.pixel(*SKY), sky, 3)

        j.wait(recoloured, "the sky to change at step %d of the drag, the button held" % step)
        sky = preview.pixel(*SKY)
    j.x(["xdotool", "mouseup", "1"])
    j.expect_alive()


main(journey)
