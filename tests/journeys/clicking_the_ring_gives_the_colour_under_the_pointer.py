"""A person clicks the colour ring of the harmony chord window at several
places: each time the scheme's first colour takes the hue painted under the
pointer, and the chord's first marker moves onto that colour."""
import colorsys
import math

from driver.journey import main

CENTRE = (102, 152)  # the ring's centre in the main window (harmony tab), under the menu bar
SCHEME_FIRST = (40, 413)  # the first colour in the scheme bar


def hue(rgb):
    """Plain hue in degrees (the ring and the scheme share one hue scale)."""
    h, l, s = colorsys.rgb_to_hls(*(c / 255 for c in rgb))
    return h * 360


def apart(a, b):
    return abs((a - b + 180) % 360 - 180)


def ring_point(angle, radius):
    """Clockwise from the top, as on a clock."""
    a = math.radians(angle)
    return round(CENTRE[0] + math.sin(a) * radius), round(CENTRE[1] - math.cos(a) * radius)


def first_marker_angle(shot):
    """Where the first note's marker sits: the middle of the grey run on the
    ring's middle circle (the other note's marker is smaller and further out;
    a two-note chord's second marker is 60 degrees away)."""
    grey = [a for a in range(360) if max(shot.pixel(*ring_point(a, 77))) - min(shot.pixel(*ring_point(a, 77))) < 30]
    runs = []
    for a in grey:
        if runs and (a - runs[-1][-1]) <= 2:
            runs[-1].append(a)
        else:
            runs.append([a])
    if len(runs) > 1 and runs[0][0] == 0 and runs[-1][-1] >= 358:
        runs[0] = [a - 360 for a in runs.pop()] + runs[0]
    return [sum(r) / len(r) % 360 for r in runs]


def journey(j):
    window = j.start()
    shot = window.shot()
    # The chord starts at C, red: its first marker is at the top, on red.
    top = shot.pixel(*ring_point(0, 84))
    assert apart(hue(top), hue((255, 0, 0))) < 6, "the ring's top is not red: %s" % (top,)
    assert any(apart(m, 0) < 3 for m in first_marker_angle(shot)), "no marker at the top: %s" % first_marker_angle(shot)
    for angle in (45, 150, 225, 300):
        point = ring_point(angle, 84)
        painted = window.shot().pixel(*point)
        window.click(*point)
        j.wait(lambda: apart(hue(window.pixel(*SCHEME_FIRST)), hue(painted)) < 6,
               "the scheme to take the hue painted at %d degrees %s" % (angle, painted))
        # The first marker now sits where the person clicked, on that colour.
        j.wait(lambda: any(apart(m, angle) < 3 for m in first_marker_angle(window.shot())),
               "the first marker to sit at %d degrees" % angle)
    j.expect_alive()


main(journey)
