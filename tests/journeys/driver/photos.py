"""A photo of a field for the journeys that pick and fill its sky: a sky
gradient over grass, with the grain and JPEG softness of a real photo."""
import subprocess


def write_field_photo(path):
    """640 x 480: a blue sky (the upper 300 rows) over green grass."""
    subprocess.run(["convert", "-seed", "7", "-size", "640x300", "gradient:#72acdf-#7ab0e1", "-size", "640x180",
                    "gradient:#5f8a3a-#3b5a22", "-append", "-attenuate", "0.15", "+noise", "Gaussian",
                    "-quality", "92", path], check=True, timeout=60)


def bluish(p):
    """A pixel of the sky."""
    return p[2] > 190 and p[0] < 150


def grass(p):
    """A pixel of the grass."""
    return p[1] > p[0] + 15 and p[1] < 170 and p[2] < 110


def sky_samples(window):
    """Pixels of the photo's sky as `window` (the preview) shows it, a grid
    above the grass along the middle; None while the grass is not in view."""
    shot = window.shot()
    cx = shot.width // 2
    ground = next((y for y in range(shot.height) if grass(shot.pixel(cx, y))), None)
    if ground is None or ground < 160:
        return None
    return [shot.pixel(x, y) for y in range(ground - 150, ground - 5, 5) for x in range(cx - 150, cx + 150, 10)]
