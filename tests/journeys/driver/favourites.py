"""Favourites files and the favourites window, for the journeys that use them."""
import os
import struct

MENU_BUTTON = (70, 12)  # the favourites window's menu button
LIST_TOP = 25  # the rows start below the buttons
ROW_HEIGHT = 36
ROW_FACE = (190, 190, 190)  # a row that is not chosen
ROW_CHOSEN = (30, 60, 150)  # the accent
FIELD_FACE = (250, 250, 250)


def write_fsp(path, schemes):
    """schemes: [(name, [(r, g, b), ...]), ...] as a favourites file."""
    data = struct.pack("<i", len(schemes))
    for name, colours in schemes:
        data += name.encode().ljust(128, b"\0")[:128]
        data += struct.pack("<i", len(colours))
        for r, g, b in colours:
            data += struct.pack("<I", r | g << 8 | b << 16)
    with open(path, "wb") as f:
        f.write(data)


def open_seasons(j):
    """Starts the program with a favourites file of SEASONS, as a double
    click on the file does; returns the favourites window, active, and the
    file's path."""
    fsp = os.path.join(j.files, "seasons.fsp")
    write_fsp(fsp, SEASONS)
    j.start(fsp)
    fav = j.window("seasons.fsp")
    fav.activate()
    return fav, fsp


def read_fsp(path):
    """The names and colours of a favourites file."""
    data = open(path, "rb").read()
    (n,) = struct.unpack_from("<i", data, 0)
    at, out = 4, []
    for _ in range(n):
        name = data[at:at + 128].split(b"\0")[0].decode()
        (count,) = struct.unpack_from("<i", data, at + 128)
        colours = [struct.unpack_from("<I", data, at + 132 + 4 * k)[0] for k in range(count)]
        out.append((name, [(c & 255, c >> 8 & 255, c >> 16 & 255) for c in colours]))
        at += 132 + 4 * count
    return out


def row_point(row, x=100):
    """A point on a row's colour cells, in the favourites window's client
    area (near the row's top, as the window starts only a few rows high)."""
    return x, LIST_TOP + row * ROW_HEIGHT + 12


def row_face(window, row):
    """The colour of a row's background at its left edge."""
    return window.pixel(4, LIST_TOP + row * ROW_HEIGHT + 3)


def name_field_shown(window, row):
    """The in-place name field (a light face) lies over the row's name."""
    return window.pixel(200, LIST_TOP + row * ROW_HEIGHT + 27) == FIELD_FACE


def choose(j, window, downs):
    """Opens the window's menu and takes the entry `downs` steps down (the
    menu passes over entries that are off)."""
    window.activate()
    window.click(*MENU_BUTTON)
    j.key(*(["Down"] * downs), "Return")


SEASONS = [("Spring", [(255, 0, 0), (0, 255, 0)]), ("Summer", [(0, 0, 255), (128, 128, 128), (255, 0, 0)]),
           ("Autumn", [(0, 255, 0), (0, 0, 255)])]
