/*
 * Folds the held MIDI keys and each chord's notes into sets of 12 pitch classes, and compares them
 * after shifting a candidate root to class 0.
 */
#include "HeldChord.h"

#include <bitset>

#include "ChordRules.h"

namespace {

using PitchClasses = std::bitset<12>;

PitchClasses ClassesOf(const ChordDef& chord)
{
    PitchClasses classes;
    // A chord note's hue is read at 30 per semitone: hue 120 is pitch class 4.
    for (int i = 0; i < chord.noteCount && i < kMaxChordNotes; ++i) classes.set(std::size_t((chord.hue[i] / 30) % 12));
    return classes;
}

PitchClasses Transposed(const PitchClasses& classes, int root)
{
    PitchClasses out;
    for (int c = 0; c < 12; ++c)
        if (classes.test(std::size_t(c)))
            out.set(std::size_t((c - root + 12) % 12));
    return out;
}

}  // namespace

std::string HeldChordName(const ChordSet& chords, const MidiNoteTable& table)
{
    PitchClasses held;
    int lowest = MidiNoteTable::kNotes;
    for (const auto& channel : table.notes) {
        for (int key = 0; key < MidiNoteTable::kNotes; ++key) {
            if (!channel[key].present || channel[key].loudness == 0)
                continue;
            held.set(std::size_t(key % 12));
            lowest = std::min(lowest, key);
        }
    }
    if (held.count() < 2)
        return {};
    // The lowest key is the likeliest root; the others follow in pitch order.
    for (int step = 0; step < 12; ++step) {
        // Roots go upward from the lowest key's class and wrap: with lowest key 62 (class 2), 2, 3
        // … 11, 0, 1; only held classes are tried.
        const int root = (lowest + step) % 12;
        if (!held.test(std::size_t(root)))
            continue;
        const PitchClasses shape = Transposed(held, root);
        for (const auto& [count, chord] : chords)
            if (ClassesOf(chord) == shape)
                return std::string(chordrules::NoteName(root)) + " " + chord.name;
    }
    return {};
}
