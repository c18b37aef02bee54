"""A person finds the choice of analysis beside the By music mode's play
buttons, "Analysis: Classic / Notes", with Notes chosen in a new project, and
resting the pointer on it says what it does. They
play a tone rich in overtones, A3 (220 Hz) with its harmonics up to the sixth,
first with Classic, which gives the overtones colours of their own, then with
Notes: the flow's columns come in the colour of A3 alone, the overtones having
been taken for what they are, part of the one note. After File › New the
choice is Notes again."""
import math
import os
import struct
import wave

from driver.journey import answer_message, choose_from_menu, file_dialog, flow_colours, main, near

MUSIC_TAB = (136, 28)
# The music panel lies 34 px down the main window's client area; what follows
# is in the main window's client pixels.
CLASSIC = (69, 267)  # the two radio buttons of the analysis, left of the transport
NOTES = (127, 267)
OPEN = (271, 279)
STOP = (323, 278)
A3 = (0x82, 0x00, 0xCC)  # the colour of A3 (tintonia-cli analyse --analysis notes --scheme 1)


def write_tone(path, seconds):
    """16-bit stereo at 44.1 kHz: 220 Hz and its harmonics 2..6 at 1/m."""
    rate = 44100
    frames = bytearray()
    for i in range(rate * seconds):
        t = i / rate
        v = int(sum(math.sin(2 * math.pi * 220 * m * t + 0.5 * m) / m for m in range(1, 7)) * 5000)
        frames += struct.pack("<hh", v, v)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def dot(window, point):
    """The radio button's own picture, left of its label."""
    return window.shot().crop(point[0] - 6, point[1] - 6, 12, 12).data


def play(j, window):
    window.click(*OPEN)
    # The open button's menu: a sound file first, then the live inputs.
    choose_from_menu(j, 0)
    file_dialog(j, "Open Sound File", "a3.wav")
    j.wait(lambda: j.windows("^Open Sound File$") == [], "the file dialog to close")


def journey(j):
    write_tone(os.path.join(j.files, "a3.wav"), 8)
    window = j.start()
    window.activate()
    window.click(*MUSIC_TAB)
    on, off = dot(window, NOTES), dot(window, CLASSIC)
    assert on != off, "one of the two analyses is shown chosen"
    # Resting on a choice shows what it does, below it.
    below = lambda: window.shot().crop(NOTES[0], NOTES[1] + 12, 150, 50).data
    plain = below()
    window.move_to(NOTES[0] - 2, NOTES[1])
    window.move_to(*NOTES)
    j.wait(lambda: below() != plain, "the Notes choice's tooltip")

    window.click(*CLASSIC)
    j.wait(lambda: dot(window, CLASSIC) == on and dot(window, NOTES) == off, "Classic to show itself chosen")
    play(j, window)

    def columns_come(check):
        colours = flow_colours(window)
        return len(colours) >= 200 and check(colours)

    j.wait(lambda: columns_come(lambda colours: sum(not near(c, A3, 12) for c in colours) > 100),
           "Classic's columns to come, with colours besides A3's")
    window.click(*STOP)

    window.click(*NOTES)
    j.wait(lambda: dot(window, NOTES) == on and dot(window, CLASSIC) == off, "Notes to show itself chosen")
    play(j, window)
    j.wait(lambda: columns_come(lambda colours: all(near(c, A3, 12) for c in colours)),
           "the flow's columns to come, all in the colour of A3")
    window.click(*STOP)

    window.click(*CLASSIC)
    j.wait(lambda: dot(window, CLASSIC) == on, "Classic to show itself chosen")
    j.key("ctrl+n")
    answer_message(j, "Tintonia", "alt+n")  # do not save the changed project
    j.no_window("Tintonia")
    window.click(*MUSIC_TAB)
    j.wait(lambda: dot(window, NOTES) == on and dot(window, CLASSIC) == off, "a new project to start on Notes")
    j.expect_alive()


main(journey)
