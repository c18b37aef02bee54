#!/usr/bin/env python3
"""Writes the four seasons' schemes that the favourites screenshots show, as a
favourites file: scripts/seasons-fsp.py OUT.fsp"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "journeys"))
from driver.favourites import write_fsp  # noqa: E402

SCHEMES = [
    ("Spring", [(255, 102, 136), (255, 204, 0), (102, 204, 51)]),
    ("Summer sea", [(0, 102, 204), (0, 170, 170), (255, 221, 119), (255, 136, 51)]),
    ("Autumn", [(153, 51, 0), (204, 102, 0), (238, 170, 34), (102, 68, 34), (68, 85, 34)]),
    ("Winter night", [(20, 30, 70), (60, 80, 140), (200, 210, 230), (240, 240, 250), (110, 90, 150), (30, 30, 40),
                      (150, 170, 200)]),
]

write_fsp(sys.argv[1], SCHEMES)
