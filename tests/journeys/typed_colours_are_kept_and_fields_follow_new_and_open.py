"""A person types colours into the harmony chord window's fields: the hex
value 123456 becomes the scheme's first colour exactly (18, 52, 86). After
File › New every field shows the new first colour again (red), and after
opening a saved project every field shows that project's first colour, not
what was typed last."""
import os

from driver.journey import main, answer_message, file_dialog

# The fields in the main window (the harmony tab, under the menu bar): the H
# field's corner and each field's offset from it.
ORIGIN = (224, 88)
OFFSETS = {"H": (0, 0), "S": (0, 21), "V": (0, 42), "L": (77, 0), "a": (77, 21), "b": (77, 42), "R": (0, 67),
           "G": (0, 88), "B": (0, 109), "C": (77, 67), "M": (77, 88), "Y": (77, 109), "K": (77, 130), "#": (0, 134)}
SIZE = (32, 14)
SCHEME_FIRST = (40, 413)  # the first colour in the scheme bar


def centre(name):
    ox, oy = OFFSETS[name]
    return ORIGIN[0] + ox + SIZE[0] // 2, ORIGIN[1] + oy + SIZE[1] // 2


def fields(window):
    """What every field but the hex one (which holds the keyboard) shows."""
    shot = window.shot()
    return {name: shot.crop(ORIGIN[0] + ox + 2, ORIGIN[1] + oy + 2, SIZE[0] - 4, SIZE[1] - 4).data
            for name, (ox, oy) in OFFSETS.items() if name != "#"}


def differing(window, reference):
    now = fields(window)
    return sorted(name for name in reference if now[name] != reference[name])


def park(window):
    """The hex field takes the keyboard (clicked off its centre, where typing
    into it clicks)."""
    x, y = centre("#")
    window.click(x + 20, y)


def type_into(j, window, name, text):
    window.click(*centre(name))
    j.key("ctrl+a")
    j.type(text)
    park(window)


def journey(j):
    window = j.start()
    park(window)
    red = fields(window)

    type_into(j, window, "H", "270")
    j.wait(lambda: differing(window, red), "the fields to show the typed hue")
    j.key("ctrl+n")
    answer_message(j, "Tintonia", "alt+n")  # do not save the changed project
    j.wait(lambda: not differing(window, red), "every field to show red after File › New")

    type_into(j, window, "#", "123456")
    j.wait(lambda: window.pixel(*SCHEME_FIRST) == (0x12, 0x34, 0x56),
           "the scheme's first colour to be exactly 12 34 56 (it is %s)" % (window.pixel(*SCHEME_FIRST),))

    project = os.path.join(j.files, "blue.tna")
    j.key("alt+f", "a")  # File › Save As
    file_dialog(j, "Save TNA File", project)
    j.wait_file(project)
    park(window)
    saved = fields(window)

    type_into(j, window, "R", "200")
    j.wait(lambda: differing(window, saved), "the fields to show the typed red")
    j.key("ctrl+o")
    answer_message(j, "Tintonia", "alt+n")
    file_dialog(j, "Open TNA File", project)
    j.wait(lambda: window.pixel(*SCHEME_FIRST) == (0x12, 0x34, 0x56), "the project's first colour, exactly")
    park(window)
    j.wait(lambda: not differing(window, saved), "every field to show the project's colour")
    j.expect_alive()


main(journey)
