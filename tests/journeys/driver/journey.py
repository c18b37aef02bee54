"""Drives the real Tintonia as a person does.

A journey starts its own virtual X display with a window manager, its own copy
of the program folder (the program keeps its settings beside itself) and its
own home, starts the program, and then only clicks, types and looks: real
input events through XTest (xdotool), real dialogs, pixels read back from the
screen. Nothing in the program knows it is being driven.

    from driver.journey import Journey
    with Journey() as j:
        main = j.start()                     # the main window, once it is shown
        main.click(120, 240)
        j.key("ctrl+z")
        j.wait(lambda: main.pixel(10, 10) == (255, 0, 0), "the bar turns red")

Every wait has a deadline and polls a condition; a journey never sleeps a
fixed time. On failure the screen is kept as failure.png in the journey's
folder (JOURNEY_OUT, else a folder under the build tree) and the message says
what was waited for.

JOURNEY_WATCH=1 with DISPLAY set runs on that display instead of a private
one (to watch a journey on your desktop); the window manager already running
there is used.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SCREEN = (1280, 900)
DEFAULT_TIMEOUT = float(os.environ.get("JOURNEY_TIMEOUT", "20"))
# The main window: "Tintonia [Untitled.tna]", the project's name in brackets.
MAIN_TITLE = re.compile(r"^Tintonia \[.*\]$")
# The preview: "Preview" while empty, "Preview Files - NAME" with a picture.
PREVIEW_TITLE = re.compile(r"^Preview( Files - .*)?$")


class JourneyFailed(AssertionError):
    pass


def _run(args, env=None, check=True, timeout=30, input=None):
    out = subprocess.run(args, env=env, capture_output=True, timeout=timeout, input=input)
    if check and out.returncode != 0:
        raise JourneyFailed("%s failed (%d): %s" % (" ".join(args), out.returncode, out.stderr.decode(errors="replace").strip()))
    return out.stdout.decode(errors="replace")


class Window:
    """A top-level window on the screen, addressed by its X id. Coordinates
    given to its methods are inside its client area (without the frame the
    window manager draws)."""

    def __init__(self, journey, wid):
        self.j = journey
        self.id = wid

    def geometry(self):
        """(x, y, width, height) of the client area on the screen."""
        text = self.j.x(["xwininfo", "-id", str(self.id)])
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", text).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))

    def title(self):
        return self.j.x(["xdotool", "getwindowname", str(self.id)]).strip()

    def is_dialog(self):
        """A dialog or message box (what the program shows modally)."""
        text = self.j.x(["xprop", "-id", str(self.id), "_NET_WM_WINDOW_TYPE"], check=False)
        return "_NET_WM_WINDOW_TYPE_DIALOG" in text

    def exists(self):
        return self.j.x(["xwininfo", "-id", str(self.id)], check=False) != ""

    def visible(self):
        text = self.j.x(["xwininfo", "-id", str(self.id)], check=False)
        return "IsViewable" in text

    def to_screen(self, x, y):
        gx, gy, _, _ = self.geometry()
        return gx + x, gy + y

    def activate(self):
        self.j.x(["xdotool", "windowactivate", "--sync", str(self.id)], check=False)

    def click(self, x, y, button=1, double=False, modifiers=None):
        sx, sy = self.to_screen(x, y)
        self.j.click_at(sx, sy, button=button, double=double, modifiers=modifiers)

    def drag(self, x0, y0, x1, y1, button=1):
        a = self.to_screen(x0, y0)
        b = self.to_screen(x1, y1)
        self.j.drag_at(a, b, button=button)

    def move_to(self, x, y):
        self.j.move_at(*self.to_screen(x, y))

    def pixel(self, x, y):
        sx, sy = self.to_screen(x, y)
        return self.j.screen().pixel(sx, sy)

    def shot(self):
        """The window's client area as an Image."""
        gx, gy, w, h = self.geometry()
        return self.j.screen().crop(gx, gy, w, h)


class Image:
    """Pixels read back from the screen, RGB, row by row."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise JourneyFailed("pixel %d,%d is outside the %dx%d picture" % (x, y, self.width, self.height))
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, w, h):
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + w), min(self.height, y + h)
        rows = [self.data[3 * (r * self.width + x0):3 * (r * self.width + x1)] for r in range(y0, y1)]
        return Image(x1 - x0, y1 - y0, b"".join(rows))

    def colours(self):
        """The set of distinct colours."""
        return {tuple(self.data[i:i + 3]) for i in range(0, len(self.data), 3)}

    def count(self, colour, tolerance=0):
        n = 0
        for i in range(0, len(self.data), 3):
            if all(abs(self.data[i + k] - colour[k]) <= tolerance for k in range(3)):
                n += 1
        return n


def read_text(j, image):
    """The words a person reads in `image` (a crop of the screen), by optical
    character recognition (tesseract) on a copy scaled four times."""
    raw = os.path.join(j.out, "ocr.ppm")
    big = os.path.join(j.out, "ocr.png")
    with open(raw, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (image.width, image.height) + bytes(image.data))
    _run(["convert", raw, "-colorspace", "Gray", "-filter", "Lanczos", "-resize", "400%", big])
    out = _run(["tesseract", big, "-", "--psm", "7"], env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    return " ".join(out.split())


def near(a, b, tolerance=8):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


# The music panel's flow visualiser: x, y, width, height in the main window's
# client pixels (the panel lies 34 px down the client area).
FLOW = (10, 44, 238, 160)


def flow_width(window):
    """How far from the left the flow's bottom row is coloured: the columns."""
    x, y, w, h = FLOW
    background = window.pixel(x + 2, y + 2)
    row = window.shot().crop(x, y + h - 4, w, 1)
    filled = [i for i in range(w) if row.pixel(i, 0) != background]
    return max(filled) + 1 if filled else 0


def flow_colours(window):
    """The colour of every coloured pixel of the flow's lower half, where the
    columns stand."""
    x, y, w, h = FLOW
    shot = window.shot().crop(x, y + h // 2, w, h // 2 - 2)
    background = window.pixel(x + 2, y + 2)
    pixels = (tuple(shot.data[i:i + 3]) for i in range(0, len(shot.data), 3))
    return [c for c in pixels if not near(c, background, 4)]


class SchemeBar:
    """The main window's scheme bar with two colours, as the program starts
    (a chord on C: its first box is red). `offset` is how far the panel's
    layout lies from its place, for the other controls of the panel."""

    TOP = 375  # the bar's top edge
    BOXES = (86, 206)  # the middles of its two boxes

    def __init__(self, window):
        self.window = window
        shot = window.shot()
        reds = [y for y in range(shot.height) if near(shot.pixel(20, y), (255, 0, 0))]
        if not reds:
            raise JourneyFailed("no red box in the scheme bar")
        self.offset = reds[0] - self.TOP

    def colours(self):
        return [self.window.pixel(x, self.TOP + 18 + self.offset) for x in self.BOXES]


class Journey:
    def __init__(self, name=None, screen=SCREEN, scale=None):
        """`screen` is the virtual display's size in device pixels; `scale`
        (QT_SCALE_FACTOR) makes the program see a screen `scale` times smaller,
        as on a high-density panel at 200 %."""
        self.name = name or os.path.splitext(os.path.basename(sys.argv[0]))[0]
        self.screen_size = screen
        self.scale = scale
        self.bin = os.environ.get("JOURNEY_BIN") or os.path.join(os.path.dirname(__file__), "..", "..", "..", "build", "bin")
        self.bin = os.path.abspath(self.bin)
        out = os.environ.get("JOURNEY_OUT") or os.path.join(os.path.dirname(self.bin), "journeys")
        self.out = os.path.join(os.path.abspath(out), self.name)
        self.processes = []
        self.app = None
        self.display = None
        self.env = None

    # --- setting up -------------------------------------------------------

    def __enter__(self):
        shutil.rmtree(self.out, ignore_errors=True)
        os.makedirs(self.out)
        self.home = os.path.join(self.out, "home")
        self.files = os.path.join(self.out, "files")  # the person's own files
        for d in (self.home, self.files):
            os.makedirs(d)
        # The runtime folder holds the program's socket, whose path must stay
        # within the 108 bytes a local socket's name may have, wherever the
        # build tree lies: a short private folder of its own.
        self.runtime = tempfile.mkdtemp(prefix="tj-")
        self.program = self._copy_program()
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "XDG_", "TINTONIA_"))}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   TINTONIA_AUDIO="null", SDL_AUDIODRIVER="dummy", QT_QPA_PLATFORM="xcb", LANG="C.UTF-8",
                   NO_AT_BRIDGE="1")
        if self.scale:
            env["QT_SCALE_FACTOR"] = str(self.scale)
        if os.environ.get("JOURNEY_WATCH") and os.environ.get("DISPLAY"):
            self.display = os.environ["DISPLAY"]
            env["DISPLAY"] = self.display
            self.env = env
        else:
            self.env = env
            self._start_display()
        return self

    def __exit__(self, kind, value, tb):
        if kind is not None:
            try:
                path = os.path.join(self.out, "failure.png")
                self.save_screen(path)
                sys.stderr.write("journey %s: screen kept in %s\n" % (self.name, path))
            except Exception:
                pass
        for p in reversed(self.processes):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)
        return False

    def _copy_program(self):
        """A private program folder: the executable and libraries linked (the
        program finds its folder from its own path), SetUp copied, since the
        program writes its settings there."""
        folder = os.path.join(self.out, "program")
        os.makedirs(folder)
        for entry in os.listdir(self.bin):
            src = os.path.join(self.bin, entry)
            dst = os.path.join(folder, entry)
            if entry == "SetUp":
                # As a first start finds it: a run of the program in the build
                # tree may have left its first-start marker there.
                shutil.copytree(src, dst, ignore=shutil.ignore_patterns("PreviewSample.shown"))
            elif os.path.isfile(src) and (entry == "Tintonia" or entry.endswith(".so") or ".so." in entry):
                try:
                    os.link(src, dst)
                except OSError:
                    shutil.copy2(src, dst)
        return os.path.join(folder, "Tintonia")

    def _start_display(self):
        read, write = os.pipe()
        w, h = self.screen_size
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (w, h), "-nolisten", "tcp",
                                 "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                raise JourneyFailed("the virtual display did not start")
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(wm)
        self.wait(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
                  "the window manager is running")

    # --- the program ------------------------------------------------------

    def start(self, *args, wait_for=MAIN_TITLE):
        """Starts the program and returns its main window once it is shown."""
        log = open(os.path.join(self.out, "program.log"), "ab")
        self.app = subprocess.Popen([self.program, *args], env=self.env, stdout=log, stderr=log, cwd=self.files)
        self.processes.append(self.app)
        return self.window(wait_for) if wait_for else None

    def run_program(self, *args, timeout=None):
        """Runs the program again (a second start, as from a file manager) and
        returns its process, which may still be running."""
        log = open(os.path.join(self.out, "program-%d.log" % len(self.processes)), "ab")
        p = subprocess.Popen([self.program, *args], env=self.env, stdout=log, stderr=log, cwd=self.files)
        self.processes.append(p)
        return p

    def alive(self):
        return self.app is not None and self.app.poll() is None

    def expect_alive(self):
        if not self.alive():
            raise JourneyFailed("the program ended (exit %s); see %s" % (self.app.returncode, os.path.join(self.out, "program.log")))

    # --- finding windows --------------------------------------------------

    def x(self, args, check=True):
        try:
            return _run(args, env=self.env, check=check)
        except subprocess.TimeoutExpired:
            if check:
                raise JourneyFailed("%s did not answer" % args[0])
            return ""

    def windows(self, title=None):
        """Visible top-level windows (of any program) whose title matches the
        regular expression."""
        args = ["xdotool", "search", "--onlyvisible"]
        args += ["--name", title] if title else ["--name", "."]
        out = self.x(args, check=False)
        return [Window(self, int(w)) for w in out.split()]

    def window(self, title, timeout=DEFAULT_TIMEOUT, dialog=None):
        """Waits for a visible window whose title is exactly `title` (or matches
        it, when it is a compiled regular expression) and returns it. With
        `dialog` True only dialogs and message boxes count, with False only
        other windows."""
        pattern = title.pattern if hasattr(title, "pattern") else "^" + re.escape(title) + "$"
        found = []

        def seen():
            self.expect_alive() if self.app else None
            found[:] = [w for w in self.windows(pattern) if dialog is None or w.is_dialog() == dialog]
            return bool(found)

        self.wait(seen, "a window titled %r" % (title if isinstance(title, str) else title.pattern), timeout)
        return found[-1]

    def dialog(self, title, timeout=DEFAULT_TIMEOUT):
        """Waits for a dialog or message box titled `title`."""
        return self.window(title, timeout, dialog=True)

    def no_window(self, title, timeout=DEFAULT_TIMEOUT):
        pattern = "^" + re.escape(title) + "$"
        self.wait(lambda: not self.windows(pattern), "the window %r to close" % title, timeout)

    def focused(self):
        out = self.x(["xdotool", "getwindowfocus", "-f"], check=False).strip()
        return Window(self, int(out)) if out else None

    # --- input --------------------------------------------------------------

    def pointer(self):
        out = self.x(["xdotool", "getmouselocation", "--shell"], check=False)
        pos = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(pos.get("X", -1)), int(pos.get("Y", -1))

    def move_at(self, sx, sy):
        """Moves the pointer and waits until it is there. (xdotool's --sync
        waits for a motion that never comes when the pointer is there already.)"""
        if self.pointer() != (sx, sy):
            self.x(["xdotool", "mousemove", "--sync", str(sx), str(sy)])

    def click_at(self, sx, sy, button=1, double=False, modifiers=None):
        self.move_at(sx, sy)
        args = ["xdotool"]
        if modifiers:
            args += ["keydown", modifiers]
        args += ["click"] + (["--repeat", "2", "--delay", "80"] if double else []) + [str(button)]
        if modifiers:
            args += ["keyup", modifiers]
        self.x(args)

    def drag_at(self, a, b, button=1):
        steps = 8
        self.move_at(*a)
        args = ["xdotool", "mousedown", str(button)]
        for i in range(1, steps + 1):
            args += ["mousemove", str(a[0] + (b[0] - a[0]) * i // steps), str(a[1] + (b[1] - a[1]) * i // steps)]
        args += ["mouseup", str(button)]
        self.x(args)

    def program_focused(self):
        """True when the window manager's active window is one of the program's
        and has the keyboard focus, so a key goes where a person's would."""
        active = self.x(["xdotool", "getactivewindow"], check=False).strip()
        if not active:
            return False
        pid = self.x(["xdotool", "getwindowpid", active], check=False).strip()
        ours = {str(p.pid) for p in self.processes if p is not self.app or self.app.poll() is None}
        if pid not in ours:
            return False
        focus = self.x(["xdotool", "getwindowfocus"], check=False).strip()
        return focus == active

    def _await_focus(self):
        # A key sent before the program's window has the focus goes nowhere
        # (on a busy machine the window may be shown well before it takes it).
        # (A program that ends meanwhile has nothing left to send keys to.)
        if self.app is not None:
            self.wait(lambda: self.app.poll() is not None or self.program_focused(),
                      "a window of the program to have the keyboard focus")

    def key(self, *keys):
        """Presses keys in the focused window: "ctrl+z", "Return", "Escape"."""
        self._await_focus()
        self.x(["xdotool", "key", "--delay", "30", *keys])

    def type(self, text):
        self._await_focus()
        self.x(["xdotool", "type", "--delay", "15", text])

    # --- looking --------------------------------------------------------------

    def screen(self):
        w, h = self.screen_size
        data = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "rgb:-"],
                              capture_output=True, env=self.env, timeout=30).stdout
        if len(data) != 3 * w * h:
            raise JourneyFailed("the screen could not be read (%d bytes)" % len(data))
        return Image(w, h, data)

    def save_screen(self, path):
        _run(["import", "-display", self.display, "-window", "root", path], env=self.env)

    def wait(self, condition, what, timeout=DEFAULT_TIMEOUT):
        """Polls `condition` until it is true; fails naming `what` at the deadline."""
        deadline = time.monotonic() + timeout
        delay = 0.02
        last = None
        while True:
            try:
                if condition():
                    return
                last = None
            except JourneyFailed as e:
                last = e
                if "program ended" in str(e):
                    raise
            if time.monotonic() > deadline:
                raise JourneyFailed("waited %g s for %s%s" % (timeout, what, " (%s)" % last if last else ""))
            time.sleep(delay)
            delay = min(delay * 1.5, 0.25)

    def steady(self, look, seconds):
        """A condition for wait(): true once `look()` has given the same value
        for `seconds` (a window painted whole, a readout at rest); the value is
        kept in the condition's `value`."""
        state = {"value": None, "since": None}

        def condition():
            now = look()
            if state["since"] is None or now != state["value"]:
                state.update(value=now, since=time.monotonic())
            condition.value = state["value"]
            return time.monotonic() - state["since"] >= seconds

        condition.value = None
        return condition

    def wait_file(self, path, what=None, timeout=DEFAULT_TIMEOUT):
        self.wait(lambda: os.path.isfile(path) and os.path.getsize(path) > 0, what or "the file %s" % path, timeout)


# --- the real dialogs -------------------------------------------------------

def file_dialog(j, title, path, filter_prefix=None, timeout=DEFAULT_TIMEOUT):
    """Answers the program's open or save dialog titled `title` as a person
    does: optionally picks the file type whose name starts with
    `filter_prefix`, types the path into the name field and presses Enter."""
    dialog = j.dialog(title, timeout)
    dialog.activate()
    if filter_prefix:
        choose_file_type(j, dialog, filter_prefix)
    # The name field has the focus when the dialog opens; select what it holds.
    name_field(j, dialog)
    j.key("ctrl+a")
    j.type(path)
    j.key("Return")
    return dialog


def name_field(j, dialog):
    """Clicks into the file name field (the first row of the bottom group)."""
    x, y, w, h = dialog.geometry()
    dialog.click(w // 2, h - 58)


def choose_file_type(j, dialog, prefix):
    """Opens the "Files of type" list and types the start of the entry's name."""
    x, y, w, h = dialog.geometry()
    before = set(j.x(["xdotool", "search", "--onlyvisible", "--name", ""], check=False).split())
    dialog.click(w // 2, h - 22)
    # The list opens as a window of its own (a popup without a title).
    j.wait(lambda: set(j.x(["xdotool", "search", "--onlyvisible", "--name", ""], check=False).split()) - before,
           "the file type list to open")
    j.type(prefix)
    j.key("Return")


def menus(j):
    """The drop-down and context menus (and tips) on the screen: the windows
    the window manager leaves alone (override-redirect), shown."""
    out = []
    tree = j.x(["xwininfo", "-root", "-children"], check=False)
    for wid in re.findall(r"^\s+(0x[0-9a-f]+)", tree, re.M):
        info = j.x(["xwininfo", "-id", wid], check=False)
        if "IsViewable" in info and re.search(r"Override Redirect State:\s+yes", info):
            out.append(Window(j, int(wid, 16)))
    return out


def choose_from_menu(j, row, timeout=DEFAULT_TIMEOUT):
    """Waits for a drop-down menu and chooses its entry `row` (0 the first,
    counting the entries that can be chosen) from the keyboard."""
    j.wait(lambda: menus(j), "a menu", timeout)
    j.key(*(["Down"] * (row + 1)), "Return")


def answer_message(j, title, key="Return", timeout=DEFAULT_TIMEOUT):
    """Waits for a message box titled `title` and answers it with a key
    (Return for the default button, Escape to cancel, or a mnemonic such as
    alt+y / alt+n)."""
    box = j.dialog(title, timeout)
    box.activate()
    j.key(key)
    return box


def main(body, **options):
    """Runs one journey: body(journey). Exit 0 when it passes. The options
    go to Journey (screen, scale)."""
    try:
        with Journey(**options) as j:
            body(j)
    except Exception as e:
        traceback.print_exc()
        print("journey failed: %s" % e)
        sys.exit(1)
    print("journey passed")
