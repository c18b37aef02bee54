"""A person walks through File › Preference › B/C Optimizing with the Right
key to its last page and clicks Back: the page before it shows again, as
the Left key would show it."""
import time

from journey import main


def back_button(width, height):
    """The Back button's centre: the optimiser's row of Back, Next and Finish
    at the lower right (each at least 96 x 32, 5 % x 4 % of a large screen)."""
    w, h = max(96, int(0.05 * width)), max(32, int(0.04 * height))
    right = max(min(int(0.95 * width), width - 8), 3 * w + 20)
    top = max(0, min(int(0.89 * height), height - 8 - h))
    return right - (3 * w + 20) + w // 2, top + h // 2


def journey(j):
    window = j.start()
    window.activate()
    j.key("alt+f", "r", "b")  # File › Preference › B/C Optimizing
    optimiser = j.window("B/C Optimizing")
    optimiser.activate()
    pages = []

    def page():
        shot = optimiser.shot()
        return shot.crop(0, 0, shot.width, shot.height * 3 // 4).data

    def page_shown():
        """A new page once it has been painted whole: two looks half a second apart alike."""
        first = page()
        if pages and first == pages[-1]:
            return None
        time.sleep(0.5)
        return first if page() == first else None

    def next_page(what):
        seen = []
        j.wait(lambda: seen.append(page_shown()) or seen[-1] is not None, what)
        pages.append(seen[-1])

    next_page("the first page")
    for n in range(2, 8):
        j.key("Right")
        next_page("page %d" % n)
    _, _, width, height = optimiser.geometry()
    optimiser.click(*back_button(width, height))
    j.wait(lambda: page_shown() == pages[-2], "Back to show page 6 again")
    j.expect_alive()


main(journey)
