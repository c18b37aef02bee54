"""A person turns the harmony chord to a blue and a violet and chooses Deutan
at 100 %: a mark under the bar joins the two colours. The "Fix..." button
beside the severity list opens a short list of the nearest variants in which
every pair stays apart; a click on the first row makes it the scheme, the
bar's colours change and the mark goes."""
import re

from journey import main, near, JourneyFailed

SKY = (60, 190)  # a point of the sample's sky in the preview
BAR_TOP = 375  # the scheme bar's top edge in the panel's layout
BAR_BOTTOM = 411
BETWEEN = 162  # where the two boxes of a two-colour scheme meet
VISION_X = 290  # inside the colour-vision list's box
FIX = (185, 418)  # the "Fix..." button, left of the severity list
LIST = (166, 425)  # the list's top left corner: below the button
FIRST_ROW = (LIST[0] + 14, LIST[1] + 14)  # the first colour box of its first row
H_FIELD = (240, 95)  # the harmony window's H field
HEX_FIELD = (260, 229)  # the hex field, off its centre: it takes the keyboard


def journey(j):
    window = j.start()
    preview = j.window(re.compile(r"^Preview Files - House\.bmp$"))
    shot = window.shot()
    reds = [y for y in range(shot.height) if near(shot.pixel(20, y), (255, 0, 0))]
    if not reds:
        raise JourneyFailed("no red box in the scheme bar")
    top = reds[0] - BAR_TOP
    mark = (BETWEEN, BAR_BOTTOM - 5 + top)
    first_box = (20, BAR_TOP + 18 + top)

    window.click(*HEX_FIELD)
    window.click(*H_FIELD)
    j.key("ctrl+a")
    j.type("180")
    window.click(*HEX_FIELD)
    j.wait(lambda: window.pixel(*first_box)[2] > 200, "the first box to turn blue")
    j.wait(lambda: not near(preview.pixel(*SKY), (255, 0, 0), 3), "the picture to take the new scheme")
    sky = preview.pixel(*SKY)
    for name in ("Protan", "Deutan"):
        window.click(VISION_X, BAR_BOTTOM + 6 + top)
        j.key("Down")
        j.wait(lambda: not near(preview.pixel(*SKY), sky, 3), "the preview's sky to change for %s" % name)
        sky = preview.pixel(*SKY)
    j.wait(lambda: near(window.pixel(*mark), (0, 0, 0), 3), "a mark joining the two boxes on the bar")
    before = window.pixel(*first_box)

    row = (FIRST_ROW[0], FIRST_ROW[1] + top)
    under = window.pixel(*row)
    window.click(FIX[0], FIX[1] + top)
    # The first row's first box shows the variant's first colour, a blue.
    j.wait(lambda: window.pixel(*row) != under and window.pixel(*row)[2] > 200, "the list of variants to open")
    window.click(*row)
    j.wait(lambda: not near(window.pixel(*mark), (0, 0, 0), 3), "the mark under the bar to go")
    j.wait(lambda: window.pixel(*first_box) != before, "the bar's first colour to change")
    j.expect_alive()


main(journey)
