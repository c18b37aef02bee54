"""A person with a lighting desk on the network opens Window › Lights…, leaves
the target empty (the sACN universe's multicast group), turns the lights on
and closes the dialog; the menu bar now says what goes out. Then the person
picks Minor3rd in the chord list: the desk (the Open Lighting Architecture
daemon, in a network namespace of the journey's own) holds the chord's two
colours on its first six channels. Turning the lights off ends the stream:
the last three sACN packets carry the stream-terminated option."""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lights"))
from lightreceivers import (SacnWatcher, in_own_namespace, make_network, missing_receivers, patch,  # noqa: E402
                            start_olad, dmx)
from driver.journey import main, _run, SchemeBar  # noqa: E402

CHORD_BUTTON = (28, 272)  # in the main window, harmony tab
MINOR_THIRD = (157, 73)  # in the chord list
LIST_OK = (294, 33)
TURN_ON_OFF = (172, 183)  # in the Lights dialog
CLOSE = (298, 183)
MENU_RIGHT = (200, 0, 146, 14)  # the menu bar's right end, where the status line goes


def clipboard(j):
    return j.x(["xclip", "-o", "-selection", "clipboard"], check=False)


def scheme_colours(j, window):
    """The scheme's colours as the scheme bar copies them (Ctrl+C on a box)."""
    bar = SchemeBar(window)
    window.activate()
    window.click(SchemeBar.BOXES[0], SchemeBar.TOP + 18 + bar.offset)
    j.key("ctrl+c")
    j.wait(lambda: clipboard(j).startswith("#"), "the scheme bar's colours on the clipboard")
    return [tuple(int(line[i:i + 2], 16) for i in (1, 3, 5)) for line in clipboard(j).split()]


def open_lights(j, window):
    window.activate()
    j.key("alt+w", "l")
    return j.dialog("Lights")


def journey(j):
    folder = tempfile.mkdtemp(prefix="tna-lights-journey-")
    olad = None
    try:
        make_network()
        olad = start_olad(folder)
        patch("E1.31", 0, 1)
        watcher = SacnWatcher(1)

        window = j.start()
        menu_before = window.shot().crop(*MENU_RIGHT).data
        dialog = open_lights(j, window)
        dialog.click(*TURN_ON_OFF)
        j.wait(lambda: len(watcher.packets) > 0, "sACN packets on universe 1's group")
        gx, gy, w, h = dialog.geometry()
        _run(["import", "-display", j.display, "-window", "root", "-crop", "%dx%d+%d+%d" % (w + 2, h + 26, gx - 1, gy - 25),
              os.path.join(j.out, "lights-dialog.png")], env=j.env)
        dialog.click(*CLOSE)
        j.no_window("Lights")
        j.wait(lambda: window.shot().crop(*MENU_RIGHT).data != menu_before, "the menu bar to say what goes out")

        window.click(*CHORD_BUTTON)
        chords = j.window("Chord list")
        chords.click(*MINOR_THIRD)
        chords.click(*LIST_OK)
        j.no_window("Chord list")
        colours = scheme_colours(j, window)
        if len(colours) != 2:
            raise AssertionError("the scheme bar copied %r" % colours)
        want = [c for colour in colours for c in colour]
        j.wait(lambda: dmx(1)[:6] == want, "the desk to hold the chord's colours %r (it holds %r)" % (want, dmx(1)[:6]))

        dialog = open_lights(j, window)
        before = len(watcher.packets)
        dialog.click(*TURN_ON_OFF)
        j.wait(lambda: len(watcher.packets) >= before + 3 and
               [p[112] for _, p in watcher.packets[-3:]] == [0x40] * 3, "three stream-terminated packets")
        dialog.click(*CLOSE)
        j.no_window("Lights")
        count = len(watcher.packets)
        j.wait(lambda: window.shot().crop(*MENU_RIGHT).data == menu_before, "the status line to go")
        if len(watcher.packets) != count:
            raise AssertionError("packets went on after the stream ended")
        watcher.done = True
        j.expect_alive()
    finally:
        if olad:
            olad.terminate()
            try:
                olad.wait(timeout=10)
            except subprocess.TimeoutExpired:
                olad.kill()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    if "--inside" in sys.argv:
        sys.argv.remove("--inside")
        main(journey)
    else:
        missing = missing_receivers()
        if missing:
            print("journey needs " + ", ".join(missing))
            sys.exit(1 if os.environ.get("TINTONIA_REQUIRE_ORACLES") == "1" else 0)
        in_own_namespace(__file__)
