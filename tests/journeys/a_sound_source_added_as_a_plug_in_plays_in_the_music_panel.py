"""A person has a sound source that came as a plug-in of its own, in a folder
named by TINTONIA_PLUGIN_PATH (the tests' tone source: a ".tone" file holds a
frequency and plays as a sine of it). In the By music mode they open such a
file with the panel's open button like any sound file: it plays, and the flow
visualiser's columns come in the colour a WAVE file of the same tone gives."""
import math
import os
import struct
import wave
from collections import Counter

from driver.journey import choose_from_menu, file_dialog, flow_colours, main, near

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
    # The open button's menu: a sound file first, then the live inputs.
    choose_from_menu(j, 0)
    file_dialog(j, "Open Sound File", name)


def journey(j):
    j.env["TINTONIA_PLUGIN_PATH"] = os.path.join(j.bin, "tonetest")
    window = j.start()
    window.activate()
    window.click(*MUSIC_TAB)

    # The tone file first, on a flow still empty: its columns are its own. A
    # column whose frame caught the start is dimmer, so the colour is the one most
    # of the columns' pixels have.
    with open(os.path.join(j.files, "a4.tone"), "w") as f:
        f.write("440\n")
    play(j, window, "a4.tone")
    seen = []

    def columns_mostly_of_one_colour():
        colours = flow_colours(window)
        if len(colours) < 300:
            return False
        top, count = Counter(colours).most_common(1)[0]
        # A look that fell on the closing file dialog takes the flow's own white for columns.
        if max(top) - min(top) < 64 or sum(near(c, top, 12) for c in colours) < 0.8 * len(colours):
            return False
        seen[:] = [top, len(colours)]
        return True

    j.wait(columns_mostly_of_one_colour, "the tone file's columns to come, mostly in one colour")
    window.click(*STOP)

    # A WAVE file of the same tone, twice as long, through the program's own
    # source: once its columns outnumber the tone's, they are of that colour.
    write_wave(os.path.join(j.files, "a4.wav"), 6)
    play(j, window, "a4.wav")
    tone, count = seen

    def columns_mostly_as_the_tone():
        return len(flow_colours(window)) >= count + 300 and columns_mostly_of_one_colour() and near(seen[0], tone, 12)

    j.wait(columns_mostly_as_the_tone, "the WAVE file's columns to come in the tone file's colour %s" % (tone,))
    j.expect_alive()


main(journey)
