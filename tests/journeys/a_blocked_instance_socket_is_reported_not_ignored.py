"""Something else (a folder left by another tool) sits where Tintonia keeps
its socket for files handed to it. Tintonia still starts, but says that
files opened elsewhere will not reach it, instead of running unnoticed as a
second copy; and it leaves the folder alone."""
import os

from driver.journey import main, answer_message


def journey(j):
    squatter = os.path.join(j.runtime, "tintonia")
    os.makedirs(os.path.join(squatter, "inside"))
    window = j.start()
    answer_message(j, "Warning")
    j.no_window("Warning")
    j.expect_alive()
    assert window.visible()
    assert os.path.isdir(os.path.join(squatter, "inside")), "the folder in the socket's place was touched"


main(journey)
