"""A person opens colour edit mode: the Lightness and Saturation fields show
all three digits of their numbers, and the hex value all six, at the normal
size and at twice the size."""
from driver.journey import Journey, main

TAB = (205, 26)  # "Colour edit" in the main window's mode tabs
# Fields in the main window (colour edit tab, under the menu bar): x, y, w, h,
# and what each shows for the first colour, red.
FIELDS = {"Lightness": ((64, 247, 32, 14), "128"), "Saturation": ((164, 247, 32, 14), "255"),
          "hex value": ((224, 240, 56, 14), "FF0000")}


def glyphs(shot, box, scale):
    """The characters a field shows, counted as runs of columns with text
    (dark pixels) inside its border."""
    x, y, w, h = (v * scale for v in box)
    field = shot.crop(x, y, w, h)
    inked = [any(max(field.pixel(c, r)) < 120 for r in range(2 * scale, field.height - 2 * scale))
             for c in range(2 * scale, field.width - 2 * scale)]
    return sum(1 for c in range(len(inked)) if inked[c] and (c == 0 or not inked[c - 1]))


def look(j, scale):
    window = j.start()
    window.click(TAB[0] * scale, TAB[1] * scale)
    counts = {}

    def whole():
        shot = window.shot()
        counts.update({name: glyphs(shot, box, scale) for name, (box, text) in FIELDS.items()})
        return all(counts[name] == len(text) for name, (box, text) in FIELDS.items())

    try:
        j.wait(whole, "every number to show whole at %dx" % scale)
    except AssertionError as e:
        raise AssertionError("%s: characters seen %s" % (e, counts))
    j.expect_alive()


def journey(j):
    look(j, 1)
    with Journey(name=j.name + "-2x", screen=(2560, 1800)) as big:
        big.env["QT_SCALE_FACTOR"] = "2"
        look(big, 2)


main(journey)
