"""A person opens a song in the By music mode with the panel's open button.
It starts at once: the flow visualiser gains columns and the clock counts the
seconds at the pace of the music, past the first second and on. The button
beside open now offers to pause; pressing it pauses (it offers to play
again) and the clock stands still, pressing it again plays on and the clock
moves again. The same for a
MIDI song, whose clock runs at real time."""
import math
import os
import struct
import time
import wave

from driver.journey import choose_from_menu, file_dialog, flow_width, main

MUSIC_TAB = (136, 28)
# The music panel lies 34 px down the main window's client area (menu bar and
# mode tabs); what follows is in the main window's client pixels.
OPEN = (271, 279)
PLAY = (297, 278)   # the centre of the play button's glyph
STOP = (323, 278)
CLOCK = (174, 277, 83, 15)  # the time label


def write_chord(path, seconds):
    """16-bit stereo at 44.1 kHz: C, E and G together."""
    rate = 44100
    frames = bytearray()
    for i in range(rate * seconds):
        t = i / rate
        v = int(sum(math.sin(2 * math.pi * f * t) for f in (261.63, 329.63, 392.0)) / 3 * 12000)
        frames += struct.pack("<hh", v, v)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def write_tune(path):
    """A format-0 Standard MIDI File: thirty-six quarter notes at 120 bpm, 18 s."""
    division = 480
    events = bytes([0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20])  # 500000 us per quarter
    events += bytes([0x00, 0xC0, 0x00])
    for note in (60, 64, 67, 72, 67, 64, 60, 64, 67, 72, 67, 64) * 3:
        events += bytes([0x00, 0x90, note, 100])
        events += bytes([0x83, 0x60, 0x80, note, 0])  # 480 ticks later
    events += bytes([0x00, 0xFF, 0x2F, 0x00])
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, division))
        f.write(b"MTrk" + struct.pack(">I", len(events)) + events)


def crop(window, area):
    x, y, w, h = area
    return window.shot().crop(x, y, w, h)


def clock_changes(j, window, count, what):
    """Waits until the clock has changed `count` times; returns when each change was seen."""
    seen = [crop(window, CLOCK).data]
    times = []

    def changed():
        now = crop(window, CLOCK).data
        if now != seen[-1]:
            seen.append(now)
            times.append(time.monotonic())
        return len(times) >= count

    j.wait(changed, what)
    return times


def clock_holds_still(j, window, seconds):
    """Fails when the clock changes within `seconds` after it was first seen
    unchanged for half a second."""
    last = [crop(window, CLOCK).data, time.monotonic()]

    def settled():
        now = crop(window, CLOCK).data
        if now != last[0]:
            last[:] = [now, time.monotonic()]
        return time.monotonic() - last[1] >= 0.5

    j.wait(settled, "the clock to stop after pausing")
    held = crop(window, CLOCK).data
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if crop(window, CLOCK).data != held:
            raise AssertionError("the clock moved on while the song was paused")


def button_face_is_pause(window):
    """The pause face has a gap between its two bars where the play face has ink."""
    x, y = PLAY
    centre = window.pixel(x, y)
    side = window.pixel(x - 8, y)  # the face beside the glyph
    return all(abs(a - b) <= 24 for a, b in zip(centre, side))


def open_song(j, window, name):
    window.click(*OPEN)
    # The open button's menu: a sound file first, then the live inputs.
    choose_from_menu(j, 0)
    file_dialog(j, "Open Sound File", name)


def journey(j):
    window = j.start()
    window.activate()
    window.click(*MUSIC_TAB)

    # Long enough that the song still plays when the last check comes, however
    # slowly a loaded machine reads the screen.
    write_chord(os.path.join(j.files, "chord.wav"), 20)
    open_song(j, window, "chord.wav")
    widths = [flow_width(window)]

    def flow_grows():
        now = flow_width(window)
        if now > widths[-1]:
            widths.append(now)
        elif now < widths[-1]:
            # The first look can fall on the closing file dialog; count from here.
            widths[:] = [now]
        return len(widths) >= 3

    j.wait(flow_grows, "the flow to gain columns twice")
    times = clock_changes(j, window, 3, "the clock to reach its third second")
    # Two whole seconds of music lie between the first change and the third.
    if not 1.4 <= times[2] - times[0] <= 3.2:
        raise AssertionError("the clock ran %.1f s for two seconds of the song" % (times[2] - times[0]))

    j.wait(lambda: button_face_is_pause(window), "the play button to offer to pause")
    window.click(*PLAY)
    j.wait(lambda: not button_face_is_pause(window), "the play button to offer to play after pausing")
    # Paused, the clock stands: it shows the same time over more than a second
    # of the song (the first look may still catch the last tick before the pause).
    clock_holds_still(j, window, 2.5)
    window.click(*PLAY)
    j.wait(lambda: button_face_is_pause(window), "the play button to offer to pause again")
    clock_changes(j, window, 1, "the clock to move on after playing on")

    window.click(*STOP)
    j.wait(lambda: not button_face_is_pause(window), "the play button to offer to play after stopping")
    write_tune(os.path.join(j.files, "tune.mid"))
    open_song(j, window, "tune.mid")
    j.wait(lambda: button_face_is_pause(window), "the MIDI song to start")
    times = clock_changes(j, window, 3, "the MIDI clock to reach its third second")
    if not 1.4 <= times[2] - times[0] <= 3.2:
        raise AssertionError("the MIDI clock ran %.1f s for two seconds of the song" % (times[2] - times[0]))
    j.expect_alive()


main(journey)
