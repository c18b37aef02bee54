"""A person draws a 148 x 119 mm card in a vector editor (Inkscape), exports
it as WMF and as EMF, and opens each from the preview's Open dialog: both
show at the same size, whole in the preview, not the EMF a dozen times
larger."""
import os
import re
import subprocess

from driver.journey import main, file_dialog

SKY = (0x4A, 0x90, 0xD9)  # the card's sky blue
OK_BUTTON = (380, 20)  # in the coloration-area popup


def shown_size(j, window, path):
    """Opens `path`, applies the popup as it is and returns the width and
    height of the card's sky as the preview shows it."""
    window.activate()
    j.key("alt+f", "i", "o")  # File › Preview Image › Open…
    file_dialog(j, "Open File", path)
    popup = j.window("Select The Coloration Area")
    popup.click(*OK_BUTTON)
    j.no_window("Select The Coloration Area")
    preview = j.window(re.compile(r"^Preview Files - " + re.escape(os.path.basename(path)) + "$"))
    found = []

    def sky_shown():
        shot = preview.shot()
        rows = [y for y in range(shot.height) if any(
            all(abs(shot.pixel(x, y)[k] - SKY[k]) <= 6 for k in range(3)) for x in range(0, shot.width, 7))]
        if not rows:
            return False
        y = rows[len(rows) // 4]
        xs = [x for x in range(shot.width) if all(abs(shot.pixel(x, y)[k] - SKY[k]) <= 6 for k in range(3))]
        found[:] = [xs[-1] - xs[0] + 1, rows[-1] - rows[0] + 1, xs[0], shot.width - 1 - xs[-1]]
        return True

    j.wait(sky_shown, "the card's sky in the preview")
    return found


def journey(j):
    svg = os.path.join(j.files, "card.svg")
    with open(svg, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="148mm" height="119mm" viewBox="0 0 148 119">'
                '<rect width="148" height="119" fill="#4a90d9"/>'
                '<rect x="10" y="60" width="128" height="50" fill="#3c7a2e"/></svg>\n')
    for kind in ("wmf", "emf"):
        subprocess.run(["inkscape", svg, "--export-type=" + kind, "--export-filename=" + os.path.join(j.files, "card." + kind)],
                       check=True, capture_output=True, timeout=60)
    window = j.start()
    wmf = shown_size(j, window, os.path.join(j.files, "card.wmf"))
    emf = shown_size(j, window, os.path.join(j.files, "card.emf"))
    # Inkscape writes the EMF's page a millimetre larger (149 mm): a few pixels.
    assert abs(wmf[0] - emf[0]) <= 5 and abs(wmf[1] - emf[1]) <= 5, "WMF shown %dx%d, EMF %dx%d" % (
        wmf[0], wmf[1], emf[0], emf[1])
    assert emf[2] > 0 and emf[3] > 0, "the EMF does not fit the preview (margins %d, %d)" % (emf[2], emf[3])
    j.expect_alive()


main(journey)
