"""A person switches the By music mode's analysis to "Notes" with its check
box and plays a tone rich in overtones: A3 (220 Hz) with its harmonics up to
the sixth. The flow visualiser's columns come in the colour of A3 alone, the
overtones having been taken for what they are, part of the one note."""
import math
import os
import struct
import wave

from journey import choose_from_menu, file_dialog, flow_colours, main, near

MUSIC_TAB = (136, 28)
# The music panel lies 34 px down the main window's client area; what follows
# is in the main window's client pixels.
NOTES = (261, 198)  # the Notes check box, below Stripes
OPEN = (271, 279)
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


def journey(j):
    window = j.start()
    window.activate()
    window.click(*MUSIC_TAB)
    before = window.shot().crop(NOTES[0] - 6, NOTES[1] - 6, 12, 12).data
    window.click(*NOTES)
    j.wait(lambda: window.shot().crop(NOTES[0] - 6, NOTES[1] - 6, 12, 12).data != before,
           "the Notes box to show itself checked")

    write_tone(os.path.join(j.files, "a3.wav"), 8)
    window.click(*OPEN)
    # The open button's menu: a sound file first, then the live inputs.
    choose_from_menu(j, 0)
    file_dialog(j, "Open Sound File", "a3.wav")

    def columns_in_a3():
        colours = flow_colours(window)
        return len(colours) >= 200 and all(near(c, A3, 12) for c in colours)

    j.wait(columns_in_a3, "the flow's columns to come, all in the colour of A3")
    j.expect_alive()


main(journey)
