"""A person opens a project whose favourites file has since become a FIFO (a
named pipe nothing writes to). Tintonia does not wait on it: the project opens
at once, a message says the favourites file was not opened, and after OK the
program goes on as usual, the FIFO still a FIFO."""
import os
import re
import stat

from driver.journey import main, answer_message, file_dialog

PATH_FIELD = (8, 1024)  # the favourites path in a project file: offset, size


def journey(j):
    window = j.start()
    project = os.path.join(j.files, "piped.tna")
    j.key("alt+f", "a")  # File › Save As
    file_dialog(j, "Save TNA File", project)
    j.wait_file(project)

    fifo = os.path.join(j.files, "favourites.fsp")
    os.mkfifo(fifo)
    with open(project, "rb") as f:
        data = bytearray(f.read())
    at, size = PATH_FIELD
    data[at:at + size] = fifo.encode().ljust(size, b"\0")
    with open(project, "wb") as f:
        f.write(data)

    j.key("ctrl+o")
    file_dialog(j, "Open TNA File", project)
    # The message comes while the program answers; before, it hung in open() for good.
    answer_message(j, "Tintonia")
    j.window(re.compile(r"^Tintonia \[piped\.tna\]$"))
    j.expect_alive()
    assert stat.S_ISFIFO(os.stat(fifo).st_mode), "the FIFO was replaced"

    # The program still answers: File › New asks nothing of an unchanged project.
    j.key("ctrl+n")
    j.wait(lambda: "piped" not in window.title(), "File › New to name the project untitled")
    j.expect_alive()


main(journey)
