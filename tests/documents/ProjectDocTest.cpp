/*
 * Pins down the byte layout of the project file that ProjectFile::Encode writes and Decode, Write
 * and Read read back, and which fields IsSame compares. Sample fills every field with values that
 * differ by index, so a field written at the wrong offset or slot shows up when the byte tests
 * read numbers at fixed offsets in the 2500-byte fixed part and the history frames after it.
 * Decode is held to three outcomes: damaged input is refused with an error and leaves the target
 * document untouched, impossible values are replaced and listed in a note, and a clean file gives
 * an empty note.
 */
#include "ProjectDoc.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

namespace {

// Builds a document in which neighbouring slots and fields hold different values. For example,
// chordHues[i] is 30 * i, so hue 1 is 30 and hue 2 is 60, as the replacement cases expect. The
// history has three frames: an empty one, one with a single item, and one with 100 copies of an
// item; historyFrameCount is set to match that size of 3.
CProjectDoc Sample()
{
    CProjectDoc d;
    d.mainModeWord = 0x03000402;
    d.mainContrastWord = 0x40300503;
    d.favoritesPath = "/home/me/warm.fsp";
    for (int i = 0; i < 7; ++i) {
        d.contrastBase[i] = Rgb(i, 10, 20);
        d.contrastShown[i] = Rgb(i, 30, 40);
        d.saturationFactors[i] = 0.25 * i;
        d.chordHues[i] = 30 * i;
        d.chordColors[i] = Rgb(100 + i, 0, 0);
        d.chordOctaveColors[i] = Rgb(0, 100 + i, 0);
        d.musicColors[i] = Rgb(0, 0, 100 + i);
        d.musicOctaveColors[i] = Rgb(i, i, i);
        d.editColors[i] = Rgb(50, 60, i);
    }
    d.chordWord = 0x00010C05;
    d.chordName = "Major2nd";
    d.musicWord1 = 0x00011111;
    d.musicWord2 = 0x25;
    d.musicPosition = 123456;
    d.historyPosition = 7;
    d.musicPath = "/music/song.mp3";
    d.editWord = 0x10200503;
    d.editCurrent = Rgb(1, 2, 3);
    d.editStart = Rgb(4, 5, 6);
    // The single item of frame 1 is amplitude 0.5, frequency 440 and colour 255, 0, 0. The layout
    // test reads exactly these numbers from offset 2508, and the replacement test checks that red
    // survives there.
    d.history = {{}, {{0.5f, 440.0f, 255, 0, 0}}, HistoryFrame(100, HistoryItem{1.25f, 261.6f, 1, 2, 3})};
    d.historyFrameCount = 3;
    return d;
}

// Copies the four bytes of v in the host's byte order, so a case can lay a 32-bit value over
// encoded bytes; At32 reads one back the same way.
std::string Le32(int32_t v)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &v, 4);
    return out;
}

int32_t At32(const std::string& bytes, std::size_t at)
{
    int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// A default document encodes as the fixed part alone, all zeros: a frame count of 0 adds no
// history bytes, and empty preview and edit names add no view block. Decoding into a filled Sample
// shows that Decode replaces the history and the chord name rather than merging with them.
TEST(ProjectFile, FreshDocumentIs2500Zeros)
{
    const std::string bytes = ProjectFile::Encode(CProjectDoc());
    EXPECT_EQ(bytes, std::string(2500, '\0'));
    CProjectDoc back = Sample();
    ASSERT_TRUE(ProjectFile::Decode(bytes, back));
    EXPECT_TRUE(back.history.empty());
    EXPECT_EQ(back.chordName, "");
}

TEST(ProjectFile, FieldPlacesAndHistoryFrames)
{
    const std::string bytes = ProjectFile::Encode(Sample());
    // Each frame is a 4-byte item count plus 13 bytes per item. Frame 0 adds 4 bytes, frame 1 adds
    // 4 + 13 and frame 2 adds 4 + 1300, so the total is 2500 + 4 + 17 + 1304 = 3825.
    EXPECT_EQ(bytes.size(), 2500u + 4 + (4 + 13) + (4 + 100 * 13));
    EXPECT_EQ(At32(bytes, 0), 0x03000402);
    EXPECT_EQ(bytes.substr(8, 18), std::string("/home/me/warm.fsp\0", 18));
    double factor1;
    // Saturation factors start at 1032 in 16-byte slots, with the double in the last 8 bytes of
    // each slot. Factor 1 (0.25) is therefore at 1032 + 16 + 8 = 1056.
    std::memcpy(&factor1, bytes.data() + 1032 + 16 + 8, 8);
    EXPECT_EQ(factor1, 0.25);
    EXPECT_EQ(At32(bytes, 1144), 0x00010C05);
    EXPECT_EQ(bytes.substr(1148, 9), std::string("Major2nd\0", 9));
    // Chord hues sit in 12-byte slots from 1276, so hue 1 is at 1288. The fourth-colour case
    // further down shows the chord colour at +4 in the same slot.
    EXPECT_EQ(At32(bytes, 1276 + 12), 30) << "chord hue 1";
    EXPECT_EQ(At32(bytes, 1360), 0x00011111) << "music word 1";
    EXPECT_EQ(At32(bytes, 1376), 3) << "frame count";
    EXPECT_EQ(bytes.substr(1380, 16), std::string("/music/song.mp3\0", 16));
    EXPECT_EQ(At32(bytes, 2460), 0x10200503) << "edit word";
    // Edit colours take 4 bytes each from 2472, so colour 6 is at 2496, the last four bytes of the
    // fixed part.
    EXPECT_EQ(static_cast<uint32_t>(At32(bytes, 2472 + 24)), Rgb(50, 60, 6)) << "edit colour 6";

    // Frame 0's count is at 2500 and frame 1's at 2504. Frame 1's single item fills 2508 to 2520,
    // which puts frame 2's count at 2521.
    EXPECT_EQ(At32(bytes, 2500), 0) << "empty first frame";
    EXPECT_EQ(At32(bytes, 2504), 1);
    float amplitude, frequency;
    std::memcpy(&amplitude, bytes.data() + 2508, 4);
    std::memcpy(&frequency, bytes.data() + 2512, 4);
    EXPECT_EQ(amplitude, 0.5f);
    EXPECT_EQ(frequency, 440.0f);
    // An item is amplitude and frequency as 4-byte floats, then three colour bytes and two zero
    // bytes, 13 bytes in all.
    EXPECT_EQ(bytes.substr(2516, 5), std::string("\xFF\x00\x00\x00\x00", 5)) << "colour, then two zero bytes";
    EXPECT_EQ(At32(bytes, 2521), 100);
}

// Every field read back through real files equals the sample, and writing the decoded document
// again gives identical bytes, so an Encode and Decode round trip loses nothing.
TEST(ProjectFile, WrittenAndReadBackIsByteIdentical)
{
    TempFolder folder;
    const CProjectDoc sample = Sample();
    ASSERT_TRUE(ProjectFile::Write(sample, folder / "a.tna"));
    CProjectDoc back;
    ASSERT_TRUE(ProjectFile::Read(back, folder / "a.tna"));
    EXPECT_EQ(back.favoritesPath, sample.favoritesPath);
    EXPECT_EQ(back.chordName, sample.chordName);
    EXPECT_EQ(back.chordHues, sample.chordHues);
    EXPECT_EQ(back.saturationFactors, sample.saturationFactors);
    EXPECT_EQ(back.musicPath, sample.musicPath);
    EXPECT_EQ(back.history, sample.history);
    EXPECT_EQ(back.editCurrent, sample.editCurrent);
    EXPECT_TRUE(IsSame(back, sample));
    ASSERT_TRUE(ProjectFile::Write(back, folder / "b.tna"));
    EXPECT_EQ(ReadBytes(folder / "a.tna"), ReadBytes(folder / "b.tna"));
}

// The preview's picture and the edit mode's scheme name follow the history in
// a block of their own; a file without them is as before, and a block cut
// short is left out and said.
TEST(ProjectFile, ViewBlockAfterTheHistory)
{
    CProjectDoc sample = Sample();
    const std::size_t plain = ProjectFile::Encode(sample).size();
    sample.previewPath = "/home/me/ticotico.jpg";
    sample.editName = "From ticotico.jpg";
    const std::string bytes = ProjectFile::Encode(sample);
    // The view block is the tag TNAX, four more bytes, a 1024-byte preview path and a 128-byte
    // edit name. Without the two names the encoding keeps its plain size.
    ASSERT_EQ(bytes.size(), plain + 4 + 4 + 1024 + 128);
    EXPECT_EQ(bytes.substr(plain, 4), "TNAX");
    CProjectDoc back;
    const FileResult read = ProjectFile::Decode(bytes, back);
    EXPECT_TRUE(read.ok && read.note.empty()) << read.note;
    EXPECT_EQ(back.previewPath, sample.previewPath);
    EXPECT_EQ(back.editName, sample.editName);
    EXPECT_EQ(back.history, sample.history);

    CProjectDoc cut;
    // Dropping the last 100 bytes leaves a partial block. Decode still succeeds with the history
    // intact, leaves the preview path empty, and reports the cut bytes in the note rather than as
    // an error.
    const FileResult shortened = ProjectFile::Decode(bytes.substr(0, bytes.size() - 100), cut);
    ASSERT_TRUE(shortened.ok);
    EXPECT_TRUE(cut.previewPath.empty());
    EXPECT_NE(shortened.note.find("after the last history frame left out"), std::string::npos) << shortened.note;
}

// A change to a mode or contrast word, the chord, music or edit words and colours, or the frame
// count makes IsSame false. The other fields listed (paths, names, positions, hues, saturation
// factors, octave colours, contrast arrays, current and start edit colours, history items) go
// unnoticed.
TEST(ProjectFile, IsSameLooksAtExactlyItsFields)
{
    struct Case {
        const char* field;
        void (*edit)(CProjectDoc&);
        bool same;
    };
    const Case cases[] = {
        {"mainModeWord", [](CProjectDoc& d) { d.mainModeWord ^= 1; }, false},
        {"mainContrastWord", [](CProjectDoc& d) { d.mainContrastWord ^= 1; }, false},
        {"chordWord", [](CProjectDoc& d) { d.chordWord ^= 1; }, false},
        {"chordColors", [](CProjectDoc& d) { d.chordColors[6] ^= 1; }, false},
        {"musicWord1", [](CProjectDoc& d) { d.musicWord1 ^= 1; }, false},
        {"musicWord2", [](CProjectDoc& d) { d.musicWord2 ^= 1; }, false},
        {"musicColors", [](CProjectDoc& d) { d.musicColors[3] ^= 1; }, false},
        {"historyFrameCount", [](CProjectDoc& d) { d.historyFrameCount += 1; }, false},
        {"editWord", [](CProjectDoc& d) { d.editWord ^= 1; }, false},
        {"editColors", [](CProjectDoc& d) { d.editColors[0] ^= 1; }, false},
        {"favoritesPath", [](CProjectDoc& d) { d.favoritesPath = "noname"; }, true},
        {"contrastBase", [](CProjectDoc& d) { d.contrastBase[0] ^= 1; }, true},
        {"contrastShown", [](CProjectDoc& d) { d.contrastShown[0] ^= 1; }, true},
        {"saturationFactors", [](CProjectDoc& d) { d.saturationFactors[0] = 9; }, true},
        {"chordHues", [](CProjectDoc& d) { d.chordHues[0] = 90; }, true},
        {"chordName", [](CProjectDoc& d) { d.chordName = "Minor3rd"; }, true},
        {"chordOctaveColors", [](CProjectDoc& d) { d.chordOctaveColors[0] ^= 1; }, true},
        {"musicPosition", [](CProjectDoc& d) { d.musicPosition = 1; }, true},
        {"historyPosition", [](CProjectDoc& d) { d.historyPosition = 1; }, true},
        {"musicPath", [](CProjectDoc& d) { d.musicPath = "/other.wav"; }, true},
        {"musicOctaveColors", [](CProjectDoc& d) { d.musicOctaveColors[0] ^= 1; }, true},
        {"editCurrent", [](CProjectDoc& d) { d.editCurrent ^= 1; }, true},
        {"editStart", [](CProjectDoc& d) { d.editStart ^= 1; }, true},
        {"history items", [](CProjectDoc& d) { d.history[1][0].red = 7; }, true},
    };
    for (const Case& c : cases) {
        CProjectDoc changed = Sample();
        c.edit(changed);
        // Each edit starts from a fresh Sample, so exactly one field differs in each comparison.
        EXPECT_EQ(IsSame(Sample(), changed), c.same) << c.field;
    }
}

// Every case must fail, name its problem in the error and leave doc as it was. The marker chord
// name and the three history frames show that Decode writes to the document only once the whole
// input is accepted.
TEST(ProjectFile, DamagedFilesAreRefusedAndChangeNothing)
{
    const std::string good = ProjectFile::Encode(Sample());
    // Overwrites bytes.size() bytes of a copy of the good encoding, starting at at, so the length
    // stays the same.
    auto with = [&](std::size_t at, const std::string& bytes) {
        std::string out = good;
        out.replace(at, bytes.size(), bytes);
        return out;
    };
    // The fixed part alone still says 3 frames but has none after it.
    const std::string fixed = good.substr(0, 2500);
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // Offset 2521 is frame 2's item count and 2500 is frame 0's; 2508 is the first item's
    // amplitude. A negative amplitude is refused here, while one above 100 is replaced in the next
    // test. Each word case changes one field of a sample word: for example, 0x00010C08 differs
    // from 0x00010C05 only in its low byte, which the error calls the chord note count.
    const Case cases[] = {
        {"empty", "", "too short"},
        {"shorter than the fixed part", good.substr(0, 2499), "too short"},
        {"frames missing", fixed, "history frames"},
        {"negative frame count", with(1376, Le32(-1)), "history frames"},
        {"frame count beyond the size", with(1376, Le32(1000)), "history frames"},
        {"101 items", with(2500 + 4 + 17, Le32(101)), "0 to 100"},
        {"negative items", with(2500, Le32(-5)), "0 to 100"},
        {"NaN amplitude", with(2508, Le32(0x7FC00000)), "amplitude nan"},
        {"infinite amplitude", with(2508, Le32(0x7F800000)), "amplitude inf"},
        {"negative amplitude", with(2508, Le32(static_cast<int32_t>(0xBF800000))), "amplitude -1"},
        {"last frame cut short", good.substr(0, good.size() - 1), "ends inside"},
        {"mode 3", with(0, Le32(0x03000003)), "mode 3 outside 0..2"},
        {"selected colour 7", with(4, Le32(0x40300703)), "selected scheme colour 7"},
        {"note count 8", with(1144, Le32(0x00010C08)), "chord note count 8"},
        {"chord index 101", with(1144, Le32(0x00016505)), "chord index 101"},
        {"music colour count position 6", with(1364, Le32(0x26)), "music colour count"},
        {"edit colour count 9", with(2460, Le32(0x10200903)), "edit colour count 9"},
    };
    for (const Case& c : cases) {
        CProjectDoc doc = Sample();
        doc.chordName = "untouched";
        const FileResult r = ProjectFile::Decode(c.bytes, doc);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
        EXPECT_EQ(doc.chordName, "untouched") << c.what;
        EXPECT_EQ(doc.history.size(), 3u) << c.what;
    }

    TempFolder folder;
    CProjectDoc doc;
    // A missing file gives an error that names the path.
    const FileResult missing = ProjectFile::Read(doc, folder / "none.tna");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("none.tna"), std::string::npos);
}

// Host-order bytes of a double, for overwriting a saturation factor in place.
std::string Le64(double v)
{
    std::string out(8, '\0');
    std::memcpy(out.data(), &v, 8);
    return out;
}

// Host-order bytes of a float, for overwriting an item's amplitude or frequency in place.
std::string LeFloat(float v)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &v, 4);
    return out;
}

// Each case damages one value that Decode can repair. Decode must still succeed, give the value,
// its position and its replacement in the note, and leave the neighbouring values as they were.
TEST(ProjectFile, ImpossibleValuesAreReplacedAndNamed)
{
    const std::string good = ProjectFile::Encode(Sample());
    // Item 1 of frame 2 starts after frame 1's count and frame 2's count.
    const std::size_t item = 2500 + 4 + 4;
    auto with = [&](std::size_t at, const std::string& bytes) {
        std::string out = good;
        out.replace(at, bytes.size(), bytes);
        return out;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
        std::function<bool(const CProjectDoc&)> check;
    };
    // Notes count positions from 1, so the hue at 1276 + 12 is chordHues[1] and is called chord
    // hue 2. Hues are brought into 0..359: 2147483647 becomes 359 and -30 becomes 0. NaN and
    // infinite saturation factors become 0.
    const Case cases[] = {
        {"hue 0x7FFFFFFF", with(1276 + 12, Le32(0x7FFFFFFF)), "chord hue 2 of 2147483647 degrees replaced by 359",
            [](const CProjectDoc& d) { return d.chordHues[1] == 359 && d.chordHues[2] == 60; }},
        {"hue -30", with(1276, Le32(-30)), "chord hue 1 of -30 degrees replaced by 0",
            [](const CProjectDoc& d) { return d.chordHues[0] == 0; }},
        {"NaN saturation", with(1032 + 8, Le64(nan)), "saturation factor 1 of nan replaced by 0",
            [](const CProjectDoc& d) { return d.saturationFactors[0] == 0 && d.saturationFactors[1] == 0.25; }},
        {"infinite saturation", with(1032 + 16 * 6 + 8, Le64(inf)), "saturation factor 7 of inf",
            [](const CProjectDoc& d) { return d.saturationFactors[6] == 0; }},
        {"loud and far-off voice", with(item, LeFloat(1e30f) + LeFloat(-1e30f)),
            "1 history amplitude(s) above 100 replaced by 100; 1 history frequency(ies) outside 0..384000 Hz",
            [](const CProjectDoc& d) {
                // Amplitude 1e30 is cut to 100 and frequency -1e30 becomes 0, while the item's red
                // byte stays 255.
                return d.history[1][0].amplitude == 100 && d.history[1][0].frequency == 0 && d.history[1][0].red == 255;
            }},
        {"a path without an end", with(8, std::string(1024, 'p')), "favourites path fills its 1024-byte field",
            [](const CProjectDoc& d) { return d.favoritesPath == std::string(1023, 'p'); }},
        {"a sound path without an end", with(1380, std::string(1024, 'm')), "sound file path fills",
            [](const CProjectDoc& d) { return d.musicPath == std::string(1023, 'm') && d.chordName == "Major2nd"; }},
        {"a fourth colour byte", with(1148 + 128 + 4, Le32(static_cast<int32_t>(0xFF000064))),
            "1 colour(s) with a fourth byte (the first 0xFF000064)",
            [](const CProjectDoc& d) { return d.chordColors[0] == 0x64u && IsSame(d, Sample()); }},
        {"trailing bytes", good + "junk", "4 byte(s) after the last history frame left out",
            [](const CProjectDoc& d) { return d.history.size() == 3 && d.history[2].size() == 100; }},
    };
    // A 1024-byte path with no zero byte keeps its first 1023 bytes, and the chord name after the
    // sound path is unharmed. A colour word's fourth byte is dropped, so 0xFF000064 reads as 0x64,
    // the sample's Rgb(100, 0, 0), and IsSame still holds. Trailing bytes that are not a view
    // block are left out and counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProjectDoc doc;
        const FileResult r = ProjectFile::Decode(c.bytes, doc);
        ASSERT_TRUE(r) << r.error;
        EXPECT_NE(r.note.find(c.says), std::string::npos) << r.note;
        EXPECT_TRUE(c.check(doc));
    }
    CProjectDoc doc;
    // The unchanged encoding gives an empty note, so each note above comes from its single change.
    const FileResult clean = ProjectFile::Decode(good, doc);
    EXPECT_TRUE(clean.note.empty()) << clean.note;
}

// A text field with no zero byte ends one byte short of its field: 1023 of 1024 bytes for the path
// and 127 of 128 for the chord name.
TEST(ProjectFile, TextFieldsWithoutTerminatorEndInsideTheirField)
{
    std::string bytes = ProjectFile::Encode(CProjectDoc());
    bytes.replace(8, 1024, std::string(1024, 'p'));
    bytes.replace(1148, 128, std::string(128, 'c'));
    CProjectDoc doc;
    ASSERT_TRUE(ProjectFile::Decode(bytes, doc));
    EXPECT_EQ(doc.favoritesPath, std::string(1023, 'p'));
    EXPECT_EQ(doc.chordName, std::string(127, 'c'));
}

}  // namespace
