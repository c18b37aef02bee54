"""A person opens pictures that claim far more than they hold (a 54-byte BMP
claiming 50000 x 50000 pixels, a PNG cut short inside its data) from the
preview's Open dialog. Each time Tintonia says it cannot read the file, does
not freeze or end, and the sample picture stays as it was."""
import os
import re
import struct

from driver.journey import main, file_dialog, answer_message, PREVIEW_TITLE

WALL = (140, 360)  # a point on the sample house's wall


def bmp_claiming(width, height):
    header = b"BM" + struct.pack("<IHHI", 54, 0, 0, 54)
    return header + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 0, 0, 0, 0)


def cut_png():
    ihdr = struct.pack(">II5B", 64, 64, 8, 2, 0, 0, 0)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + b"\0\0\0\0"
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", b"x" * 40))[:59]


def journey(j):
    window = j.start()
    preview = j.window(PREVIEW_TITLE)
    before = preview.pixel(*WALL)
    for name, data in (("huge.bmp", bmp_claiming(50000, 50000)), ("cut.png", cut_png())):
        path = os.path.join(j.files, name)
        with open(path, "wb") as f:
            f.write(data)
        window.activate()
        j.key("alt+f", "i", "o")  # File › Preview Image › Open…
        file_dialog(j, "Open File", path)
        answer_message(j, "Preview")  # it says it cannot read the file
        j.no_window("Preview")
        j.expect_alive()
        j.window(re.compile(r"^Preview Files - House\.bmp$"))
        assert preview.pixel(*WALL) == before, "the picture shown changed"


main(journey)
