/*
 * Exercises PlugInHost against the fake source modules loaded under the name "hosttest". It covers
 * binding in name order, choosing a source by extension or by WAVE content, passing open, play,
 * seek and query calls to the current source, and feeding MIDI notes to the music analyser through
 * HostAnalysisSource. The fixture starts the host with a notify window and 20 buffers of 47040
 * bytes, and unloads the modules before the window fixture tears down. Current() reaches the fake
 * player behind the current source, so tests read its counters (opens, closes, stops, plays) to
 * see what the host called on it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeSource.h"
#include "HostAnalysisSource.h"
#include "PlayerHarness.h"
#include "PlugInHost.h"

namespace {

class PlugInHostTest : public test::WindowFixture {
protected:
    void SetUp() override
    {
        test::WindowFixture::SetUp();
        // Init answers 1 on success. The 20 and 47040 become the buffer count and size OpenFile
        // passes on when none are given, as OpenUsesTheDefaultsAndClosesTheSourceBefore checks.
        ASSERT_EQ(host_.Init(window_, 20, 47040, "hosttest"), 1);
    }
    void TearDown() override
    {
        // Modules are unloaded while the notify window they were given still exists; the base
        // teardown comes only after.
        host_.UnloadAll();
        test::WindowFixture::TearDown();
    }
    // Gives the empty string when no source is current, so comparing with "" means nothing was
    // picked.
    std::string CurrentName() const { return host_.CurrentSource() ? host_.CurrentSource()->name : ""; }
    // Needs a current source, and casts its player to the fake type to read the fake's counters.
    FakePlayer& Current() const { return *static_cast<FakePlayer*>(host_.CurrentSource()->player); }

    PlugInHost host_;
};

TEST_F(PlugInHostTest, BindsEveryModuleWithAnInterfaceInNameOrder)
{
    // PlugIn(i) follows the order of module names, and each bound player was handed the fixture's
    // window.
    const char* expected[] = {"a_mpeg", "b_wave", "c_wave_too", "d_midi", "e_noseek", "g_live"};
    ASSERT_EQ(host_.PlugInCount(), 6) << "a null interface and a module without one are left out";
    for (int i = 0; i < host_.PlugInCount(); ++i) {
        EXPECT_STREQ(host_.PlugIn(i)->name, expected[i]);
        EXPECT_EQ(static_cast<FakePlayer*>(host_.PlugIn(i)->player)->window, window_) << "told the notify window";
    }
    PlugInHost other;
    // Init without a notify window fails with 0 and binds no module.
    EXPECT_EQ(other.Init(nullptr, 20, 47040, "hosttest"), 0);
    EXPECT_EQ(other.PlugInCount(), 0);
}

TEST_F(PlugInHostTest, PicksTheSourceByExtension)
{
    struct Case {
        const char* file;
        const char* source;  // "" when no source fits
    };
    // Extension matching ignores case and the directory part, and a part of a listed extension is
    // enough: "x.P3" fits a_mpeg and "x.WA" fits b_wave. "x.wave" goes to c_wave_too rather than
    // b_wave. "song." and "album.mp3/track" have no usable extension, and .liv fits nothing
    // although g_live is loaded.
    const Case cases[] = {
        {"song.mp3", "a_mpeg"},
        {"/music/SONG.Mp2", "a_mpeg"},
        {"x.P3", "a_mpeg"},
        {"x.WA", "b_wave"},
        {"x.wav", "b_wave"},
        {"x.wave", "c_wave_too"},
        {"a.mid", "d_midi"},
        {"a.MIDI", "d_midi"},
        {"take.noseek", "e_noseek"},
        {"noext", ""},
        {"song.", ""},
        {"live.liv", ""},
        {"album.mp3/track", ""},
        {"x.ogg", ""},
        {"x.nul", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // An empty expected name marks a file that no source fits; both IsSupported and OpenFile
        // must then answer 0.
        const bool fits = *c.source != '\0';
        EXPECT_EQ(host_.IsSupported(c.file), fits ? 1 : 0);
        EXPECT_EQ(host_.OpenFile(c.file), fits ? 1 : 0);
        if (fits) {
            EXPECT_EQ(CurrentName(), c.source);
            // The fake receives the file name exactly as given, with case and directory kept.
            EXPECT_STREQ(Current().lastOpen.fileName, c.file);
        }
    }
}

// A file whose content says WAVE of samples goes to the source that claims .wav,
// whatever it is called, and only that source judges it; MPEG audio inside RIFF
// (format tag 0x0055) keeps the name's source and the others after it.
TEST_F(PlugInHostTest, WaveContentPicksTheWaveSourceAlone)
{
    // A directory named after the process id keeps concurrent test runs from writing the same
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tna-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto wave = [&](const std::string& name, uint16_t tag) {
        // The header is 20 + 2 + 22 = 44 bytes with an empty data chunk; only the two format-tag
        // bytes differ between calls.
        std::string b = std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20);
        b += char(tag & 0xFF), b += char(tag >> 8);
        b += std::string("\x01\0\x44\xAC\0\0\x88\x58\x01\0\x02\0\x10\0data\0\0\0\0", 22);
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << b;
        return path;
    };
    // The names point to other sources than the content does. fail.mp3 fails to open, as in
    // AFailedOpenLeavesThePickCurrent, and so does fail-layer3.wav.
    const std::string pcm = wave("song.mp3", 1), failing = wave("fail.mp3", 1), mpeg = wave("fail-layer3.wav", 0x55);
    ASSERT_EQ(host_.OpenFile(pcm.c_str()), 1);
    EXPECT_EQ(CurrentName(), "b_wave");
    std::vector<std::string> reasons;
    // With kSourcePcmFile the host tries sources of that type and gathers each refusal in reasons.
    // PCM-in-WAVE content goes to b_wave alone, so its failure ends the search with 0.
    EXPECT_EQ(host_.OpenFileWithAny(failing.c_str(), kSourcePcmFile, &reasons), 0);
    EXPECT_EQ(CurrentName(), "b_wave") << "no other source was tried after it";
    EXPECT_EQ(static_cast<FakePlayer*>(host_.PlugIn(0)->player)->opens, 0) << "the MPEG source never saw a WAVE file";
    // Here the wave source refuses and the search goes on to a_mpeg, whose single open also fails,
    // so the result is still 0.
    EXPECT_EQ(host_.OpenFileWithAny(mpeg.c_str(), kSourcePcmFile, &reasons), 0);
    EXPECT_EQ(static_cast<FakePlayer*>(host_.PlugIn(0)->player)->opens, 1) << "MPEG inside RIFF";
    std::filesystem::remove_all(dir);
}

TEST_F(PlugInHostTest, OpenUsesTheDefaultsAndClosesTheSourceBefore)
{
    ASSERT_EQ(host_.OpenFile("a.mp3"), 1);
    FakePlayer& mpeg = Current();
    EXPECT_EQ(mpeg.lastOpen.size, sizeof(OpenParams));
    EXPECT_EQ(mpeg.lastOpen.bufferCount, 20u);
    EXPECT_EQ(mpeg.lastOpen.bufferSize, 47040u);
    // Opening another file closes the earlier source once before the new one opens; mpeg still
    // refers to the a_mpeg fake, which stays loaded.
    ASSERT_EQ(host_.OpenFile("b.wav", 8, 4096), 1);
    EXPECT_EQ(mpeg.closes, 1);
    EXPECT_EQ(Current().lastOpen.bufferCount, 8u);
    EXPECT_EQ(Current().lastOpen.bufferSize, 4096u);

    EXPECT_EQ(host_.OpenFile(nullptr), 1) << "no name: the first source without files";
    EXPECT_EQ(CurrentName(), "g_live");
}

TEST_F(PlugInHostTest, AFailedOpenLeavesThePickCurrent)
{
    // A refused open still leaves a_mpeg current, so the following Play reaches it and the fake
    // reports playing.
    EXPECT_EQ(host_.OpenFile("fail.mp3"), 0);
    EXPECT_EQ(CurrentName(), "a_mpeg");
    EXPECT_EQ(host_.Play(), 1);
    EXPECT_EQ(host_.IsPlaying(), 1);
}

TEST_F(PlugInHostTest, PlayOnAPlayingSourceStopsItFirst)
{
    ASSERT_EQ(host_.OpenFile("a.mp3"), 1);
    EXPECT_EQ(host_.Play(), 1);
    const int stops = Current().stops;
    // The second Play stops the playing source once before starting it again, so plays counts both
    // calls.
    EXPECT_EQ(host_.Play(), 1);
    EXPECT_EQ(Current().stops, stops + 1);
    EXPECT_EQ(Current().plays, 2);
}

TEST_F(PlugInHostTest, SeekStopsSeeksAndPlaysOnlyWithASeekSlot)
{
    // e_noseek lacks a Seek slot: Seek still answers 1, and the host neither stops the source nor
    // halts playback.
    ASSERT_EQ(host_.OpenFile("take.noseek"), 1);
    ASSERT_EQ(host_.Play(), 1);
    const int stops = Current().stops;
    EXPECT_EQ(host_.Seek(100), 1);
    EXPECT_EQ(Current().stops, stops);
    EXPECT_EQ(host_.IsPlaying(), 1);

    // a_mpeg has a Seek slot: the host stops it, seeks to the byte offset and plays again. plays
    // is 1 because this source was not playing before the seek.
    ASSERT_EQ(host_.OpenFile("a.mp3"), 1);
    EXPECT_EQ(host_.Seek(4096), 1);
    EXPECT_EQ(Current().lastSeek, 4096u);
    EXPECT_EQ(Current().plays, 1);
    EXPECT_EQ(host_.IsPlaying(), 1);
}

TEST_F(PlugInHostTest, QueriesFollowTheCurrentSourceAndAnswerZeroWithout)
{
    // With no current source every call answers 0 without reaching any player.
    EXPECT_EQ(host_.Play(), 0);
    EXPECT_EQ(host_.Stop(), 0);
    EXPECT_EQ(host_.Pause(), 0);
    EXPECT_EQ(host_.Seek(5), 0);
    EXPECT_EQ(host_.IsFileSource(), 0);
    EXPECT_EQ(host_.GetSampleRate(), 0u);
    std::uint8_t buffer[16];
    std::uint32_t offset = 0;
    EXPECT_EQ(host_.GetPlayedDataAligned(buffer, 16, &offset, 2), 0);

    ASSERT_EQ(host_.OpenFile("a.mid"), 1);
    EXPECT_EQ(host_.IsFileSource(), 1);
    EXPECT_EQ(host_.IsMidiSource(), 1);
    EXPECT_EQ(host_.IsWaveSource(), 0);
    EXPECT_EQ(host_.Pause(), 0) << "no pause slot";
    MidiNoteTable notes;
    EXPECT_EQ(host_.GetNoteTable(notes), 0) << "not playing";
    host_.SeekMs(10);

    ASSERT_EQ(host_.OpenFile("a.mp3"), 1);
    EXPECT_EQ(host_.IsWaveSource(), 1);
    // Rate, channels, bits and length come from the a_mpeg fake, and the position is 0 because it
    // has no position slot.
    EXPECT_EQ(host_.GetSampleRate(), 22050u);
    EXPECT_EQ(host_.GetChannels(), 2u);
    EXPECT_EQ(host_.GetBitsPerSample(), 16u);
    EXPECT_EQ(host_.GetLength(), 1234u);
    EXPECT_EQ(host_.GetPosition(), 0u) << "no position slot";

    // UnloadAll drops the current source as well as the list, so CurrentSource answers nullptr
    // afterwards.
    host_.UnloadAll();
    EXPECT_EQ(host_.CurrentSource(), nullptr);
    EXPECT_EQ(host_.PlugInCount(), 0);
}

TEST(PlugInHostFilter, MatchesPatternsAfterEachDescription)
{
    const char* mpeg = "Mpeg Audio Files (*.MP3;*.MP2;*.MP1)|*.MP3;*.MP2;*.MP1|";
    struct Case {
        const char* filter;
        const char* extension;
        bool matches;
    };
    // Only the pattern field after each description counts, and a pattern need only contain the
    // extension, so "P3" matches *.MP3. A filter whose pattern field is not closed by a bar, or
    // with no bars at all, matches nothing.
    const Case cases[] = {
        {mpeg, "MP1", true},
        {mpeg, "P3", true},
        {mpeg, "MPEG", false},
        {mpeg, "FILES", false},
        {"A (*.X)|*.X|B (*.Y)|*.Y|", "Y", true},
        {"no bars at all", "X", false},
        {"Broken (*.X)|*.X", "X", false},
        {"", "X", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlugInHost::FilterMatches(c.filter, c.extension), c.matches) << c.filter << " / " << c.extension;
}

// Keeps every OnVoices call as one frame of copied voices, so the test can count calls and look at
// each frame's voices.
struct VoiceLog : AnalysisSink {
    void OnVoices(const MusicVoice* voices, int count) override { frames.emplace_back(voices, voices + count); }
    std::vector<std::vector<MusicVoice>> frames;
};

TEST_F(PlugInHostTest, MidiNotesReachTheAnalyserOnlyWhilePlaying)
{
    ASSERT_EQ(host_.OpenFile("a.mid"), 1);
    MidiNoteTable& notes = Current().notes;
    // Only these two entries of the fake's note table are set, one on channel 0 and one on channel
    // 9.
    notes.notes[0][69] = {1, 127, 440.0f};
    notes.notes[9][36] = {1, 100, 65.4f};
    CMusicAnalyser analyser;
    HostAnalysisSource source(host_);
    VoiceLog log;
    analyser.Analyse(0, source, log);
    EXPECT_TRUE(log.frames.empty()) << "not playing: the table is not asked for";

    ASSERT_EQ(host_.Play(), 1);
    analyser.Analyse(0, source, log);
    ASSERT_EQ(log.frames.size(), 1u);
    const std::vector<MusicVoice>& voices = log.frames[0];
    ASSERT_EQ(voices.size(), 2u);
    // Here the channel 0 note comes first. The bin, the level of 253 and both colour triples pin
    // what the analyser derives from these two notes.
    EXPECT_EQ(voices[0].bin, 20);
    EXPECT_EQ(VoiceLevel(voices[0].amplitude), 253);
    EXPECT_EQ((std::array<int, 3>{voices[0].red, voices[0].green, voices[0].blue}), (std::array<int, 3>{163, 0, 255}));
    EXPECT_EQ((std::array<int, 3>{voices[1].red, voices[1].green, voices[1].blue}), (std::array<int, 3>{0, 124, 92}));

    host_.Stop();
    // Once stopped, the source gives no table, so the log still holds the single frame.
    analyser.Analyse(0, source, log);
    EXPECT_EQ(log.frames.size(), 1u);
}

}  // namespace
