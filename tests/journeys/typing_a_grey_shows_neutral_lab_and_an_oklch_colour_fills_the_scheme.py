"""A person starts the program for the first time and types 808080 into the
harmony window's hex field: the scheme's first colour is that grey and the
Lab fields show L 54, a 0, b 0, as every other sRGB tool gives it (typing
those numbers over them changes none of their pixels). Then the person types
an OKLCH colour (lightness 70 %, chroma 0.1, hue 250) and the scheme bar shows
it; one far outside sRGB (a green of chroma 0.3) comes in with its chroma
lowered, as CSS maps it."""
from driver.journey import main

# The fields in the main window (the harmony tab, under the menu bar): the H
# field's corner, each field's offset from it and size.
ORIGIN = (224, 88)
OFFSETS = {"L": (77, 0), "a": (77, 21), "b": (77, 42), "#": (0, 134), "OL": (-24, 155), "OC": (15, 155),
           "OH": (62, 155)}
SIZES = {"#": (56, 14), "OL": (36, 14), "OC": (44, 14), "OH": (44, 14)}
SCHEME_FIRST = (40, 413)  # the first colour in the scheme bar


def rect(name):
    ox, oy = OFFSETS[name]
    w, h = SIZES.get(name, (32, 14))
    return ORIGIN[0] + ox, ORIGIN[1] + oy, w, h


def centre(name):
    x, y, w, h = rect(name)
    return x + w // 2, y + h // 2


def inside(window, name):
    x, y, w, h = rect(name)
    return window.shot().crop(x + 2, y + 2, w - 4, h - 4).data


def park(window):
    """The hex field takes the keyboard (clicked off its centre)."""
    x, y = centre("#")
    window.click(x + 20, y)


def type_into(j, window, name, text):
    window.click(*centre(name))
    j.key("ctrl+a")
    j.type(text)


def near(pixel, wanted, tolerance=1):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, wanted))


def journey(j):
    window = j.start()
    type_into(j, window, "#", "808080")
    j.wait(lambda: window.pixel(*SCHEME_FIRST) == (0x80, 0x80, 0x80), "the scheme's first colour to be the grey")
    park(window)
    shown = {name: inside(window, name) for name in ("L", "a", "b")}

    # Typing the numbers a designer expects over what is shown: the fields
    # look the same only if they showed exactly these.
    for name, text in (("L", "54"), ("a", "0"), ("b", "0")):
        type_into(j, window, name, text)
    park(window)
    j.wait(lambda: {name: inside(window, name) for name in shown} == shown,
           "the Lab fields to have shown 54, 0 and 0 for the grey")

    for name, text in (("OL", "70"), ("OC", "0.1"), ("OH", "250")):
        type_into(j, window, name, text)
    park(window)
    j.wait(lambda: near(window.pixel(*SCHEME_FIRST), (109, 163, 218)),
           "the scheme's first colour to be oklch(70% 0.1 250), that is 109 163 218")

    for name, text in (("OL", "65"), ("OC", "0.3"), ("OH", "145")):
        type_into(j, window, name, text)
    park(window)
    j.wait(lambda: near(window.pixel(*SCHEME_FIRST), (0, 177, 0)),
           "the scheme's first colour to be the green with its chroma lowered into sRGB, 0 177 0")
    j.expect_alive()


main(journey)
