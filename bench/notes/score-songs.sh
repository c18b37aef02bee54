#!/bin/sh
# Scores both music analyses on General MIDI songs nobody on the project wrote,
# with drums, rendered by two synthesisers at two rates:
#   TiMidity with the freepats patches and FluidSynth with the FluidR3_GM SoundFont,
#   at 44.1 and 48 kHz; the first 60 s of each song.
# The songs come from installed packages (all free: GPL-2 and GPL-3+):
#   openttd-openmsx         OpenTTD's music set (band music, piano, strings, brass)
#   planetblupi-music-midi  Planet Blupi's music
# Songs are split into two sets: "tune" (every openttd song but each fourth), on
# which the analysis may be tuned, and "held-out" (each fourth openttd song and
# every Planet Blupi song), which is only measured. Renderings go to
# BUILD/notes-songs and are kept for the next run.
#
#   bench/notes/score-songs.sh [BUILD] [tune|held-out|all] [timidity|fluidsynth|all] [44100|48000|all]
#
# Needs: timidity freepats fluidsynth fluid-soundfont-gm openttd-openmsx planetblupi-music-midi
# and a build with NotesScore (libfluidsynth-dev) and SetUp/ath.dat; NOTES_SCORE=PATH
# scores with another NotesScore (one built from an older tree, say). TOTALS=1 prints the totals only.
set -eu
build=${1:-build}
sets=${2:-all}
synths=${3:-all}
rates=${4:-all}
seconds=60
[ "$sets" = all ] && sets="tune held-out"
[ "$synths" = all ] && synths="timidity fluidsynth"
[ "$rates" = all ] && rates="44100 48000"
score="${NOTES_SCORE:-$build/bin/NotesScore}"
out="$build/notes-songs"
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
openttd=/usr/share/games/openttd/baseset/openmsx
blupi=/usr/share/planetblupi/music
for need in "$score" "$soundfont" "$openttd" "$blupi" /etc/timidity/freepats.cfg; do
    [ -e "$need" ] || { echo "score-songs: $need is missing (see the head of this script)" >&2; exit 1; }
done
command -v timidity >/dev/null && command -v fluidsynth >/dev/null ||
    { echo "score-songs: timidity and fluidsynth are needed" >&2; exit 1; }
mkdir -p "$out"

# The songs of a set, one "NAME PATH" a line.
songs() {
    i=0
    for f in "$openttd"/*.mid; do
        name=$(basename "$f" .mid)
        if [ $((i % 4)) = 3 ]; then held=held-out; else held=tune; fi
        [ "$held" = "$1" ] && echo "$name $f"
        i=$((i + 1))
    done
    if [ "$1" = held-out ]; then
        for f in "$blupi"/*.mid; do echo "blupi-$(basename "$f" .mid) $f"; done
    fi
    return 0
}

for set in $sets; do
    for synth in $synths; do
        for rate in $rates; do
            list="$out/$set-$synth-$rate.txt"
            : > "$list"
            songs "$set" | while read -r name path; do
                cut="$out/$name.mid"
                [ -s "$cut" ] || "$score" --cut "$seconds" "$path" "$cut"
                wave="$out/$name-$synth-$rate.wav"
                if [ ! -s "$wave" ]; then
                    if [ "$synth" = timidity ]; then
                        timidity -c /etc/timidity/freepats.cfg --preserve-silence -Ow -s "$rate" -o "$wave" "$cut" >/dev/null 2>&1
                    else
                        fluidsynth -ni -q -F "$wave" -r "$rate" "$soundfont" "$cut" >/dev/null 2>&1
                    fi
                fi
                echo "$name $cut $wave" >> "$list"
            done
            echo "== $set, $synth, $rate Hz"
            "$score" --list "$list" --seconds "$seconds" ${TOTALS:+--totals}
        done
    done
done
