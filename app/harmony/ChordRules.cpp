/*
 * Pure arithmetic for chord mode: hue-to-note rounding, labels, chord colours through ColorSystem,
 * the notes sounded and the fixed boxes of the chord list and piano window. Every hue-to-note
 * function rounds the same way, a remainder above 14 degrees going up, and folds note 12 back to
 * 0.
 */
#include "ChordRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ColorSystem.h"

namespace chordrules {

namespace {

constexpr const char* kNoteNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

// Chord button colour boxes, rows 2..7, all from y = 26 to 44.
constexpr int kChordBoxEdges[8][8] = {{}, {}, {5, 65, 105}, {5, 49, 77, 105}, {5, 39, 61, 83, 105},
    {5, 33, 51, 69, 87, 105}, {5, 30, 45, 60, 75, 90, 105}, {5, 27, 40, 53, 66, 79, 92, 105}};
// Piano colour boxes, rows 1..7, all from y = 182 to 218.
constexpr int kPianoBoxEdges[8][8] = {{}, {8, 272}, {8, 165, 272}, {8, 120, 196, 272}, {8, 98, 156, 214, 272},
    {8, 80, 128, 176, 224, 272}, {8, 67, 108, 149, 190, 231, 272}, {8, 56, 92, 128, 164, 200, 236, 272}};

}  // namespace

// Negative notes wrap too: -1 gives "B".
const char* NoteName(int note) { return kNoteNames[((note % 12) + 12) % 12]; }

int RoundHue(float hue)
{
    // 359.6 rounds to 360 and folds to 0.
    int a = int(hue + 0.5f);
    return ((a % 360) + 360) % 360;
}

int NearestNote(int hue)
{
    int n = hue / 30;
    // 44 stays note 1 (remainder 14); 45 goes to 2; 350 gives 12, folded to 0.
    if (hue - 30 * n > 14)
        ++n;
    return n % 12;
}

std::string RootLabel(int hue)
{
    int n = hue / 30;
    if (hue % 30 > 14)
        ++n;
    char text[32];
    std::snprintf(text, sizeof text, "%d\xCB\x9A%s", hue - 30 * n, kNoteNames[n % 12]);
    return text;
}

std::string RootCaption(int hue)
{
    int n = hue / 30;
    if (hue % 30 > 14)
        ++n;
    const int off = hue - 30 * n;
    std::string text = kNoteNames[n % 12];
    if (off != 0)
        text += (off > 0 ? " +" : " ") + std::to_string(off) + "\xC2\xB0";
    return text;
}

ChordScheme ChordColours(ColorSystem& colors, const ChordDef& chord, float baseHue, float lightness, float saturation)
{
    ChordScheme scheme;
    scheme.count = std::clamp(int(chord.noteCount), 0, 7);
    for (int i = 0; i < scheme.count; ++i) {
        float h = float(chord.hue[i]) + baseHue;
        int octave = chord.octave[i];
        if (h >= 360) {
            h -= 360;
            ++octave;
        }
        // Octave 5 adds nothing and 6 adds 10: hue 90 of octave 5 at base 300 becomes 30 in octave
        // 6, at lightness L + 10.
        scheme.colors[std::size_t(i)] = colors.HHlsToRgb(h, float((octave % 5) * 10) + lightness, saturation, 255);
        scheme.notePositions[std::size_t(i)] = h / 30.0;
        scheme.octaveColors[std::size_t(i)] = colors.OctaveToColor(h / 30.0 + 0.00005, octave % 5);
    }
    return scheme;
}

std::array<NoteWord, 12> ChordNotes(const ChordDef& chord, int baseHue)
{
    std::array<NoteWord, 12> words;
    words.fill(MakeNoteWord(0, 5));
    for (int i = 0; i < chord.noteCount && i < 7; ++i) {
        const PlacedNote note = PlaceNote(chord, i, baseHue);
        words[std::size_t(i)] = MakeNoteWord(NearestNote(note.hue), note.octave);
    }
    return words;
}

// Zero groups count as one: 1 to 3 give 69, 4 to 6 give 118.
int ChordListGrowth(int groupCount) { return 69 + 49 * ((std::max(groupCount, 1) - 1) / 3); }

// Three buttons 110 wide per row, rows 49 high from y 50: k 4 gives {110, 99, 220, 148}.
Box ChordButtonRect(int k) { return {110 * (k % 3), 50 + 49 * (k / 3), 110 * (k % 3) + 110, 99 + 49 * (k / 3)}; }

Box ChordNoteBox(int n, int k)
{
    // Out-of-range counts or indexes give an empty box.
    if (n < 2 || n > 7 || k < 0 || k >= n)
        return {0, 0, 0, 0};
    return {kChordBoxEdges[n][k], 26, kChordBoxEdges[n][k + 1], 44};
}

Box PianoNoteBox(int n, int k)
{
    if (n < 1 || n > 7 || k < 0 || k >= n)
        return {0, 0, 0, 0};
    return {kPianoBoxEdges[n][k], 182, kPianoBoxEdges[n][k + 1], 218};
}

ChordDef ChordFromPiano(const int* values, int count, const char* name)
{
    ChordDef chord;
    // Copies the name, cut to fit chord.name.
    std::snprintf(chord.name, sizeof chord.name, "%s", name);
    chord.noteCount = uint8_t(std::clamp(count, 0, 7));
    // The low bit marks the upper octave and is cleared before any hue arithmetic.
    const int base = values[0] & ~1;
    chord.baseHue = float(base);
    for (int i = 0; i < chord.noteCount; ++i) {
        const int hue = values[i] & ~1;
        const int octave = (values[i] & 1) ? 6 : 5;
        int offset = hue - base;
        int stored = octave;
        // Keys {120, 61}: base 120; the second is hue 60, octave 6, offset -60, so it stores 300
        // in octave 5, and 300 + 120 wraps back to 60 in octave 6.
        if (offset < 0) {
            // Placed at the base this note wraps into the next octave: store
            // it one lower so that it comes back in its own.
            offset += 360;
            stored -= 1;
        }
        chord.hue[i] = offset;
        chord.octave[i] = uint8_t(stored);
    }
    return chord;
}

}  // namespace chordrules
