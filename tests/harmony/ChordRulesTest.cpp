/*
 * Tests the chordrules helpers. It checks how a hue becomes a note label and caption, which notes
 * a chord sounds from a base hue, the colours a chord gets through ColorSystem, where the chord
 * list's controls sit, and how piano keys become a chord. ShippedChords reads a chord file from
 * the build's SetUp folder. Chord builds a ChordDef by hand.
 */
#include "ChordRules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ColorSystem.h"

namespace {

// Chord.csd is read with 3 as the last argument and every other file with 2; a failed read is
// reported, but the set is still returned.
ChordSet ShippedChords(const char* file)
{
    ChordSet set;
    const FileResult r =
        ReadChordFile(std::string(TINTONIA_BIN_DIR "/SetUp/") + file, set, std::string(file) == "Chord.csd" ? 3 : 2);
    EXPECT_TRUE(r) << r.error;
    return set;
}

// Hues and octaves are filled by position. noteCount comes from the hue list alone, and fields not
// set here keep their defaults.
ChordDef Chord(std::initializer_list<int> hues, std::initializer_list<int> octaves)
{
    ChordDef c;
    int i = 0;
    for (int h : hues) c.hue[i++] = h;
    c.noteCount = uint8_t(i);
    i = 0;
    for (int o : octaves) c.octave[i++] = uint8_t(o);
    return c;
}

// Notes sit every 30 degrees and the label is the signed offset from the nearest one. 40 is 10
// past C# (30), and 350 is 10 short of C (360). At exactly 15 away the higher note wins: 15 gives
// C# -15 and 345 gives C -15. The literals are split so the hex escape does not absorb the note
// letter.
TEST(ChordRules, RootLabel)
{
    const struct {
        int hue;
        const char* label;
    } cases[] = {{0,
                     "0\xCB\x9A"
                     "C"},
        {40,
            "10\xCB\x9A"
            "C#"},
        {15,
            "-15\xCB\x9A"
            "C#"},
        {350,
            "-10\xCB\x9A"
            "C"},
        {14,
            "14\xCB\x9A"
            "C"},
        {345,
            "-15\xCB\x9A"
            "C"}};
    for (const auto& c : cases) EXPECT_EQ(chordrules::RootLabel(c.hue), c.label) << c.hue;
    // The window's caption says the degrees are an offset from the note, never "0˚C".
    const std::pair<int, const char*> captions[] = {
        {0, "C"}, {40, "C# +10\xC2\xB0"}, {15, "C# -15\xC2\xB0"}, {350, "C -10\xC2\xB0"}, {330, "B"}};
    // The caption puts the note first and shows a bare note when the offset is zero, so 330 reads
    // just "B".
    for (const auto& [hue, caption] : captions) EXPECT_EQ(chordrules::RootCaption(hue), caption) << hue;
    // Rounds to the nearest degree and wraps 360 back to 0, with halves going up (14.5 gives 15).
    EXPECT_EQ(chordrules::RoundHue(359.6f), 0);
    EXPECT_EQ(chordrules::RoundHue(14.5f), 15);
}

TEST(ChordRules, ChordNotesSoundTheNearestNote)
{
    const ChordDef single = Chord({0, 120}, {5, 5});
    const struct {
        int base;
        int note;
        int octave;
    } cases[] = {{20, 1, 5}, {10, 0, 5}, {350, 0, 5}, {0, 0, 5}};
    for (const auto& c : cases) {
        const auto words = chordrules::ChordNotes(single, c.base);
        EXPECT_EQ(words[0], MakeNoteWord(c.note, c.octave)) << c.base;
        EXPECT_EQ(words[2], MakeNoteWord(0, 5)) << "unused entries are C5";
    }
    // An offset reaching 360 sounds as C of the next octave.
    const auto wrapped = chordrules::ChordNotes(Chord({0, 300}, {5, 5}), 60);
    EXPECT_EQ(wrapped[1], MakeNoteWord(0, 6));
    EXPECT_EQ(MidiKeyOf(MakeNoteWord(0, 5)), 60);
}

TEST(ChordRules, Major2ndAtRedGivesRedAndYellowGreen)
{
    ChordSet set = ShippedChords("Consona.csd");
    std::vector<ChordDef> twos;
    GetChords(set, 2, twos);
    ASSERT_FALSE(twos.empty());
    ASSERT_STREQ(twos[0].name, "Major2nd");
    ColorSystem colors;
    // Hue 0, half lightness and full saturation. Colours are in 0x00BBGGRR form, and the second
    // octave colour differs slightly from the plain colour.
    const auto scheme = chordrules::ChordColours(colors, twos[0], 0, 127.5f, 255);
    ASSERT_EQ(scheme.count, 2);
    EXPECT_EQ(scheme.colors[0], 0x0000FFu);
    EXPECT_EQ(scheme.colors[1], 0x00FFEAu);
    EXPECT_EQ(scheme.octaveColors[0], 0x0000FFu);
    EXPECT_EQ(scheme.octaveColors[1], 0x00FFE7u);
}

TEST(ChordRules, UpperOctaveNotesAreLighterByTen)
{
    ColorSystem colors;
    // Base hue 60 with lightness 100: the octave-6 note is drawn at lightness 110, and the third
    // note's 60 + 300 wraps to hue 0.
    const auto scheme = chordrules::ChordColours(colors, Chord({0, 0, 300}, {5, 6, 5}), 60, 100, 255);
    EXPECT_EQ(scheme.colors[1], colors.HHlsToRgb(60, 110, 255, 255));
    EXPECT_EQ(scheme.colors[2], colors.HHlsToRgb(0, 110, 255, 255)) << "wrapped past 360";
}

TEST(ChordRules, ChordListGeometry)
{
    EXPECT_EQ(chordrules::ChordListGrowth(4), 69 + 49);
    EXPECT_EQ(chordrules::ChordListGrowth(3), 69);
    EXPECT_EQ(chordrules::ChordListGrowth(29), 69 + 49 * 9);
    const auto b = chordrules::ChordButtonRect(4);
    EXPECT_EQ(b.left, 110);
    EXPECT_EQ(b.top, 99);
    const auto box = chordrules::ChordNoteBox(3, 2);
    EXPECT_EQ(box.left, 77);
    EXPECT_EQ(box.right, 105);
    EXPECT_EQ(chordrules::PianoNoteBox(7, 6).right, 272);
    // An index past the chord's notes gives an empty box.
    EXPECT_EQ(chordrules::ChordNoteBox(8, 0).right, 0);
}

TEST(ChordRules, ChordFromPianoKeepsEveryKeysOctave)
{
    // E upper, C lower, G lower: the C and G lie below the root.
    const int values[] = {121, 0, 210};
    // The base hue comes out as 120 from the first key's 121, and PlaceNote then recovers each
    // note's octave and hue relative to that base.
    const ChordDef c = chordrules::ChordFromPiano(values, 3, "UserChord");
    EXPECT_EQ(c.baseHue, 120);
    const int expectedOctaves[] = {6, 5, 5};
    const int expectedHues[] = {120, 0, 210};
    for (int i = 0; i < 3; ++i) {
        const PlacedNote p = PlaceNote(c, i, 120);
        EXPECT_EQ(p.octave, expectedOctaves[i]) << i;
        EXPECT_EQ(p.hue, expectedHues[i]) << i;
    }
}

}  // namespace
