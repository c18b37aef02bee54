"""A person opens a favourites file, chooses Export Favourites in the
favourites window's menu, picks "GIMP Palette" as the type and types a name
without an extension: a GIMP palette of that name with .gpl is written,
holding every favourite's colours (not a Photoshop .aco)."""
import os

from driver.journey import main, file_dialog
from driver.favourites import open_seasons, MENU_BUTTON, SEASONS


def journey(j):
    fav, fsp = open_seasons(j)
    fav.click(*MENU_BUTTON)
    # New, Load, Save As, Export Favourites (Save is off: the list is as read; the
    # menu passes over it)
    j.key("Down", "Down", "Down", "Down", "Return")
    target = os.path.join(j.files, "g1")
    file_dialog(j, "Palette File Save", target, filter_prefix="GIMP")
    j.wait_file(target + ".gpl", "g1.gpl to be written")
    text = open(target + ".gpl").read()
    assert text.startswith("GIMP Palette"), text[:40]
    rows = [tuple(int(v) for v in line.split()[:3]) for line in text.splitlines()
            if line[:1].isspace() or line[:1].isdigit()]
    assert rows == [c for _, colours in SEASONS for c in colours], rows
    assert not os.path.exists(target + ".aco")
    j.expect_alive()


main(journey)
