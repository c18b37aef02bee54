"""A person plays a sound in the By music mode, first a file of a source that
came as a plug-in, then the live input, and starts a new project (File › New,
not saving the changed one). The program goes on answering: the By music tab
shows its panel again and the live input can be chosen again. File › Exit then
ends the program, although that plug-in never finishes unloading (as a sound
library may not, when it waits for a thread of its own), and a later start's
SIGTERM ends the program while the live input is chosen.

The tests' tone source stands in for the plug-in that misbehaves when it is
unloaded; SDL's disk driver stands in for the microphone."""
import os
import signal

from driver.journey import main, answer_message, choose_from_menu, file_dialog, FLOW

MUSIC_TAB = (136, 28)
HARMONY_TAB = (50, 28)
# In the main window's client pixels (the music panel lies 34 px down).
OPEN = (271, 279)


def flow_area(window):
    """The flow's place, less its right edge, where the harmony window has the
    "H" field whose caret blinks."""
    x, y, w, h = FLOW
    return window.shot().crop(x, y, 190, h).data


def choose_live_input(j, window):
    window.click(*OPEN)
    choose_from_menu(j, 1)  # the open button's menu: "Live input (default input)"


def ended(j, process, what):
    def gone():
        # A question on the way out is answered as a person in a hurry does.
        for box in j.windows("^Tintonia$"):
            if box.is_dialog():
                box.activate()
                j.key("alt+n")
        return process.poll() is not None

    j.wait(gone, what)


def journey(j):
    raw = os.path.join(j.files, "microphone.raw")
    with open(raw, "wb") as f:
        f.write(bytes(4 * 44100 * 20))
    with open(os.path.join(j.files, "a4.tone"), "w") as f:
        f.write("440\n")
    j.env.update(TINTONIA_PLUGIN_PATH=os.path.join(j.bin, "tonetest"), TONESOURCE_HANG_AT_UNLOAD="1",
                 SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILEIN=raw)

    window = j.start()
    window.activate()
    window.click(*MUSIC_TAB)
    window.click(*OPEN)
    choose_from_menu(j, 0)  # "Sound file..."
    file_dialog(j, "Open Sound File", "a4.tone")
    j.wait(lambda: j.windows("^Open Sound File$") == [], "the file dialog to close")
    choose_live_input(j, window)

    j.key("ctrl+n")
    answer_message(j, "Tintonia", "alt+n")  # do not save the changed project
    j.no_window("Tintonia")
    # The harmony window as New leaves it, once painted whole (the question
    # may still be leaving the screen).
    settled = j.steady(lambda: flow_area(window), 0.5)
    j.wait(settled, "the harmony window to settle after File › New")
    harmony = settled.value
    window.click(*MUSIC_TAB)
    j.wait(lambda: flow_area(window) != harmony, "the By music panel to show after File › New")
    window.click(*HARMONY_TAB)
    j.wait(lambda: flow_area(window) == harmony, "the harmony window to show again")
    window.click(*MUSIC_TAB)
    choose_live_input(j, window)
    j.expect_alive()

    window.activate()
    j.key("alt+f", "x")  # File › Exit
    ended(j, j.app, "the program to end after File › Exit")

    window = j.start()
    window.activate()
    window.click(*MUSIC_TAB)
    choose_live_input(j, window)
    j.app.send_signal(signal.SIGTERM)
    ended(j, j.app, "the program to end on SIGTERM")


main(journey)
