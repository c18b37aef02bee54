"""A person walks through File › Preference › B/C Optimizing with the Right
key to its last page and clicks Back: the page before it shows again, as
the Left key would show it."""
from driver.journey import main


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

    def next_page(what):
        """Waits for a new page painted whole: the same picture for half a second."""
        steady = j.steady(page, 0.5)
        j.wait(lambda: steady() and (not pages or steady.value != pages[-1]), what)
        pages.append(steady.value)

    next_page("the first page")
    for n in range(2, 8):
        j.key("Right")
        next_page("page %d" % n)
    _, _, width, height = optimiser.geometry()
    optimiser.click(*back_button(width, height))
    steady = j.steady(page, 0.5)
    j.wait(lambda: steady() and steady.value == pages[-2], "Back to show page 6 again")
    j.expect_alive()


main(journey)
