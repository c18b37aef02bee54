/*
 * Drives the TalMidOut player end to end with an injected millisecond clock and a recording MIDI
 * port, so timing can be checked to the millisecond. The fixture writes a song to a temporary file
 * and opens it. It then either ticks the player one millisecond at a time or moves the clock
 * without ticking to stand for a pause. Every message the port receives is stamped with the
 * fixture's current time. Later tests switch to the real timer and worker to race commands against
 * the song's end, and load the built plug-in through PlugInHost to play on the built-in
 * synthesiser.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <thread>

#include "MidiRecording.h"
#include "MusicAnalyser.h"
#include "PlayerHarness.h"
#include "PlugInHost.h"
#include "SmfBuilder.h"
#include "TalMidOut.h"

namespace {

std::string TempMid(const char* name, const smf::Bytes& bytes)
{
    // The process id keeps test processes running in parallel from writing the same file.
    const std::string path = testing::TempDir() + "/" + name + "-" + std::to_string(getpid()) + ".mid";
    smf::Write(path, bytes);
    return path;
}

class MidiPlayerTest : public test::WindowFixture {
protected:
    void SetUp() override
    {
        test::WindowFixture::SetUp();
        // The lambda reads now_, which is declared before player_ and so outlives it; with manual
        // ticks the player only advances when Tick is called.
        player_.SetClock([this] { return now_.load(); });
        player_.SetManualTicks(true);
        SourceInfo info = WindowInfo();
        player_.SetInfo(info);
    }
    void TearDown() override
    {
        player_.CloseSource();
        test::WindowFixture::TearDown();
    }
    // Moves the clock without ticking (a pause).
    void RunTo(double end)
    {
        // Each step also copies the millisecond into log_.now, so any message sent meanwhile
        // carries that time; the loop leaves the clock at end + 1.
        for (; now_.load() <= end; now_.store(now_.load() + 1)) {
            std::lock_guard lock(log_.mutex);
            log_.now = now_.load();
        }
    }
    void TickTo(double end)
    {
        // log_.now is set before Tick so messages sent during that tick are stamped with this
        // millisecond; ticking 0..end inclusive leaves the clock at end + 1, so TickTo(1000) later
        // reads as position 1001.
        while (now_.load() <= end) {
            {
                std::lock_guard lock(log_.mutex);
                log_.now = now_.load();
            }
            player_.Tick();
            now_.store(now_.load() + 1);
        }
    }
    bool Open(const smf::Bytes& bytes)
    {
        path_ = TempMid("player", bytes);
        SourceInfo info;
        const bool ok = bool(player_.OpenSource(path_.c_str(), info));
        // The temporary file is removed straight after OpenSource, whether or not it succeeded.
        std::filesystem::remove(path_);
        if (ok) {
            // A MIDI file's info must carry only the time-division flag; the size field is filled
            // in before the info is handed back through SetInfo.
            EXPECT_EQ(info.flags, kInfoTimeDivision);
            player_.SetInfo((info.size = sizeof(SourceInfo), info));
        }
        return ok;
    }

    test::MidiLog log_;
    // Declared after log_, which it refers to, and destroyed after player_, so the recording
    // opener stays installed for as long as the player can open ports.
    test::RecordingOpener opener_{log_};
    std::atomic<double> now_{0};
    TalMidOut player_;
    std::string path_;
};

TEST_F(MidiPlayerTest, PlaysTheSongOnItsClockAndReportsItsEnd)
{
    ASSERT_TRUE(Open(smf::HeldA4()));
    EXPECT_EQ(player_.TimeDivision(), 480u);
    // HeldA4 holds four quarters at 500000 µs each, 4 × 500 = 2000 ms, over four events: tempo,
    // volume controller, note on and note off.
    EXPECT_EQ(player_.GetLengthMs(), 2000u);
    EXPECT_EQ(player_.GetLength(), 4u);
    EXPECT_DOUBLE_EQ(player_.GetTempo(), 120.0);
    ASSERT_TRUE(player_.Play());
    // The first Play opens one port, on the mapper device.
    EXPECT_EQ(log_.devices, std::vector<int>{tna::kMidiMapper});
    TickTo(1000);
    EXPECT_EQ(player_.PositionMs(), 1001u);
    MidiNoteTable table;
    ASSERT_TRUE(player_.Sequencer().Snapshot(table));
    EXPECT_EQ(table.notes[0][69].loudness, 127);

    ASSERT_TRUE(player_.Pause());
    EXPECT_TRUE(player_.IsPaused());
    // The clock reaches 3001 without a tick, so song time stays where the pause left it.
    RunTo(3000);
    EXPECT_EQ(player_.PositionMs(), 1001u) << "the time played is kept over a pause";
    ASSERT_TRUE(player_.Resume());
    // Resume opens a second port.
    EXPECT_EQ(log_.opened, 2);
    TickTo(4100);
    ASSERT_TRUE(WaitForMessage(WM_SOURCE_ENDED));
    EXPECT_TRUE(player_.IsStopped());
    EXPECT_GE(recorder_.Count(WM_MIDI_BEAT), 4);
    const std::vector<test::SentMessage> sent = log_.Take();
    // 0x4580 is note off (0x80) for note 69 (0x45) on channel 0, due at song time 2000 ms; after
    // 2000 ms of pause it reaches the port at clock 4000.
    const auto off = std::find_if(sent.begin(), sent.end(), [](const auto& s) { return s.message == 0x4580u; });
    ASSERT_NE(off, sent.end());
    EXPECT_DOUBLE_EQ(off->at, 4000) << "paused from 1001 to 3001 ms";
}

TEST_F(MidiPlayerTest, AOneEventSongPlaysItsEventAndEnds)
{
    // A song of a single note-on has a length of 0 ms, so it ends within the first ticks.
    ASSERT_TRUE(Open(smf::File({smf::Track().Event(0, {0x90, 69, 127})})));
    EXPECT_EQ(player_.GetLength(), 1u);
    ASSERT_TRUE(player_.Play());
    TickTo(2);
    ASSERT_TRUE(WaitForMessage(WM_SOURCE_ENDED));
    const std::vector<test::SentMessage> sent = log_.Take();
    // 0x7F4590 packs status 0x90, note 69 and velocity 127, low byte first.
    EXPECT_NE(std::find_if(sent.begin(), sent.end(), [](const auto& s) { return s.message == 0x7F4590u; }), sent.end());
    EXPECT_TRUE(player_.IsStopped());
}

TEST_F(MidiPlayerTest, SeeksByEventAndByTimeAndStopRewinds)
{
    ASSERT_TRUE(Open(smf::HeldA4()));
    // Events 0 to 2 all sit at 0 ms, so SeekMs(1) lands on event 3, the note off at 2000 ms.
    player_.SeekMs(1);
    EXPECT_EQ(player_.GetPosition(), 3u) << "the first event at or after 1 ms: the note off";
    EXPECT_EQ(player_.PositionMs(), 2000u);
    // Event 2 is the note-on, so playing from there puts note 69 into channel 0's table.
    ASSERT_TRUE(player_.Seek(2));
    EXPECT_EQ(player_.GetPosition(), 2u);
    ASSERT_TRUE(player_.Play());
    TickTo(10);
    EXPECT_EQ(player_.Sequencer().Channel(0).size(), 1u);
    ASSERT_TRUE(player_.Stop());
    EXPECT_EQ(player_.GetPosition(), 0u);
    EXPECT_EQ(player_.PositionMs(), 0u);
    // Once stopped, the player refuses both Pause and Resume.
    EXPECT_FALSE(player_.Pause());
    EXPECT_FALSE(player_.Resume());
}

TEST_F(MidiPlayerTest, RefusesFilesItCannotPlayAndPicksTheBuiltInSynthesiserForUnknownDevices)
{
    // 0xE728 has the top bit set, an SMPTE division, which the reader refuses.
    EXPECT_FALSE(Open(smf::File({smf::Track().End()}, 0xE728)));
    EXPECT_FALSE(player_.Play()) << "nothing open";
    EXPECT_EQ(player_.GetLengthMs(), 0u);

    const std::uint32_t installed = static_cast<std::uint32_t>(tna::MidiOutDeviceNames().size());
    // Device 0 is kept, while the installed count itself, one past the last device, and 0xFFFFFFFF
    // both fall back to kMidiMapper.
    player_.SetMidiDevice(0);
    EXPECT_EQ(player_.MidiDevice(), 0);
    player_.SetMidiDevice(installed);
    EXPECT_EQ(player_.MidiDevice(), tna::kMidiMapper);
    player_.SetMidiDevice(0xFFFFFFFF);
    EXPECT_EQ(player_.MidiDevice(), tna::kMidiMapper);
}

TEST_F(MidiPlayerTest, AFailingPortFailsPlayWithABox)
{
    ASSERT_TRUE(Open(smf::HeldA4()));
    // Replaces the fixture's recording opener with one that fails and fills in the error text.
    tna::SetMidiOutOpener([](int, std::string* error) -> std::unique_ptr<tna::MidiOutPort> {
        *error = "no port";
        return nullptr;
    });
    EXPECT_FALSE(player_.Play());
    EXPECT_TRUE(player_.IsStopped());
    const std::vector<std::string> boxes = queue_.TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The box text joins the opener's error with the name of the method that failed.
    EXPECT_NE(boxes[0].find("no port - TalMidiOutBase::Play()"), std::string::npos) << boxes[0];
}

// The real timer and worker: play, pause, seek and stop race the end of a short song.
TEST_F(MidiPlayerTest, CommandsRacingTheEndOfTheSongLeaveAConsistentPlayer)
{
    // An empty clock and automatic ticks put the player back on its own timer and worker thread.
    player_.SetClock({});
    player_.SetManualTicks(false);
    smf::Track t;
    // 20 ticks at 480 ticks per 500 ms quarter: the song ends about 20.8 ms in.
    t.Tempo(0, 500000).Event(0, {0x90, 60, 100}).Event(20, {0x80, 60, 0}).End();
    ASSERT_TRUE(Open(smf::File({t})));
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(player_.IsStopped()) << round;
        ASSERT_TRUE(player_.Play()) << round;
        // The delay grows by 0.7 ms a round to about 27 ms, so early rounds send their command
        // mid-song and late ones after the end.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 700));
        // Rounds cycle through stop, pause then resume, a seek to 5 ms, and no command at all.
        switch (round % 4) {
        case 0: player_.Stop(); break;
        case 1:
            if (player_.Pause())
                player_.Resume();
            break;
        case 2: player_.SeekMs(5); break;
        default: break;
        }
        MidiNoteTable table;
        // The snapshot is taken while the worker may still be playing; its result is not checked.
        player_.Sequencer().Snapshot(table);
        // Whatever the command, the player must reach stopped within the WaitUntil limit; the
        // extra Stop and Pump reset it and drain posted messages before the next round.
        ASSERT_TRUE(test::WaitUntil([this] { return player_.IsStopped(); }, 3000)) << round;
        player_.Stop();
        queue_.Pump();
    }
}

TEST_F(MidiPlayerTest, PlaysThroughTheHostOnTheBuiltInSynthesiser)
{
    // Clearing the opener sends ports down the default path, and null audio lets the built-in
    // synthesiser run without a sound device.
    tna::SetMidiOutOpener({});
    tna::SetNullAudio(true);
    // Two quarters at 120 bpm last 1000 ms.
    const std::string path = TempMid("host", smf::HeldA4(2));
    {
        PlugInHost host;
        ASSERT_EQ(host.LoadPlugIn(window_, 4, 16384, std::string(TINTONIA_BIN_DIR) + "/midiplay.so"), 1);
        const AudioSourceInterface* source = host.PlugIn(0);
        EXPECT_EQ(source->type, kSourceMidiFile);
        EXPECT_EQ(source->version, 0x10008u);
        EXPECT_STREQ(source->name, "TalMidOut");
        EXPECT_STREQ(source->filter, "Standard MIDI Files (*.MID;*.MIDI)|*.MID;*.MIDI|");
        EXPECT_EQ(source->format, nullptr);
        EXPECT_EQ(source->midiValue, 0u);
        EXPECT_EQ(host.IsSupported("song.midi"), 1);
        ASSERT_EQ(host.OpenFile(path.c_str()), 1);
        EXPECT_EQ(host.IsMidiSource(), 1);
        EXPECT_EQ(host.GetLengthMs(), 1000u);
        // Device 1000 is out of range, which TalMidOut resolves to kMidiMapper, as the earlier
        // test shows.
        host.SetMidiDevice(1000);
        ASSERT_EQ(host.Play(), 1);
        // By the first beat note 69 is sounding, so the table holds it at 440 Hz and full
        // loudness.
        ASSERT_TRUE(WaitForMessage(WM_MIDI_BEAT));
        MidiNoteTable table;
        ASSERT_EQ(host.GetNoteTable(table), 1);
        EXPECT_EQ(table.notes[0][69].present, 1);
        EXPECT_EQ(table.notes[0][69].loudness, 127);
        EXPECT_NEAR(table.notes[0][69].frequency, 440.0f, 0.01);
        CMusicAnalyser analyser;
        MusicVoice voices[CMusicAnalyser::kMaxVoices];
        ASSERT_EQ(analyser.AnalyseMidi(table, voices), 1);
        EXPECT_EQ(
            (std::array<int, 3>{voices[0].red, voices[0].green, voices[0].blue}), (std::array<int, 3>{0xA3, 0, 0xFF}));
        ASSERT_TRUE(WaitForMessage(WM_SOURCE_ENDED));
        EXPECT_EQ(host.IsStopped(), 1);
        // Once the song has ended the note table is empty and GetNoteTable returns 0.
        EXPECT_EQ(host.GetNoteTable(table), 0);
    }
    // Counted after host has gone out of scope, so the closing of the plug-in is included.
    EXPECT_EQ(recorder_.Count(WM_SOURCE_PLAYING), 1);
    EXPECT_EQ(recorder_.Count(WM_SOURCE_CLOSED), 1);
    std::filesystem::remove(path);
}

}  // namespace
