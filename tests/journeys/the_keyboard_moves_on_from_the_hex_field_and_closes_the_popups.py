"""A person works from the keyboard. In the harmony window they type a colour
into the "#" field and press Tab: the keyboard moves on through the next
controls (the focus frame shows on each), so typing no longer goes into the
field. They open
the chord list and press Enter: the list takes the chosen chord and closes,
as OK does. They open a picture, and Escape closes "Select The Coloration
Area" without applying anything."""
import os
import subprocess

from driver.journey import file_dialog, main

HEX = (240, 229)  # the "#" field of the harmony window's colour fields
HEX_BOX = (226, 224, 28, 10)  # inside it: x, y, width, height
SCHEME_FIRST = (40, 413)  # the first colour in the scheme bar
CHORD_BUTTON = (28, 272)  # opens the chord list
POPUP = "Select The Coloration Area"


def journey(j):
    window = j.start()
    window.activate()
    window.click(*HEX)
    j.key("ctrl+a")
    j.type("123456")
    j.wait(lambda: window.pixel(*SCHEME_FIRST) == (0x12, 0x34, 0x56), "the typed colour in the scheme bar")

    def outside_the_field(shot):
        x, y, w, h = HEX_BOX
        return shot.crop(0, 0, shot.width, y).data + shot.crop(0, y + h, shot.width, shot.height - y - h).data

    shots = [outside_the_field(window.shot())]

    def settled():
        shots.append(outside_the_field(window.shot()))
        return shots[-1] == shots[-2]

    j.wait(settled, "the window to show the typed colour everywhere")
    # Tab moves on through the OKLCH fields that follow "#" to the piano's
    # button, the focus frame showing on each in turn.
    for step in range(4):
        before = outside_the_field(window.shot())
        j.key("Tab")
        j.wait(lambda: outside_the_field(window.shot()) != before, "Tab %d to show the focus on the next control" % (step + 1))
    # Keys now go to that button, not to the "#" field: erasing and typing
    # there leaves the colour as it is.
    j.key(*(["BackSpace"] * 6))
    j.type("654321")
    after = outside_the_field(window.shot())
    j.key("Tab")  # the keys before it have been handled once the focus moves on again
    j.wait(lambda: outside_the_field(window.shot()) != after, "Tab to move the focus on again")
    if window.pixel(*SCHEME_FIRST) != (0x12, 0x34, 0x56):
        raise AssertionError("typing after Tab still went into the # field: %s" % (window.pixel(*SCHEME_FIRST),))

    window.click(*CHORD_BUTTON)
    chords = j.window("Chord list")
    chords.activate()
    j.key("Return")
    j.no_window("Chord list")

    picture = os.path.join(j.files, "stripes.png")
    subprocess.run(["convert", "-size", "300x100", "xc:#3060c0", "-size", "300x100", "xc:#c06030", "-append",
                    picture], check=True, timeout=60)
    window.activate()
    j.key("alt+f", "i", "o")  # File › Preview Image › Open…
    file_dialog(j, "Open File", picture)
    popup = j.window(POPUP)
    popup.activate()
    j.key("Escape")
    j.no_window(POPUP)
    j.expect_alive()


main(journey)
