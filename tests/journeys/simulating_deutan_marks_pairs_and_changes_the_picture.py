"""A person turns the harmony chord to a blue and a violet, then chooses
Deutan (at the 100 % the severity list starts with) in the colour-vision
list under the scheme bar: the sample picture in the preview is shown as a
deuteranope sees it, and a mark under the bar joins the two colours, which
that person can no longer tell apart."""
from driver.journey import main
from driver.vision import deutan_pair


def journey(j):
    deutan_pair(j)
    j.expect_alive()


main(journey)
