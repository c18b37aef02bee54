#pragma once
// The arithmetic of harmony chord mode, without windows: where a chord's notes
// land on the colour wheel and the keyboard, their colours, the root label,
// and the chord list's geometry.
// Hues are note hues in degrees (30 per semitone); colours are 0x00BBGGRR.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ChordDef.h"
#include "MidiNotePlayer.h"

class ColorSystem;
class ConsonaSystem;

namespace chordrules {

// "%d˚" of a - 30 n followed by the note name of n, where n is the nearest
// note of the hue a (0..359): 0 -> "0˚C", 40 -> "10˚C#", 350 -> "-10˚C".
// That text goes into scheme names (saved favourites, the command line).
std::string RootLabel(int hue);
// The same for the window's label, read at a glance: the note, then how many
// degrees of hue the base lies off it when it does: 0 -> "C", 40 -> "C# +10°",
// 350 -> "C -10°".
std::string RootCaption(int hue);
// The base hue as the label takes it: rounded half up, kept in 0..359.
int RoundHue(float hue);
// Nearest note 0..11 of a hue 0..359 (a remainder above 14 goes up; 12 is 0).
int NearestNote(int hue);
// Note names "C" ... "B" as the program writes them.
const char* NoteName(int note);

// The scheme of a chord placed at base hue, lightness and saturation: note i
// takes hue[i] + H (wrapping into the next octave at 360) at lightness
// L + 10 per octave above 5; its octave colour is the note's reference colour.
struct ChordScheme {
    int count = 0;
    std::array<uint32_t, kMaxChordNotes> colors{};
    std::array<uint32_t, kMaxChordNotes> octaveColors{};
    std::array<double, kMaxChordNotes> notePositions{};  // hue / 30 of each note
};
ChordScheme ChordColours(ColorSystem& colors, const ChordDef& chord, float baseHue, float lightness, float saturation);

// The notes a chord sounds at a base hue: the nearest note of each placed hue
// with its octave; the unused entries are C of octave 5.
std::array<NoteWord, 12> ChordNotes(const ChordDef& chord, int baseHue);

// The chord list: its height grows by 69 + 49 per further row of three chords.
int ChordListGrowth(int groupCount);
struct Box {
    int left, top, right, bottom;
};
Box ChordButtonRect(int k);
// Colour box k of a chord button for a chord of n notes (2..7).
Box ChordNoteBox(int n, int k);
// Colour box k of the piano window for n pressed keys (1..7).
Box PianoNoteBox(int n, int k);

// A chord from the piano's OK values (30 x note, plus 1 for the upper octave):
// based at the first note, offsets from it (plus 360 below it) and octaves so
// that placing the chord at its base gives back every key's octave.
ChordDef ChordFromPiano(const int* values, int count, const char* name);

}  // namespace chordrules
