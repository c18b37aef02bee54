#pragma once
// The name of the chord a MIDI keyboard holds, as the chord list knows it:
// "C Major" for C, E and G. The held keys' pitch classes are matched against
// each chord's pitch classes (its notes folded into one octave) at every held
// root, the lowest key first; the first chord of the list that fits names
// them. Fewer than two pitch classes, or none that fits: "".
#include <string>

#include "AudioSourceInterface.h"
#include "ChordDef.h"

std::string HeldChordName(const ChordSet& chords, const MidiNoteTable& table);
