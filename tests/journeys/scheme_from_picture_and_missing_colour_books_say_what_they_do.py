"""A person takes a scheme from the sample picture the preview shows at the
first start: it has a colour for each of the picture's places, not the two
of the harmony window's chord. Then they choose Pantone in the scheme panel's
colour-system list: its values are not shipped, so the list stays at
"System" and a tip says why, instead of silently doing nothing."""
import os

from driver.journey import PREVIEW_TITLE, SchemeBar, main, near

MENU_BUTTON = (442, 18)  # the preview's menu button
NAMED = (304, 361)  # the colour-system list's face
BELOW_NAMED = (262, 374, 80, 30)  # where the tip shows, below the list


def runs(window, bar):
    """How many boxes of different colours the scheme bar shows."""
    shot = window.shot()
    y = bar.TOP + 18 + bar.offset
    colours = [shot.pixel(x, y) for x in range(12, 250)]
    count = 1
    for a, b in zip(colours, colours[1:]):
        if not near(a, b, 6):
            count += 1
    return count


def journey(j):
    window = j.start()
    preview = j.window(PREVIEW_TITLE)
    bar = SchemeBar(window)
    two = runs(window, bar)
    preview.activate()
    preview.click(*MENU_BUTTON)
    j.key("h")  # Scheme From Picture
    j.wait(lambda: runs(window, bar) >= 2 * two, "a colour for each of the picture's places")

    window.activate()
    nx, ny = NAMED[0], NAMED[1] + bar.offset
    named = lambda: window.shot().crop(nx - 30, ny - 6, 50, 12).data
    face = named()
    bx, by, bw, bh = BELOW_NAMED
    below = lambda: window.shot().crop(bx, by + bar.offset, bw, bh).data
    plain = below()
    window.click(nx, ny)
    j.key("Down")  # the entry after "System", Pantone, is chosen as the list moves to it
    j.wait(lambda: named() == face and below() != plain, "the list to stay at System, with a tip below it")
    j.save_screen(os.path.join(j.out, "tip.png"))
    j.expect_alive()


main(journey)
