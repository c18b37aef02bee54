/*
 * Tests reading chord files. A file holds groups, each a note-count byte and a group-count byte
 * followed by that many chords. Each chord is a 128-byte zero-padded name and one little-endian
 * 32-bit value per note. The tests decode values into hue and octave, place notes relative to a
 * base hue, and keep file order and group counts. They also cut long names, and refuse damaged
 * files while the set stays as it was. They then check the shipped harmony and piano files, the
 * icon layout file, and that CSetupData keeps its previous chords when a read fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ChordDef.h"
#include "ColorSystem.h"
#include "SetupData.h"

namespace {

// Builds chord files byte by byte.
struct ChordFileBuilder {
    std::vector<uint8_t> bytes;
    // Both counts are cut to 8 bits, so a test can write out-of-range counts such as 1 or 8.
    ChordFileBuilder& Group(int noteCount, int groupCount)
    {
        bytes.push_back(static_cast<uint8_t>(noteCount));
        bytes.push_back(static_cast<uint8_t>(groupCount));
        return *this;
    }
    // A longer name is cut to 128 bytes with no terminator; values go out little-endian, negatives
    // as two's complement.
    ChordFileBuilder& Chord(const std::string& name, std::vector<int32_t> values)
    {
        std::string field = name;
        field.resize(128, '\0');
        bytes.insert(bytes.end(), field.begin(), field.end());
        for (int32_t v : values)
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
        return *this;
    }
    // One plain chord per count from first to 7; count 2 holds value v.
    static ChordFileBuilder Complete(int first = 2, int32_t v = 60)
    {
        ChordFileBuilder b;
        for (int n = first; n <= 7; ++n) {
            b.Group(n, 1);
            std::vector<int32_t> values(static_cast<size_t>(n), 0);
            values[1] = v;
            b.Chord("C" + std::to_string(n), values);
        }
        return b;
    }
};

// first is the smallest note count the file must start with: 2 for harmony files and 3 for the
// piano file.
std::string Parse(const ChordFileBuilder& b, ChordSet& out, int first = 2)
{
    return ParseChordFile(b.bytes.data(), b.bytes.size(), out, first).error;
}

const std::string kSetup = TINTONIA_BIN_DIR "/SetUp";

}  // namespace

// From the cases, an even value is the hue in octave 5 and an odd value v is hue v - 1 in octave
// 6. For example, 61 gives hue 60, octave 6.
TEST(ChordFile, ValueEncodesHueAndOctave)
{
    struct Case {
        int32_t value;
        int hue, octave;
    } cases[] = {{61, 60, 6}, {60, 60, 5}, {0, 0, 5}, {1, 0, 6}, {359, 358, 6}, {358, 358, 5}};
    for (const Case& c : cases) {
        ChordSet set;
        ASSERT_EQ(Parse(ChordFileBuilder::Complete(2, c.value), set), "") << c.value;
        const ChordDef& chord = set.find(2)->second;
        EXPECT_EQ(chord.hue[1], c.hue) << c.value;
        EXPECT_EQ(chord.octave[1], c.octave) << c.value;
        EXPECT_EQ(chord.hue[2], 0) << "unused entries stay 0";
        EXPECT_EQ(chord.octave[2], 0);
    }
}

// PlaceNote adds the base to the note's hue and carries past 359 into the next octave. For note 1
// (hue 300, octave 6) with base 60, the sum is 360, which becomes hue 0 in octave 7; with base 59
// it stays 359 in octave 6.
TEST(ChordFile, PlacingWrapsIntoTheNextOctave)
{
    ChordDef chord;
    chord.noteCount = 2;
    chord.hue[0] = 0;
    chord.octave[0] = 5;
    chord.hue[1] = 300;
    chord.octave[1] = 6;
    struct Case {
        int note, base, hue, octave;
    } cases[] = {{1, 60, 0, 7}, {1, 59, 359, 6}, {1, 70, 10, 7}, {0, 0, 0, 5}, {0, 359, 359, 5}};
    for (const Case& c : cases) {
        const PlacedNote placed = PlaceNote(chord, c.note, c.base);
        EXPECT_EQ(placed.hue, c.hue) << c.base;
        EXPECT_EQ(placed.octave, c.octave) << c.base;
    }
}

TEST(ChordFile, GroupsKeepFileOrderAndGroupCount)
{
    ChordFileBuilder b;
    // A group count of 3 is followed by three chords under note count 2. Each chord keeps that
    // count, and GetChords returns them in file order.
    b.Group(2, 3).Chord("First", {0, 60}).Chord("Second", {0, 90}).Chord("Third", {0, 121});
    for (int n = 3; n <= 7; ++n)
        b.Group(n, 1).Chord("N" + std::to_string(n), std::vector<int32_t>(static_cast<size_t>(n), 0));
    b.bytes.insert(b.bytes.end(), {9, 9, 9});  // bytes after the 7-note group are not read
    ChordSet set;
    ASSERT_EQ(Parse(b, set), "");
    std::vector<ChordDef> twos;
    GetChords(set, 2, twos);
    ASSERT_EQ(twos.size(), 3u);
    EXPECT_STREQ(twos[0].name, "First");
    EXPECT_STREQ(twos[2].name, "Third");
    EXPECT_EQ(twos[2].groupCount, 3);
    // sevens is filled beforehand, so its size of 1 shows that GetChords replaces the vector's
    // contents.
    std::vector<ChordDef> sevens{twos[0]};
    GetChords(set, 7, sevens);
    ASSERT_EQ(sevens.size(), 1u);
    EXPECT_EQ(sevens[0].noteCount, 7);
}

TEST(ChordFile, LongNamesAreCutAndTerminated)
{
    ChordFileBuilder b;
    // The 128-byte field has no terminator, and the stored name keeps 63 characters.
    b.Group(2, 1).Chord(std::string(128, 'A'), {0, 60});  // no terminator anywhere in the field
    for (int n = 3; n <= 7; ++n) b.Group(n, 1).Chord("x", std::vector<int32_t>(static_cast<size_t>(n), 0));
    ChordSet set;
    ASSERT_EQ(Parse(b, set), "");
    EXPECT_EQ(std::string(set.find(2)->second.name), std::string(63, 'A'));
}

TEST(ChordFile, DamagedFilesFailAndLeaveTheSetAlone)
{
    // Rewrites the first note-count byte of a complete file.
    auto withGroup = [](int count) {
        ChordFileBuilder b = ChordFileBuilder::Complete();
        b.bytes[0] = static_cast<uint8_t>(count);
        return b;
    };
    // Drops bytes from the end: 3 bytes cuts the last value, and 128 + 28 + 2 removes the whole
    // 7-note group (header, name and seven values).
    auto cut = [](size_t drop) {
        ChordFileBuilder b = ChordFileBuilder::Complete();
        b.bytes.resize(b.bytes.size() - drop);
        return b;
    };
    // The groups jump from 4 to 6 notes, so the parser meets 6 where it expects 5.
    ChordFileBuilder noFive;
    for (int n : {2, 3, 4, 6, 7}) noFive.Group(n, 1).Chord("x", std::vector<int32_t>(static_cast<size_t>(n), 0));
    ChordFileBuilder emptyGroup = ChordFileBuilder::Complete();
    emptyGroup.bytes[1] = 0;
    struct Case {
        const char* what;
        ChordFileBuilder file;
        const char* expect;
    } cases[] = {
        {"count 8", withGroup(8), "note count 8 outside 2..7"},
        {"count 1", withGroup(1), "note count 1 outside 2..7"},
        {"hue 360", ChordFileBuilder::Complete(2, 360), "hue value 360 outside 0..359"},
        {"hue -2", ChordFileBuilder::Complete(2, -2), "hue value -2 outside 0..359"},
        {"missing count", noFive, "group of 6 notes where 5 notes were expected"},
        {"entry cut", cut(3), "chord entry cut short"},
        {"ends after 6", cut(128 + 28 + 2), "no group of 7 notes"},
        {"empty group", emptyGroup, "empty group of 2 notes"},
        {"empty file", ChordFileBuilder{}, "no group of 2 notes"},
    };
    for (const Case& c : cases) {
        ChordSet set;
        // The set starts with one entry; a size of 1 afterwards shows the failed parse added
        // nothing and removed nothing.
        set.emplace(2, ChordDef{});
        const std::string error = Parse(c.file, set);
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(set.size(), 1u) << c.what;
    }
    ChordSet set;
    EXPECT_NE(ReadChordFile("/nonexistent/Consona.csd", set).error, "");
}

TEST(ChordFile, PianoFileStartsAtThree)
{
    ChordSet set;
    // The same file parses when 3 is expected first and fails when 2 is.
    EXPECT_EQ(Parse(ChordFileBuilder::Complete(3), set, 3), "");
    EXPECT_NE(Parse(ChordFileBuilder::Complete(3), set, 2), "");
}

// For every count from 2 to 7, the shipped harmony file needs 1 to kChordIconSlots chords and no
// '-' in any name. Each hue must be a multiple of 30, and pitch = hue + 360 * (octave - 5) must
// rise strictly. For example, hue 60 in octave 6 gives 420.
TEST(ShippedChords, HarmonyFileFollowsTheRules)
{
    ChordSet set;
    ASSERT_EQ(ReadChordFile(kSetup + "/Consona.csd", set).error, "");
    std::vector<ChordDef> chords;
    GetChords(set, 2, chords);
    ASSERT_FALSE(chords.empty());
    EXPECT_STREQ(chords[0].name, "Major2nd");
    EXPECT_EQ(chords[0].hue[0], 0);
    EXPECT_EQ(chords[0].hue[1], 60);
    for (int n = 2; n <= 7; ++n) {
        GetChords(set, n, chords);
        EXPECT_GE(chords.size(), 1u);
        EXPECT_LE(chords.size(), static_cast<size_t>(kChordIconSlots)) << n;
        for (const ChordDef& c : chords) {
            EXPECT_EQ(std::strchr(c.name, '-'), nullptr) << c.name;
            int previousPitch = -1;
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(c.hue[i] % 30, 0) << c.name;
                const int pitch = c.hue[i] + 360 * (c.octave[i] - 5);
                EXPECT_GT(pitch, previousPitch) << c.name << " notes ascend";
                previousPitch = pitch;
            }
        }
    }
}

TEST(ShippedChords, PianoFileHolds38ChordsWithTheMajorTriad)
{
    ChordSet set;
    ASSERT_EQ(ReadChordFile(kSetup + "/Chord.csd", set, 3).error, "");
    // The count holds all chords across every group, and none of them has 2 notes.
    EXPECT_EQ(set.size(), 38u);
    EXPECT_EQ(set.count(2), 0u);
    bool major = false;
    for (const auto& [n, c] : set)
        major |= n == 3 && c.hue[0] == 0 && c.hue[1] == 120 && c.hue[2] == 210 && c.octave[0] == 5 &&
            c.octave[1] == 5 && c.octave[2] == 5;
    EXPECT_TRUE(major);
}

TEST(ShippedChords, IconLayoutHasOneRectanglePerChord)
{
    ChordSet set;
    ASSERT_EQ(ReadChordFile(kSetup + "/Consona.csd", set).error, "");
    std::ifstream ini(kSetup + "/UI_ChordIcon.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    // The layout file uses CRLF lines. Its Number must equal the chord count, with keys running
    // CHORD_0 to CHORD_(count - 1) and none past that.
    EXPECT_NE(text.find("[CHORD]\r\n"), std::string::npos);
    EXPECT_NE(text.find("Number = " + std::to_string(set.size()) + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("CHORD_" + std::to_string(set.size() - 1) + " = ("), std::string::npos);
    EXPECT_EQ(text.find("CHORD_" + std::to_string(set.size()) + " "), std::string::npos);
    EXPECT_EQ(text.find("(0, 0, 0, 0)"), std::string::npos) << "that rectangle reads back as no value";
}

TEST(SetupData, ReadChordsKeepsThePreviousSetOnFailure)
{
    ColorSystem colors;
    CSetupData setup(colors, kSetup);
    // CSetupData is first loaded from the harmony file, so a failed second read has a set to keep.
    const FileResult harmony = setup.ReadChords(kSetup + "/Consona.csd");
    ASSERT_TRUE(harmony) << harmony.error;
    const size_t before = setup.chordSet.size();
    const FileResult piano = setup.ReadChords(kSetup + "/Chord.csd");
    EXPECT_FALSE(piano) << "the piano file lacks the 2-note group";
    EXPECT_NE(piano.error, "");
    EXPECT_EQ(setup.chordSet.size(), before);
    std::vector<ChordDef> triads;
    setup.GetChords(3, triads);
    ASSERT_FALSE(triads.empty());
    // The 3-note chords still come from the harmony file, whose first triad is "Major".
    EXPECT_STREQ(triads[0].name, "Major");
}
