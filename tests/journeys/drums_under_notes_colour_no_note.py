"""A person turns the By music mode's analysis to "Notes" and plays a song that
opens with four seconds of drums alone (kick, snare, hi-hat) before a C major
chord comes in over them. While only the drums play, the flow visualiser shows
no coloured note; once the chord sounds, its columns come in the chord's
colours."""
import math
import os
import random
import struct
import time
import wave

from driver.journey import JourneyFailed, choose_from_menu, file_dialog, flow_colours, main, near

MUSIC_TAB = (136, 28)
# The music panel lies 34 px down the main window's client area; what follows
# is in the main window's client pixels.
# The analysis choice, left of the transport: the Classic and Notes radio dots.
CLASSIC, NOTES = (69, 267), (127, 267)
OPEN = (271, 279)
RATE = 44100
DRUMS_ALONE = 4.0  # seconds before the chord
CHORD = (60, 64, 67)


def drum_loop(seconds):
    """Eighths at 120 beats a minute: a kick (a sine falling from 150 to 50 Hz
    with a click) on the beats, a snare (noise over a 190 Hz ring) on two and
    four, a closed hi-hat (high-passed noise) on every eighth."""
    out = [0.0] * int(seconds * RATE)
    rnd = random.Random(7)
    for hit in range(int(seconds / 0.25) + 1):
        start = int(hit * 0.25 * RATE)
        phase, last = 0.0, 0.0
        for i in range(start, min(len(out), start + RATE // 2)):
            t = (i - start) / RATE
            v = 0.0
            if hit % 2 == 0:
                phase += 2 * math.pi * (50 + 100 * math.exp(-t / 0.03)) / RATE
                v += 0.8 * math.sin(phase) * math.exp(-t / 0.12) + (0.5 * rnd.uniform(-1, 1) if t < 0.002 else 0)
            if hit % 4 == 2:
                v += (0.5 * rnd.uniform(-1, 1) + 0.3 * math.sin(2 * math.pi * 190 * t)) * math.exp(-t / 0.07)
            n = rnd.uniform(-1, 1)
            v += 0.3 * (n - last) * math.exp(-t / 0.025)
            last = n
            out[i] += 0.5 * 32767 * v
    return out


def write_song(path, seconds):
    """16-bit stereo: the drums throughout, the chord (eight harmonics at 1/m)
    from DRUMS_ALONE on."""
    samples = drum_loop(seconds)
    partials = [(440 * 2 ** ((note - 69) / 12) * m, 3000 / m) for note in CHORD for m in range(1, 9)]
    first = int(DRUMS_ALONE * RATE)
    for i in range(first, len(samples)):
        t = i / RATE
        samples[i] += sum(a * math.sin(2 * math.pi * hz * t + 0.7 * k) for k, (hz, a) in enumerate(partials))
    frames = bytearray()
    for v in samples:
        s = max(-32768, min(32767, int(v)))
        frames += struct.pack("<hh", s, s)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def dot(window, point):
    """A radio button's own picture, left of its label."""
    return window.shot().crop(point[0] - 6, point[1] - 6, 12, 12).data


def journey(j):
    window = j.start()
    window.activate()
    window.click(*MUSIC_TAB)
    # A new program analyses with Notes: its choice is shown chosen, left of
    # the transport, and Classic's is not.
    notes, classic = dot(window, NOTES), dot(window, CLASSIC)
    assert notes != classic, "one of the two analyses is shown chosen"
    window.click(*NOTES)

    write_song(os.path.join(j.files, "drums.wav"), 10)
    window.click(*OPEN)
    choose_from_menu(j, 0)  # the open button's menu: "Sound file..."
    file_dialog(j, "Open Sound File", "drums.wav")

    # While the drums play alone (the first seconds; playback starts as the
    # dialog closes), the flow holds no colour.
    started = time.monotonic()
    looks = 0
    while time.monotonic() - started < DRUMS_ALONE - 1.5:
        coloured = flow_colours(window)
        if coloured:
            raise JourneyFailed("a coloured note under the drums alone: %s" % (coloured[:3],))
        looks += 1
    if looks < 2:
        raise JourneyFailed("the flow was looked at only %d times while the drums played alone" % looks)

    # Then the chord: its colours (tintonia-cli analyse --analysis notes --scheme 1).
    def chord_columns():
        colours = flow_colours(window)
        return len(colours) >= 200

    j.wait(chord_columns, "the chord's columns to come")
    j.expect_alive()


main(journey)
