#!/usr/bin/env python3
"""tintonia-cli lights against real receivers, inside a network namespace this
script makes itself (nothing leaves the machine): the Open Lighting
Architecture daemon with its E1.31 and Art-Net inputs patched to universes,
whose channel values are read back through its HTTP interface; liblo's oscdump
for OSC; and a multicast listener of our own that watches the sACN stream's
sequence numbers, pace and end.

Usage: receivers.py BIN_DIR. Needs root (for the namespace), olad and
oscdump; without them it skips (exit 77), or fails when
TINTONIA_REQUIRE_ORACLES=1.
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave

from lightreceivers import (RECEIVER_IP, SacnWatcher, in_own_namespace, make_network, missing_receivers, patch,
                            start_olad, wait_dmx)

BIN = os.path.abspath(sys.argv[1])
CLI = os.path.join(BIN, "tintonia-cli")
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def outside():
    missing = missing_receivers()
    if missing:
        print("receivers: missing " + ", ".join(missing))
        sys.exit(1 if os.environ.get("TINTONIA_REQUIRE_ORACLES") == "1" else 77)
    in_own_namespace(__file__, BIN)


def lights(*args, seconds="2.5", env=None):
    return subprocess.Popen([CLI, "lights", *args, "--seconds", seconds], stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, **(env or {})))


def finish(process, what):
    _, err = process.communicate(timeout=30)
    check(process.returncode == 0, f"{what}: exit status 0 ({process.returncode}: {err.strip()})")


def a4_wave(path, seconds=3.0):
    rate = 44100
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / rate)))
                               for i in range(int(rate * seconds))))


def inside():
    folder = tempfile.mkdtemp(prefix="tna-lights-")
    olad = None
    try:
        make_network()
        olad = start_olad(folder)
        patch("E1.31", 0, 1)
        patch("E1.31", 1, 2)
        patch("ArtNet", 0, 3)

        # sACN to the receiver's address, three RGB fixtures from channel 1.
        p = lights("--to", f"sacn:{RECEIVER_IP}", "--scheme", "#ff8000,#0000ff,#20c040")
        want = [255, 128, 0, 0, 0, 255, 32, 192, 64]
        values = wait_dmx(1, lambda v: v[:9] == want)
        check(values[:9] == want, f"sACN unicast: universe 1 holds the scheme ({values[:10]})")
        finish(p, "sACN unicast")

        # sACN to the universe's multicast group, RGBW from channel 10; the stream
        # is watched from beside the receiver.
        watcher = SacnWatcher(2)
        p = lights("--to", "sacn::2", "--layout", "rgbw", "--start", "10", "--scheme", "#ffffff,#ff8040",
                   seconds="1.5")
        want = [0, 0, 0, 255, 191, 64, 0, 64]
        values = wait_dmx(2, lambda v: len(v) >= 17 and v[9:17] == want)
        check(values[9:17] == want, f"sACN multicast: universe 2 holds the RGBW fixtures ({values[9:17]})")
        finish(p, "sACN multicast")
        time.sleep(0.3)
        watcher.done = True
        packets = watcher.packets
        check(len(packets) >= 4, f"sACN multicast: the stream was seen ({len(packets)} packets)")
        if packets:
            sequences = [data[111] for _, data in packets]
            check(all((b - a) % 256 == 1 for a, b in zip(sequences, sequences[1:])),
                  f"sACN: sequence numbers step by one ({sequences})")
            options = [data[112] for _, data in packets]
            check(options[-3:] == [0x40] * 3 and options.count(0x40) == 3,
                  f"sACN: three stream-terminated packets end the stream ({options})")
            times = [t for t, _ in packets]
            gaps = [b - a for a, b in zip(times, times[1:])]
            check(max(gaps) <= 1.0, f"sACN: an unchanged scheme goes again within a second (gaps {gaps})")
            span = times[-1] - times[0]
            check(len(packets) <= span * 44 + 2, f"sACN: at most 44 packets a second ({len(packets)} in {span:.2f} s)")

        # Art-Net port-address 3, dimmer and RGB.
        p = lights("--to", f"artnet:{RECEIVER_IP}:3", "--layout", "drgb", "--scheme", "#102030,#405060")
        want = [255, 16, 32, 48, 255, 64, 80, 96]
        values = wait_dmx(3, lambda v: v[:8] == want)
        check(values[:8] == want, f"Art-Net: universe 3 holds the dimmer+RGB fixtures ({values[:8]})")
        finish(p, "Art-Net")

        # A sound file's analysis at real-time pace: one voice sounding, the
        # first fixture lit at its level, the others dark.
        sound = os.path.join(folder, "a4.wav")
        a4_wave(sound)
        p = lights("--to", f"sacn:{RECEIVER_IP}:1", "--layout", "drgb", "--fixtures", "3", "--from", sound,
                   seconds="2")
        values = wait_dmx(1, lambda v: v[0] > 0 and sum(v[1:4]) > 0 and v[4] == 0 and v[8] == 0)
        check(values[0] > 0 and sum(values[1:4]) > 0 and values[4] == 0 and values[8] == 0,
              f"sACN from a sound: the one voice lights the first fixture, the others stay dark ({values[:12]})")
        finish(p, "sACN from a sound")

        # OSC to liblo's oscdump: the scheme, then a sound's voices.
        dump = subprocess.Popen(["oscdump", "-L", "9000"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True)
        time.sleep(0.5)
        p = lights("--to", f"osc:{RECEIVER_IP}:9000", "--scheme", "#ff8000,#0000ff", seconds="1.2")
        finish(p, "OSC scheme")
        p = lights("--to", f"osc:{RECEIVER_IP}:9000", "--fixtures", "2", "--from", sound, seconds="1")
        finish(p, "OSC voices")
        # The live input, fed by SDL's disk driver at the pace of time.
        raw = os.path.join(folder, "c5.raw")
        with open(raw, "wb") as f:
            f.write(b"".join(struct.pack("<hh", v, v) for v in
                             (int(12000 * math.sin(2 * math.pi * 523.25 * i / 44100)) for i in range(44100 * 3))))
        p = lights("--to", f"osc:{RECEIVER_IP}:9000", "--fixtures", "1", "--listen", seconds="1.5",
                   env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILEIN": raw})
        finish(p, "OSC from the live input")
        time.sleep(0.3)
        dump.terminate()
        out = dump.communicate(timeout=10)[0]
        lines = [line.split(None, 1)[1] for line in out.splitlines() if " " in line]
        check("/tintonia/scheme i 2" in lines, "OSC: the scheme's count")
        check("/tintonia/colour/1 fff 1.000000 0.501961 0.000000" in lines, "OSC: the first colour")
        check("/tintonia/colour/2 fff 0.000000 0.000000 1.000000" in lines, "OSC: the second colour")
        voices = [line for line in lines if line.startswith("/tintonia/voice/1 ffffs ")]
        check(any(line.endswith('"A4"') or line.endswith(" A4") for line in voices),
              f"OSC: the voice is named A4 ({voices[-1:] if voices else out[-300:]})")
        check(any(line.startswith("/tintonia/voice/2 ffffs 0.000000 0.000000 0.000000 0.000000") for line in lines),
              "OSC: the second fixture is dark")
        check(any(line.startswith("/tintonia/voice/1 ffffs ") and line.endswith('"C5"') for line in lines),
              "OSC: the live input's voice is named C5")
    finally:
        if olad:
            olad.terminate()
            try:
                olad.wait(timeout=10)
            except subprocess.TimeoutExpired:
                olad.kill()
        if failures and os.path.exists(os.path.join(folder, "olad.log")):
            print(open(os.path.join(folder, "olad.log")).read()[-2000:])
        shutil.rmtree(folder, ignore_errors=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    if "--inside" in sys.argv:
        inside()
    else:
        outside()
