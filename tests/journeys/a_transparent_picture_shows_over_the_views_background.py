"""A person opens a PNG whose left third is red, whose middle third is
see-through and whose right third is blue at half opacity. The preview shows
the see-through part in the colour of the view around the picture, not black,
and the half-transparent part as blue mixed half and half with it."""
import os
import re
import subprocess

from driver.journey import file_dialog, main, near

OK_BUTTON = (380, 20)  # in the coloration-area popup
WELL = (236, 236, 236)  # the view's background
HALF_BLUE = (118, 118, 246)  # blue at alpha 128 over the background


def journey(j):
    picture = os.path.join(j.files, "glass.png")
    subprocess.run(["convert", "-size", "100x200", "xc:#FF0000", "xc:none", "xc:#0000FF80", "+append",
                    "PNG32:" + picture], check=True, timeout=60)
    window = j.start()
    window.activate()
    j.key("alt+f", "i", "o")  # File › Preview Image › Open…
    file_dialog(j, "Open File", picture)
    j.window("Select The Coloration Area").click(*OK_BUTTON)
    j.no_window("Select The Coloration Area")
    preview = j.window(re.compile(r"^Preview Files - glass\.png$"))

    def shown_over_the_well():
        shot = preview.shot()
        for y in range(shot.height // 4, shot.height * 3 // 4, 8):
            reds = [x for x in range(shot.width) if near(shot.pixel(x, y), (255, 0, 0), 2)]
            if len(reds) < 20:
                continue
            third = reds[-1] - reds[0] + 1
            clear = shot.pixel(reds[-1] + third // 2, y)
            half = shot.pixel(reds[-1] + third + third // 2, y)
            return near(clear, WELL, 2) and near(half, HALF_BLUE, 3)
        return False

    j.wait(shown_over_the_well, "the see-through third in the view's colour, the half-clear third half blue")
    j.expect_alive()


main(journey)
