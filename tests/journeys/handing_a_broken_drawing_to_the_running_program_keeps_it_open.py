"""A person has Tintonia open and opens a damaged drawing from the file
manager (a second start with the file). The running program says it cannot
read it; the person reads the message for a while, by which time the second
start has long ended, and presses OK. Tintonia is still there."""
import os

from driver.journey import main, answer_message


def journey(j):
    window = j.start()
    broken = os.path.join(j.files, "broken.emf")
    with open(broken, "wb") as f:
        f.write(b"\x01\x00\x00\x00" + b"\x6c\x00\x00\x00" + b"\xff" * 120)

    second = j.run_program(broken)
    box = j.dialog("Preview")  # the preview says what it cannot read
    # The person answers only after the later start has finished handing over.
    j.wait(lambda: second.poll() is not None, "the second start to end")
    assert second.returncode == 0, "the second start did not hand over (exit %s)" % second.returncode
    box.activate()
    j.key("Return")
    j.wait(lambda: not box.exists() or not box.visible(), "the message to close")
    j.expect_alive()
    assert window.visible(), "the main window is gone"

    # A second hand-over works as the first did.
    again = j.run_program(broken)
    box = j.dialog("Preview")  # the preview says what it cannot read
    j.wait(lambda: again.poll() is not None, "the third start to end")
    box.activate()
    j.key("Return")
    j.wait(lambda: not box.exists() or not box.visible(), "the message to close")
    j.expect_alive()


main(journey)
