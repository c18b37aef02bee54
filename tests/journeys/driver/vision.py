"""The colour-vision simulation, for the journeys that use it."""
import re

from .journey import near, SchemeBar

SKY = (60, 190)  # a point of the sample's sky in the preview
BAR_BOTTOM = 411
BETWEEN = 162  # where the two boxes of a two-colour scheme meet
VISION_X = 290  # inside the colour-vision list's box
H_FIELD = (240, 95)  # the harmony window's H field
HEX_FIELD = (260, 229)  # the hex field, off its centre: it takes the keyboard
MARK_COLOUR = (0, 0, 0)


def deutan_pair(j):
    """Starts the program, turns the harmony chord to a blue and a violet and
    chooses Deutan (at the 100 % the severity list starts with), checking
    that the preview's sky changes with each simulation and that a mark
    comes to join the two boxes on the bar. Returns the main window, the
    layout's offset and the mark's point."""
    window = j.start()
    preview = j.window(re.compile(r"^Preview Files - House\.bmp$"))
    top = SchemeBar(window).offset
    mark = (BETWEEN, BAR_BOTTOM - 5 + top)

    window.click(*HEX_FIELD)
    window.click(*H_FIELD)
    j.key("ctrl+a")
    j.type("180")
    window.click(*HEX_FIELD)
    j.wait(lambda: window.pixel(20, SchemeBar.TOP + 18 + top)[2] > 200, "the first box to turn blue")
    j.wait(lambda: not near(preview.pixel(*SKY), (255, 0, 0), 3), "the picture to take the new scheme")
    sky = preview.pixel(*SKY)
    assert not near(window.pixel(*mark), MARK_COLOUR, 3), "a pair is marked before any simulation"

    # The list's box lies below the bar. Each time it opens, Down takes the
    # next entry and closes it: Protan, then Deutan.
    for name in ("Protan", "Deutan"):
        window.click(VISION_X, BAR_BOTTOM + 6 + top)
        j.key("Down")
        j.wait(lambda: not near(preview.pixel(*SKY), sky, 3), "the preview's sky to change for %s" % name)
        sky = preview.pixel(*SKY)
    j.wait(lambda: near(window.pixel(*mark), MARK_COLOUR, 3), "a mark joining the two boxes on the bar")
    return window, top, mark
