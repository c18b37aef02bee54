"""A person turns on automatic contrast under the scheme bar and presses its
+ button: the sample picture in the preview takes the colours the bar now
shows at once, without choosing another chord."""
import re

from driver.journey import main, near, SchemeBar

SKY = (60, 190)  # a point of the sample's sky in the preview
# In the scheme panel's layout, which starts below the main window's menu bar:
AUTO = (20, 311)  # the Auto check
PLUS = (110, 330)  # its + button


def journey(j):
    window = j.start()
    preview = j.window(re.compile(r"^Preview Files - House\.bmp$"))
    scheme_bar = SchemeBar(window)
    top, bar = scheme_bar.offset, scheme_bar.colours

    sky = preview.pixel(*SKY)
    assert any(near(sky, c, 3) for c in bar()), "the sky %s is not a colour of the bar %s" % (sky, bar())
    window.click(AUTO[0], AUTO[1] + top)
    window.click(PLUS[0], PLUS[1] + top)

    def follows():
        now, colours = preview.pixel(*SKY), bar()
        return not near(now, sky, 3) and any(near(now, c, 3) for c in colours)

    j.wait(follows, "the sky to take one of the bar's new colours")
    j.expect_alive()


main(journey)
