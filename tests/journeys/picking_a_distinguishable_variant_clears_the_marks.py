"""A person turns the harmony chord to a blue and a violet and chooses Deutan
at 100 %: a mark under the bar joins the two colours. The "Fix..." button
beside the severity list opens a short list of the nearest variants in which
every pair stays apart; a click on the first row makes it the scheme, the
bar's colours change and the mark goes."""
from driver.journey import main, near, SchemeBar
from driver.vision import deutan_pair, MARK_COLOUR

FIX = (185, 418)  # the "Fix..." button, left of the severity list
LIST = (166, 425)  # the list's top left corner: below the button
FIRST_ROW = (LIST[0] + 14, LIST[1] + 14)  # the first colour box of its first row


def journey(j):
    window, top, mark = deutan_pair(j)
    first_box = (20, SchemeBar.TOP + 18 + top)
    before = window.pixel(*first_box)

    row = (FIRST_ROW[0], FIRST_ROW[1] + top)
    under = window.pixel(*row)
    window.click(FIX[0], FIX[1] + top)
    # The first row's first box shows the variant's first colour, a blue.
    j.wait(lambda: window.pixel(*row) != under and window.pixel(*row)[2] > 200, "the list of variants to open")
    window.click(*row)
    j.wait(lambda: not near(window.pixel(*mark), MARK_COLOUR, 3), "the mark under the bar to go")
    j.wait(lambda: window.pixel(*first_box) != before, "the bar's first colour to change")
    j.expect_alive()


main(journey)
