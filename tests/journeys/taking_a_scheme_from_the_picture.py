"""A person chooses Scheme From Picture in the preview's menu with the House
sample shown: the scheme bar in the main window takes the colours that sum up
the picture, one for each of the sample's places, and those places in the
preview are painted in them."""
import json
import os
import re
import subprocess

from driver.journey import main, near, SchemeBar

MENU_BUTTON = (442, 18)  # the preview's menu button
SKY = (60, 190)  # a point of the sample's sky in the preview
# In the scheme panel's layout, which starts below the main window's menu bar:


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def journey(j):
    window = j.start()
    preview = j.window(re.compile(r"^Preview Files - House\.bmp$"))
    scheme_bar = SchemeBar(window)
    top, bar = scheme_bar.offset, scheme_bar.colours

    # The command line takes the same colours from the same picture, as many
    # as the sample has places.
    sample = os.path.join(j.bin, "SetUp", "Preview_Samples", "House.bmp")
    with open(sample + ".places.json") as f:
        places = len(json.load(f)["places"])
    lines = subprocess.run([os.path.join(j.bin, "tintonia-cli"), "extract", sample, "--count", str(places)],
                           check=True, capture_output=True, text=True).stdout.split("\n")
    expected = [hex_rgb(line.split()[0]) for line in lines if line]
    assert len(expected) == places, lines
    assert not any(near(c, e) for c in bar() for e in expected[:2]), "the bar %s already shows %s" % (bar(), expected)

    def bar_row():
        shot = window.shot()
        y = SchemeBar.TOP + 18 + top
        return [shot.pixel(x, y) for x in range(12, 250)]

    preview.click(*MENU_BUTTON)
    j.key("h")  # Sc&heme From Picture
    j.wait(lambda: all(any(near(c, e, 3) for c in bar_row()) for e in expected),
           "the scheme bar to take the picture's colours %s" % (expected,))
    j.wait(lambda: any(near(preview.pixel(*SKY), e, 3) for e in expected),
           "the sample's sky to be painted in one of them")
    j.expect_alive()


main(journey)
