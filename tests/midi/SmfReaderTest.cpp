/*
 * Exercises ReadSmf and ReadSmfFile on files built with SmfBuilder. The cases cover millisecond
 * times under changing tempo and the merge of several tracks into one ordered event list. They
 * also cover refusal of files that cannot be played, and recovery when a length runs past the
 * data, where reading succeeds with a note and keeps the events read before the fault. The last
 * test writes a seed corpus for fuzzing.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "SmfBuilder.h"
#include "SmfReader.h"

namespace {

using smf::Bytes;
using smf::Track;

// ReadSmf returns a FileResult that converts to bool and carries error or note text.
FileResult Read(const Bytes& bytes, MidiSong& song) { return ReadSmf(bytes.data(), bytes.size(), song); }

TEST(SmfReader, TimesFollowTheTempoInForce)
{
    struct Case {
        const char* what;
        Track track;
        std::uint32_t expectedMs;
    };
    // A quarter is 480 ticks and, without a usable tempo, lasts 600 ms; a change at tick 480
    // leaves the first quarter at 600 ms and makes the second 1000, 1600 in all.
    const Case cases[] = {
        {"no tempo: 100 bpm, a quarter note lasts 600 ms", Track().Event(0, {0x90, 60, 90}).Event(480, {0x80, 60, 0}),
            600},
        {"FF 51 500000 at tick 0: tick 960 is 1000 ms",
            Track().Tempo(0, 500000).Event(0, {0x90, 60, 90}).Event(960, {0x80, 60, 0}), 1000},
        {"a tempo of 0 is ignored", Track().Tempo(0, 0).Event(0, {0x90, 60, 90}).Event(480, {0x80, 60, 0}), 600},
        {"a short tempo event is ignored",
            Track().Event(0, {0xFF, 0x51, 2, 0x07, 0xA1}).Event(0, {0x90, 60, 90}).Event(480, {0x80, 60, 0}), 600},
        {"a tempo change applies from the next tick on",
            Track().Event(0, {0x90, 60, 90}).Tempo(480, 1000000).Event(480, {0x80, 60, 0}), 1600},
    };
    for (const Case& c : cases) {
        Track t = c.track;
        MidiSong song;
        ASSERT_TRUE(Read(smf::File({t.End()}), song)) << c.what;
        EXPECT_EQ(song.LengthMs(), c.expectedMs) << c.what;
        // End is not kept as an event, so the note off is last.
        EXPECT_EQ(song.events.back().message, 0x3C80u) << c.what;
    }
}

TEST(SmfReader, MergesTracksByTickWithTiesInFileOrderAndKeepsOnlyWhatPlays)
{
    Track conductor;
    // 600000 µs a quarter is 100 bpm, a 600 ms quarter; the conductor's End at tick 960 adds no
    // event.
    conductor.Tempo(0, 600000).Meter(0, 3, 2).Event(0, {0xFF, 0x03, 4, 'N', 'a', 'm', 'e'}).End(960);
    Track a;
    // {62, 100} rides on the running status 0x90.
    a.Event(0, {0xC0, 5}).Event(0, {0x90, 60, 100}).Event(480, {62, 100}).Event(0, {0xF0, 3, 1, 2, 0xF7});
    a.Event(0, {0x91, 64, 1}).End();
    Track b;
    b.Event(480, {0x92, 67, 80}).Event(0, {0xD2, 40}).End();
    MidiSong song;
    ASSERT_TRUE(Read(smf::File({conductor, a, b}), song));
    std::vector<std::uint32_t> messages;
    for (const MidiEvent& e : song.events) messages.push_back(e.message);
    const std::vector<std::uint32_t> expected = {
        kMetaTempo, kMetaTimeSignature, 0x05C0, 0x643C90, 0x643E90, 0x014091, 0x504392, 0x28D2};
    EXPECT_EQ(messages, expected) << "running status, one-byte messages, sysex and text skipped";
    EXPECT_EQ(song.events[0].meta, 600000u);
    // The numerator sits in the top byte of meta.
    EXPECT_EQ(song.events[1].meta >> 24, 3u);
    // events[4] is the running-status note at tick 480, one quarter or 600 ms in.
    EXPECT_EQ(song.events[4].ms, 600u);
    EXPECT_FLOAT_EQ(song.events[4].quarters, 1.0f);
    EXPECT_EQ(song.tempoEvents, std::vector<std::size_t>{0});
    EXPECT_EQ(song.meterEvents, std::vector<std::size_t>{1});
    EXPECT_DOUBLE_EQ(song.finalTempo, 100.0);
    EXPECT_TRUE(song.HasChannel(0) && song.HasChannel(1) && song.HasChannel(2));
    // Channels run from 0 to 15, so 16 and -1 are out of range.
    EXPECT_FALSE(song.HasChannel(3) || song.HasChannel(16) || song.HasChannel(-1));
}

TEST(SmfReader, ReadsAOneEventFileAndAnEmptyOne)
{
    MidiSong song;
    ASSERT_TRUE(Read(smf::File({Track().Event(0, {0x90, 69, 127}).End()}), song));
    ASSERT_EQ(song.events.size(), 1u);
    // With its one event at 0 the song is 0 ms long; a track holding only End yields no events.
    EXPECT_EQ(song.LengthMs(), 0u);
    ASSERT_TRUE(Read(smf::File({Track().End()}), song));
    EXPECT_TRUE(song.events.empty());
    EXPECT_EQ(song.LengthMs(), 0u);
}

TEST(SmfReader, TripletsDoNotDriftOverThreeHundredNotes)
{
    Track t;
    // 160 ticks is a third of a quarter, 200 ms at the default tempo.
    for (int i = 0; i < 300; ++i) t.Event(i == 0 ? 0 : 160, {0x90, 60, 90});
    MidiSong song;
    ASSERT_TRUE(Read(smf::File({t.End()}), song));
    // 299 gaps of 200 ms sum to exactly 59800.
    EXPECT_EQ(song.LengthMs(), 59800u) << "299 thirds of a 600 ms quarter";
}

TEST(SmfReader, RefusesWhatItCannotPlay)
{
    struct Case {
        const char* what;
        Bytes bytes;
        const char* words;
    };
    // The header is 14 bytes, so index 3 is the last letter of MThd, 11 the low byte of the track
    // count and 17 the last letter of MTrk.
    Bytes notHeader = smf::File({Track().End()});
    notHeader[3] = 'x';
    Bytes badChunk = smf::File({Track().End()});
    badChunk[17] = 'x';
    Bytes missingTrack = smf::File({Track().End()});
    // The header now claims two tracks while only one chunk follows.
    missingTrack[11] = 2;
    const Case cases[] = {
        {"no MThd", notHeader, "MThd"},
        {"empty", Bytes{}, "MThd"},
        {"division 0", smf::File({Track().End()}, 0), "division 0"},
        {"SMPTE division", smf::File({Track().End()}, 0xE728), "SMPTE"},
        {"bad track chunk", badChunk, "MTrk"},
        {"a track missing", missingTrack, "track 2"},
        {"format 2", smf::File({Track().End()}, 480, 2), "format 2"},
    };
    for (const Case& c : cases) {
        MidiSong song;
        const FileResult r = Read(c.bytes, song);
        EXPECT_FALSE(r) << c.what;
        // Each refusal names what was wrong in r.error.
        EXPECT_NE(r.error.find(c.words), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(SmfReader, LengthsRunningPastTheDataEndTheTrackThere)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t events;
    };
    Bytes longChunk = smf::File({Track().Event(0, {0x90, 60, 90}).Event(10, {0x80, 60, 0})});
    // Index 21 is the low byte of the track length; 0x7F claims more bytes than follow.
    longChunk[21] = 0x7F;  // chunk length far beyond the file
    Bytes cutNote = smf::File({Track().Event(0, {0x90, 60, 90}).Event(10, {0x80, 60})});
    Bytes endlessDelta = smf::File({Track().Event(0, {0x90, 60, 90})});
    // Two bytes with the top bit set start a delta time that never ends; the length grows by 2 to
    // include them.
    endlessDelta.insert(endlessDelta.end(), {0xFF, 0xFF});
    endlessDelta[21] += 2;
    Bytes longMeta = smf::File({Track().Event(0, {0x90, 60, 90}).Event(0, {0xFF, 0x01, 0x7F, 'a'})});
    // 0x8F 0xFF 0xFF 0x7F reads as a length far beyond the chunk.
    Bytes longSysex = smf::File({Track().Event(0, {0x90, 60, 90}).Event(0, {0xF0, 0x8F, 0xFF, 0xFF, 0x7F})});
    // A data byte with no status before it has nothing to run on, so no event is kept.
    Bytes noStatus = smf::File({Track().Event(0, {60, 90})});
    const Case cases[] = {
        {"chunk longer than the file", longChunk, 2},
        {"note cut short", cutNote, 1},
        {"delta time past the end", endlessDelta, 1},
        {"meta event longer than its chunk", longMeta, 1},
        {"sysex longer than its chunk", longSysex, 1},
        {"running status without a status", noStatus, 0},
    };
    for (const Case& c : cases) {
        MidiSong song;
        const FileResult r = Read(c.bytes, song);
        ASSERT_TRUE(r) << c.what << ": " << r.error;
        // A successful read still carries a note describing the damage.
        EXPECT_FALSE(r.note.empty()) << c.what;
        EXPECT_EQ(song.events.size(), c.events) << c.what;
    }
}

TEST(SmfReader, ReadsFilesAndNamesTheFileInItsFailures)
{
    const std::string dir = testing::TempDir();
    const std::string good = dir + "/smf-good-" + std::to_string(getpid()) + ".mid";
    smf::Write(good, smf::HeldA4());
    MidiSong song;
    EXPECT_TRUE(ReadSmfFile(good, song));
    EXPECT_EQ(song.LengthMs(), 2000u);
    EXPECT_DOUBLE_EQ(song.finalTempo, 120.0);
    std::filesystem::remove(good);
    // The file is gone, so reading fails and the message includes its path.
    const FileResult missing = ReadSmfFile(good, song);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find(good), std::string::npos);
}

// The fuzz target's seed corpus: every kind of file the reader tests build.
TEST(SmfReader, WritesTheFuzzCorpus)
{
    // The seeds include a format 0 file with division 96 and no End, and the SMPTE file the reader
    // refuses.
    std::filesystem::create_directories(TINTONIA_FUZZ_CORPUS);
    Track conductor;
    conductor.Tempo(0, 600000).Meter(0, 6, 3).Event(0, {0xFF, 0x03, 1, 'N'}).End(960);
    Track notes;
    notes.Event(0, {0xC0, 5}).Event(0, {0x90, 60, 100}).Event(480, {62, 0}).Event(0, {0xF0, 2, 1, 0xF7});
    notes.Event(0, {0xB0, 101, 0}).Event(0, {0xB0, 100, 1}).Event(0, {0xB0, 6, 96}).Event(0, {0xE0, 0, 64});
    const std::vector<Bytes> seeds = {smf::HeldA4(), smf::File({conductor, notes.End()}),
        smf::File({Track().Event(0, {0x90, 69, 127})}, 96, 0), smf::File({Track().End()}, 0xE728)};
    for (std::size_t i = 0; i < seeds.size(); ++i)
        smf::Write(std::string(TINTONIA_FUZZ_CORPUS) + "/seed" + std::to_string(i) + ".mid", seeds[i]);
    EXPECT_TRUE(std::filesystem::exists(std::string(TINTONIA_FUZZ_CORPUS) + "/seed0.mid"));
}

}  // namespace
