"""A person opens a photo in the preview, takes a scheme from it ("Scheme
From Picture", so the scheme is named "From meadow.jpg"), saves the project
and ends the program. Started again with the project, the preview shows the
photo again and the scheme panel shows the scheme's name as it was, not
"noname"."""
import os
import re
import subprocess

from driver.journey import SchemeBar, file_dialog, main

POPUP = "Select The Coloration Area"
OK_BUTTON = (380, 20)  # the popup's OK
MENU_BUTTON = (442, 18)  # the preview's menu button
LABEL = (15, 412, 100, 12)  # the scheme's name under the bar: x, y, width, height (with no menu bar)


def journey(j):
    photo = os.path.join(j.files, "meadow.jpg")
    subprocess.run(["convert", "-size", "320x120", "xc:#3a78c8", "-size", "320x120", "xc:#5c9a3a", "-append",
                    "-fill", "#e8d040", "-draw", "circle 250,50 270,50", photo], check=True, timeout=60)
    window = j.start()
    window.activate()
    below_menu = SchemeBar(window).offset  # how far the panel lies below its place
    label = (LABEL[0], LABEL[1] + below_menu, LABEL[2], LABEL[3])
    j.key("alt+f", "i", "o")  # File › Preview Image › Open…
    file_dialog(j, "Open File", photo)
    popup = j.window(POPUP)
    popup.click(*OK_BUTTON)
    j.no_window(POPUP)
    preview = j.window(re.compile(r"^Preview Files - meadow\.jpg$"))

    before = window.shot().crop(*label).data
    preview.click(*MENU_BUTTON)
    j.key("h")  # Scheme From Picture
    j.wait(lambda: window.shot().crop(*label).data != before, "the scheme's name to change")
    named = window.shot().crop(*label).data

    project = os.path.join(j.files, "meadow.tna")
    window.activate()
    j.key("alt+f", "a")  # File › Save As
    file_dialog(j, "Save TNA File", project)
    j.wait_file(project)
    window.activate()
    j.key("alt+f", "x")  # File › Exit
    j.wait(lambda: not j.alive(), "the program to end")

    window = j.start(project)
    j.window(re.compile(r"^Preview Files - meadow\.jpg$"))
    j.wait(lambda: window.shot().crop(*label).data == named, "the scheme's name as it was saved")
    j.expect_alive()


main(journey)
