"""A person opens a picture with its places, fills the house's wall with the
paint colour, saves the picture (File › Preview Image › Save) and ends the
program: it ends at once, without asking whether to save a picture that has
not changed since it was saved."""
import os
import re
import shutil

from driver.journey import main, file_dialog, near

FILL_TOOL = (94, 18)  # the bucket in the preview's tool row
WALL = (140, 360)  # a point on the house's wall
OK_BUTTON = (380, 20)  # in the coloration-area popup


def journey(j):
    samples = os.path.join(os.path.dirname(j.program), "SetUp", "Preview_Samples")
    picture = os.path.join(j.files, "House.bmp")
    for name in ("House.bmp", "House.bmp.places.json"):
        shutil.copy(os.path.join(samples, name), j.files)
    window = j.start()
    window.activate()
    j.key("alt+f", "i", "o")  # File › Preview Image › Open…
    file_dialog(j, "Open File", picture)
    j.window("Select The Coloration Area").click(*OK_BUTTON)
    j.no_window("Select The Coloration Area")
    preview = j.window(re.compile(r"^Preview Files - House\.bmp$"))
    preview.click(*FILL_TOOL)
    preview.click(*WALL)
    j.wait(lambda: near(preview.pixel(*WALL), (255, 0, 0)), "the wall to take the paint colour")

    before = os.stat(picture).st_mtime_ns
    window.activate()
    j.key("alt+f", "i", "s")  # File › Preview Image › Save
    j.wait(lambda: os.stat(picture).st_mtime_ns != before, "the picture to be saved")
    window.activate()
    j.key("alt+f", "x")  # File › Exit
    j.wait(lambda: not j.alive() or j.windows("^Preview$"), "the program to end or ask")
    assert not j.windows("^Preview$"), "closing asked about the picture that was just saved"
    j.wait(lambda: not j.alive(), "the program to end")


main(journey)
