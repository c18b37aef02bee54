#!/bin/sh
# docs/lights-dialog.png: the Lights dialog with the lights on, as the lights
# journey takes it (run as root: the journey makes its own network namespace).
set -e
cd "$(dirname "$0")/.."
python3 tests/journeys/turning_on_the_lights_sends_the_chords_colours_and_turning_off_ends_the_stream.py
cp build/journeys/turning_on_the_lights_sends_the_chords_colours_and_turning_off_ends_the_stream/lights-dialog.png docs/lights-dialog.png
