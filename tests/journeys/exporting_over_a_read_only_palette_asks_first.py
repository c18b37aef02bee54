"""A person exports the favourites as a GIMP palette over a palette file they
made read-only earlier. Tintonia asks whether to replace the read-only file:
No leaves it as it was; Yes replaces it, and it stays read-only. A backup the
person keeps beside it (.g1.gpl.backup) is never touched."""
import os
import stat

from driver.journey import main, file_dialog, answer_message
from driver.favourites import open_seasons, MENU_BUTTON


def journey(j):
    fav, fsp = open_seasons(j)
    target = os.path.join(j.files, "g1.gpl")
    backup = os.path.join(j.files, ".g1.gpl.backup")
    for path, text in ((target, "old palette\n"), (backup, "my backup\n")):
        with open(path, "w") as f:
            f.write(text)
    os.chmod(target, 0o444)

    def export():
        fav.activate()
        fav.click(*MENU_BUTTON)
        j.key("Down", "Down", "Down", "Down", "Return")  # Export Favourites
        file_dialog(j, "Palette File Save", target, filter_prefix="GIMP")

    export()
    answer_message(j, "Confirm Save As", key="alt+n")
    dialog = j.dialog("Palette File Save")  # No goes back to the dialog
    dialog.activate()
    j.key("Escape")
    j.no_window("Palette File Save")
    assert open(target).read() == "old palette\n", "No replaced the read-only file"

    export()
    answer_message(j, "Confirm Save As", key="alt+y")
    j.wait(lambda: open(target).read().startswith("GIMP Palette"), "Yes to replace the read-only g1.gpl")
    assert stat.S_IMODE(os.stat(target).st_mode) == 0o444, "the file is no longer read-only"
    assert open(backup).read() == "my backup\n", "the backup beside it was touched"
    j.expect_alive()


main(journey)
