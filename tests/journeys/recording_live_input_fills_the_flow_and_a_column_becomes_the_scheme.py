"""A person plays into the sound input in the By music mode: the open button
offers "Live input" among the sources, and choosing it records nothing yet;
Play starts the recording, the level bar shows the signal arriving and the
flow visualiser gains columns as the sound comes in; a click on a column makes
its colours the scheme. SDL's disk audio driver stands in for the microphone:
it hands over a raw 16-bit stereo recording of a chord at the pace of time."""
import math
import os
import struct

from driver.journey import FLOW, SchemeBar, choose_from_menu, flow_width, main, near

MUSIC_TAB = (136, 28)
# In the main window's client pixels (the music panel lies 34 px down).
OPEN = (271, 279)
PLAY = (297, 278)
METER = (22, 218)          # a point well inside the level bar


def write_raw_chord(path, seconds):
    """C, E and G together as raw 16-bit stereo samples at 44.1 kHz."""
    rate = 44100
    frames = bytearray()
    for i in range(rate * seconds):
        t = i / rate
        v = int(sum(math.sin(2 * math.pi * f * t) for f in (261.63, 329.63, 392.0)) / 3 * 12000)
        frames += struct.pack("<hh", v, v)
    with open(path, "wb") as f:
        f.write(bytes(frames))


def journey(j):
    raw = os.path.join(j.files, "microphone.raw")
    write_raw_chord(raw, 30)
    j.env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILEIN=raw)
    window = j.start()
    window.activate()
    scheme_bar = SchemeBar(window)
    before = scheme_bar.colours()
    window.click(*MUSIC_TAB)

    window.click(*OPEN)
    choose_from_menu(j, 1)  # the open button's menu: "Live input (default input)"
    before_play = flow_width(window)
    window.click(*PLAY)

    widths = [before_play]

    def flow_grows():
        now = flow_width(window)
        if now > widths[-1]:
            widths.append(now)
        return len(widths) >= 4

    j.wait(flow_grows, "the flow to gain columns from the live input")
    meter_empty = (236, 236, 236)
    j.wait(lambda: not near(window.pixel(*METER), meter_empty, 4), "the level bar to show the signal")

    x, y, w, h = FLOW
    window.click(x + widths[-1] - 3, y + h - 6)
    j.wait(lambda: scheme_bar.colours() != before, "the scheme bar to take the column's colours")
    j.expect_alive()


main(journey)
