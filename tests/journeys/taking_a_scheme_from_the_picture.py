"""A person chooses Scheme From Picture in the preview's menu with the House
sample shown: the scheme bar in the main window takes the colours that sum up
the picture (the sky's pale blue, the garden's olive as two colours), and the
sample's places in the preview are painted in them."""
import os
import re
import subprocess

from journey import main, near, SchemeBar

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

    # The command line takes the same two colours from the same picture.
    sample = os.path.join(j.bin, "SetUp", "Preview_Samples", "House.bmp")
    lines = subprocess.run([os.path.join(j.bin, "tintonia-cli"), "extract", sample, "--count", "2"],
                           check=True, capture_output=True, text=True).stdout.split("\n")
    expected = [hex_rgb(line.split()[0]) for line in lines if line]
    assert len(expected) == 2, lines
    assert not any(near(c, e) for c in bar() for e in expected), "the bar %s already shows %s" % (bar(), expected)

    preview.click(*MENU_BUTTON)
    j.key("h")  # Sc&heme From Picture
    j.wait(lambda: all(near(c, e, 3) for c, e in zip(bar(), expected)),
           "the scheme bar to take the picture's colours %s" % (expected,))
    j.wait(lambda: any(near(preview.pixel(*SKY), e, 3) for e in expected),
           "the sample's sky to be painted in one of them")
    j.expect_alive()


main(journey)
