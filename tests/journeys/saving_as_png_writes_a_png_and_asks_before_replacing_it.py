"""A person saves the coloured sample picture with Save As, choosing "PNG
Files" and typing a name without an extension: a PNG file of that name with
.png is written (not a bitmap). Saving to the same name again asks first,
naming the .png file; No leaves the file alone, Yes replaces it."""
import os
import re

from driver.journey import main, file_dialog, answer_message, PREVIEW_TITLE

MENU_BUTTON = (442, 18)  # the preview's menu button


def journey(j):
    j.start()
    preview = j.window(re.compile(r"^Preview Files - .+$"))  # the first start shows a sample
    target = os.path.join(j.files, "clip-out")
    written = target + ".png"

    def save_as():
        preview.activate()
        preview.click(*MENU_BUTTON)
        j.key("a")  # Save &As
        file_dialog(j, "Save File", target, filter_prefix="PNG")

    save_as()
    j.wait_file(written, "clip-out.png to be written")
    j.wait(lambda: open(written, "rb").read(8) == b"\x89PNG\r\n\x1a\n", "clip-out.png to hold a PNG picture")
    # The picture (and its places beside it), nothing under another extension. A
    # save in progress writes a hidden temporary beside its target; those are not
    # files the person made.
    pictures = sorted(n for n in os.listdir(j.files) if not n.endswith(".places.json") and not n.startswith("."))
    assert pictures == ["clip-out.png"], pictures

    # The same name again: asked about, by the name that would be written.
    os.utime(written, (1000000000, 1000000000))
    save_as()
    answer_message(j, "Confirm Save As", key="alt+n")
    # No: the dialog comes back for another name; leaving it saves nothing.
    dialog = j.dialog("Save File")
    dialog.activate()
    j.key("Escape")
    j.no_window("Save File")
    assert os.path.getmtime(written) == 1000000000, "No replaced the file"

    save_as()
    answer_message(j, "Confirm Save As", key="alt+y")
    j.wait(lambda: os.path.getmtime(written) != 1000000000, "Yes to replace clip-out.png")
    j.window(re.compile(r"^Preview Files - clip-out\.png$"))
    j.expect_alive()


main(journey)
