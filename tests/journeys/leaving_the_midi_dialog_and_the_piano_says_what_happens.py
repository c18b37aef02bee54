"""A person opens File › Preference › MIDI Device and leaves it with Escape,
then again with its Cancel button: the dialog closes each time. Then the
person presses one key on the piano and OK: a message says that a scheme
needs two keys at least, and the piano stays open for more."""
from driver.journey import main, answer_message

KEYBOARD_BUTTON = (321, 279)  # in the main window, harmony tab
CANCEL = (89, 49)  # in the MIDI Device dialog
PIANO_C = (14, 150)  # the lower C key, in the piano window
PIANO_OK = (291, 34)


def open_midi_dialog(j, window):
    window.activate()
    j.key("alt+f", "r", "i")  # File › Preference › MIDI Device
    return j.dialog("MIDI Device")


def journey(j):
    window = j.start()
    dialog = open_midi_dialog(j, window)
    dialog.activate()
    j.key("Escape")
    j.no_window("MIDI Device")

    dialog = open_midi_dialog(j, window)
    dialog.click(*CANCEL)
    j.no_window("MIDI Device")

    window.click(*KEYBOARD_BUTTON)
    piano = j.window("Piano")
    piano.click(*PIANO_C)
    piano.click(*PIANO_OK)
    answer_message(j, "Warning")
    j.no_window("Warning")
    j.window("Piano")
    j.expect_alive()


main(journey)
