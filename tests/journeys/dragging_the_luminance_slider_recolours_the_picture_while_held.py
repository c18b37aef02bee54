"""A person drags the luminance slider under the scheme bar slowly to the
right and watches the sample picture in the preview: the picture takes new
colours at each step while the button is still held, not only when it is let
go. The scheme is a mid grey first, whose colours have room to spread."""
import re

from driver.journey import main, near, SchemeBar

# In the scheme panel's layout, which starts below the main window's menu bar:
THUMB = (135, 290)  # the luminance slider's thumb at its first step
STEP = 2  # pixels from one step of the slider to the next
HEX = (240, 229)  # the harmony window's "#" field
COLOUR = "808080"


def journey(j):
    window = j.start()
    preview = j.window(re.compile(r"^Preview Files - House\.bmp$"))
    bar = SchemeBar(window)
    top = bar.offset
    # A mid grey: a scheme whose colours sit in the middle of the luminance
    # levels, with room to spread both ways.
    window.activate()
    window.click(*HEX)
    j.key("ctrl+a")
    j.type(COLOUR)
    j.key("Return")
    j.wait(lambda: near(bar.colours()[0], (0x80, 0x80, 0x80), 2), "the typed grey in the scheme bar")
    x, y = window.to_screen(THUMB[0], THUMB[1] + top)
    j.move_at(x, y)
    j.x(["xdotool", "mousedown", "1"])
    def picture_area():
        """The picture, without the toolbar's scheme strip above it or the status line."""
        shot = preview.shot()
        return shot.crop(0, 60, shot.width, shot.height - 100).data

    picture = picture_area()
    for step in (1, 2, 3):
        j.move_at(x + step * STEP, y)

        def recoloured():
            return picture_area() != picture

        j.wait(recoloured, "the picture to change at step %d of the drag, the button held" % step)
        picture = picture_area()
    j.x(["xdotool", "mouseup", "1"])
    j.expect_alive()


main(journey)
