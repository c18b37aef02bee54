"""A person has a sound source that came as a plug-in of its own, in a folder
named by TINTONIA_PLUGIN_PATH (the tests' tone source: a ".tone" file holds a
frequency and plays as a sine of it). In the By music mode they open such a
file with the panel's open button like any sound file: it plays, and the flow
visualiser's columns come in the colour a WAVE file of the same tone gives."""
import math
import os
import struct
import wave

from journey import main, file_dialog, flow_colours, near

MUSIC_TAB = (136, 28)
# The music panel lies 34 px down the main window's client area; what follows
# is in the main window's client pixels.
OPEN = (271, 279)
STOP = (323, 278)


def write_wave(path, seconds):
    """16-bit mono at 44.1 kHz: a 440 Hz sine, as the tone source plays it."""
    rate = 44100
    frames = b"".join(struct.pack("<h", int(16000 * math.sin(2 * math.pi * 440 * i / rate)))
                      for i in range(rate * seconds))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def play(j, window, name):
    window.click(*OPEN)
    # The sources offered: a sound file first, then the live inputs.
    j.window("Sound source").click(40, 8)
    file_dialog(j, "Open Sound File", name)


def journey(j):
    j.env["TINTONIA_PLUGIN_PATH"] = os.path.join(j.bin, "tonetest")
    window = j.start()
    window.activate()
    window.click(*MUSIC_TAB)

    # The tone file first, on a flow still empty: its columns are its own.
    with open(os.path.join(j.files, "a4.tone"), "w") as f:
        f.write("440\n")
    play(j, window, "a4.tone")
    seen = []

    def columns_of_one_colour():
        colours = flow_colours(window)
        if len(colours) >= 200 and all(near(c, colours[0], 12) for c in colours):
            seen.append(colours[0])
            return True
        return False

    j.wait(columns_of_one_colour, "the tone file's columns to come, all in one colour")
    window.click(*STOP)

    # A WAVE file of the same tone, through the program's own source, gives that colour.
    write_wave(os.path.join(j.files, "a4.wav"), 3)
    play(j, window, "a4.wav")
    j.wait(lambda: len(flow_colours(window)) >= 400, "the WAVE file's columns to come")

    def columns_as_the_tone():
        return all(near(c, seen[0], 12) for c in flow_colours(window))

    j.wait(columns_as_the_tone, "the WAVE file's columns to come in the tone file's colour %s" % (seen[0],))
    j.expect_alive()


main(journey)
