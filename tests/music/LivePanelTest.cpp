// The music panel with its live sources: the sound input played by SDL's disk
// driver (raw samples from a file, at real-time pace) and the MIDI keyboard on
// an injected input port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "ColorSystem.h"
#include "HearingThreshold.h"
#include "MidiOut.h"
#include "MusicAnalyser.h"
#include "MusicPanel.h"
#include "ProgramPlaces.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "SoundSourceChooser.h"
#include "ToneWave.h"
#include "WindowMessage.h"
#include "ui/CoreMessages.h"
#include "ui/Dialogs.h"
#include "ui/UiHarness.h"

namespace fs = std::filesystem;

namespace {

using Kind = SoundSourceChoice::Kind;

// Each test builds a panel under a popup parent. Sound input comes from SDL's disk driver reading
// tone.raw. Message boxes are recorded in messages_ instead of shown, and any file dialog fails
// the test.
class LivePanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui::harness::EnsureApplication();
        // The process id keeps concurrent test processes out of each other's folders. TearDown
        // removes the folder.
        folder_ = fs::temp_directory_path() / ("tintonia-live-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // The disk driver reads the input from this file, in the 16-bit stereo
        // 44.1 kHz the source asks for.
        WriteToneWave((folder_ / "tone.wav").string(), 44100, {440.0}, 3.0, ToneFormat{16, false, 2});
        std::ifstream in(folder_ / "tone.wav", std::ios::binary);
        samples_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The 44 bytes dropped are the canonical WAV header. What remains is the raw interleaved
        // 16-bit stereo data. The disk driver reads that file, and the first test reanalyses the
        // same bytes for comparison.
        samples_.erase(0, 44);
        std::ofstream(folder_ / "tone.raw", std::ios::binary) << samples_;
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILEIN", (folder_ / "tone.raw").c_str(), 1);
        // The program places are reset so nothing set by an earlier test carries over. The program
        // folder then points at the build's bin directory.
        Program() = ProgramPlaces{};
        Program().programFolder = TINTONIA_BIN_DIR;
        parent_.Create({0, 0, 346, 266}, nullptr, ui::WS_POPUP, "LiveTestParent");
        // The hook returns 1 at once so no box ever waits. The texts are collected, and the tests
        // check their number and wording.
        ui::SetMessageBoxHook([this](const std::string& text, const std::string&, unsigned) {
            messages_.push_back(text);
            return 1;
        });
        ui::SetFileDialogHook([](const ui::FileDialogRequest&) {
            ADD_FAILURE() << "a live source needs no file dialog";
            return ui::FileDialogResult{};
        });
    }
    void TearDown() override
    {
        // The panel goes before its parent window. The pump then lets the destruction messages run
        // before the hooks they might call are removed. The audio driver returns to dummy so later
        // tests do not read the input file.
        panel_.reset();
        parent_.Destroy();
        ui::harness::Pump();
        ui::SetMessageBoxHook(nullptr);
        ui::SetFileDialogHook(nullptr);
        CSoundSourceChooser::SetHook(nullptr);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::remove_all(folder_);
    }
    CMusicPanel& Make()
    {
        // Replacing panel_ destroys any panel made earlier in the same test.
        panel_ = std::make_unique<CMusicPanel>();
        panel_->Create({0, 0, 346, 266}, &parent_, ui::WS_CHILD | ui::WS_VISIBLE, "CMusicPanel");
        ui::harness::ShowTop(parent_);
        ui::harness::Pump();
        return *panel_;
    }
    // Chooses the first row of the kind through the open button.
    void Choose(CMusicPanel& panel, Kind kind)
    {
        offered_.clear();
        // The hook answers with the index of the first row of the wanted kind, or -1 when no row
        // has that kind. It also keeps all offered rows for the test's assertions.
        CSoundSourceChooser::SetHook([&](const std::vector<SoundSourceChoice>& choices) {
            offered_ = choices;
            for (size_t i = 0; i < choices.size(); ++i)
                if (choices[i].kind == kind)
                    return int(i);
            return -1;
        });
        ui::harness::Click(panel.openButton, {5, 5});
        // The pump delivers the click, whose handling runs the chooser and loads the chosen
        // source.
        ui::harness::Pump();
    }
    // Runs the analysis clock until the condition holds (at most 5 s).
    bool TickUntil(CMusicPanel& panel, const std::function<bool()>& done)
    {
        // Each round sleeps 20 ms, pumps messages and ticks the panel, so at most about 250 rounds
        // run. A timeout returns false, which lets ASSERT_TRUE fail instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ui::harness::Pump();
            panel.Tick();
        }
        return true;
    }
    fs::path folder_;
    std::string samples_;
    ui::Window parent_;
    std::unique_ptr<CMusicPanel> panel_;
    std::vector<std::string> messages_;
    std::vector<SoundSourceChoice> offered_;
};

TEST_F(LivePanelTest, LiveInputRecordsOnPlayAndFillsTheHistoryWithTheTonesColour)
{
    CMusicPanel& panel = Make();
    Choose(panel, Kind::LiveInput);
    ASSERT_FALSE(offered_.empty());
    // The sound-file entry is always the first row offered.
    EXPECT_EQ(offered_[0].text, "Sound file...");
    if (!tna::MidiInAvailable()) {
        EXPECT_TRUE(std::none_of(offered_.begin(), offered_.end(), [](const SoundSourceChoice& c) {
            return c.kind == Kind::MidiKeyboard;
        })) << "without a sequencer the MIDI keyboard is not offered";
    }
    // If loading fails, the streamed text shows the box that explained why.
    ASSERT_TRUE(panel.LiveSourceLoaded()) << (messages_.empty() ? "" : messages_[0]);
    EXPECT_EQ(panel.Name(), "Live input");
    // Ticks before Play must not record anything.
    for (int i = 0; i < 5; ++i) panel.Tick();
    EXPECT_TRUE(panel.History().empty()) << "nothing is recorded before Play";

    ui::harness::Click(panel.playButton, {5, 5});
    ASSERT_TRUE(TickUntil(panel, [&] { return panel.History().size() >= 4; }));
    EXPECT_TRUE(panel.Meter().IsVisible());
    // A peak at -6.02 dB on the meter's 60 dB scale shows 1 − 6.02/60 ≈ 0.90.
    EXPECT_GT(panel.Meter().FractionShown(), 0.8) << "half of full scale is -6 dB";

    // The analyser's colour of the same 440 Hz samples, read from the file.
    std::vector<double> threshold;
    ASSERT_TRUE(ReadAthFile(std::string(TINTONIA_BIN_DIR) + "/SetUp/ath.dat", threshold));
    CMusicAnalyser analyser;
    analyser.SetAnalysis(panel.Analysis());
    analyser.SetThreshold(threshold.data(), int(threshold.size()));
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    // The analysis starts 44100 bytes into the data, which is 11025 stereo 16-bit frames, a
    // quarter second in. It reads 16384 bytes, which is 4096 frames, in the panel's own analysis
    // mode.
    ASSERT_GT(
        analyser.AnalysePcm(reinterpret_cast<const uint8_t*>(samples_.data()) + 44100, 16384, 44100, 2, 16, voices), 0);
    const HistoryFrame& frame = panel.History().back();
    ASSERT_FALSE(frame.empty());
    // 44100/2048 ≈ 21.5 Hz is the tolerance. Only the first voice of the latest frame is checked
    // against the separate analysis.
    EXPECT_NEAR(frame[0].frequency, 440, 44100.0 / 2048) << "within a bin of the transform";
    EXPECT_EQ(std::tuple(frame[0].red, frame[0].green, frame[0].blue),
        std::tuple(voices[0].red, voices[0].green, voices[0].blue));

    panel.StopPlayback();
    const size_t frames = panel.History().size();
    for (int i = 0; i < 5; ++i) panel.Tick();
    // Five more ticks after StopPlayback must leave the frame count as it was.
    EXPECT_EQ(panel.History().size(), frames) << "Stop ends the recording";
    EXPECT_TRUE(messages_.empty());
}

TEST_F(LivePanelTest, AnInputThatCannotBeOpenedIsSaidAndFilesStillPlay)
{
    ::setenv("SDL_DISKAUDIOFILEIN", (folder_ / "missing.raw").c_str(), 1);
    CMusicPanel& panel = Make();
    Choose(panel, Kind::LiveInput);
    EXPECT_FALSE(panel.LiveSourceLoaded());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("cannot be opened"), std::string::npos) << messages_[0];
    ui::harness::Click(panel.playButton, {5, 5});
    ui::harness::Pump();
    panel.Tick();
    // Play and a tick with no source loaded must add no second message.
    EXPECT_EQ(messages_.size(), 1u) << "Play with nothing loaded says nothing more";

    // A sound file still opens after the failed input and fills the history.
    ASSERT_TRUE(panel.OpenFile((folder_ / "tone.wav").string()));
    ASSERT_TRUE(TickUntil(panel, [&] { return !panel.History().empty(); }));
    panel.StopPlayback();
}

// The input going away while it records: the source closes its device and
// tells the panel, which says so; Play opens the device again.
TEST_F(LivePanelTest, AnInputLostWhileRecordingIsSaidAndPlayOpensItAgain)
{
    ui::CoreDispatcherScope posted;  // the source's messages reach the panel as in the program
    CMusicPanel& panel = Make();
    Choose(panel, Kind::LiveInput);
    ASSERT_TRUE(panel.LiveSourceLoaded());
    ui::harness::Click(panel.playButton, {5, 5});
    ASSERT_TRUE(TickUntil(panel, [&] { return !panel.History().empty(); }));

    // The test closes the device directly, then posts WM_SOURCE_FAILED as the source itself would.
    AudioSourceInterface* source = panel.Host()->CurrentSource();
    source->Close(source->player);
    tna::PostMessage(panel.CoreHandle(), WM_SOURCE_FAILED, 0, 0);
    // The posted message arrives only through the pumping that TickUntil does.
    ASSERT_TRUE(TickUntil(panel, [&] { return !messages_.empty(); }));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Sound files can still be opened"), std::string::npos) << messages_[0];
    EXPECT_FALSE(panel.Meter().IsVisible());

    ui::harness::Click(panel.playButton, {5, 5});
    ui::harness::Pump();
    // Play reopens the device without asking the chooser again.
    EXPECT_TRUE(panel.Host()->IsPlaying()) << "Play opened the input again";
    EXPECT_TRUE(TickUntil(panel, [&] { return !panel.History().empty(); }));
    panel.StopPlayback();
    // Reopening and recording again add no message of their own.
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(LivePanelTest, AProjectReopensItsLiveSourceWithoutRecording)
{
    CProjectDoc doc;
    {
        CMusicPanel& panel = Make();
        Choose(panel, Kind::LiveInput);
        ASSERT_TRUE(panel.LiveSourceLoaded());
        // The panel reference goes out of scope here, but the panel stays alive in panel_ until
        // the next Make replaces it.
        panel.StoreSettings(doc);
    }
    CMusicPanel& again = Make();
    again.RestoreProject(doc);
    EXPECT_TRUE(again.LiveSourceLoaded());
    EXPECT_EQ(again.Name(), "Live input");
    // Restoring the project loads the source but must not start recording.
    EXPECT_FALSE(again.Host()->IsPlaying()) << "not recording until Play";
    CProjectDoc stored;
    again.StoreSettings(stored);
    // The restored panel stores the same music path it was given.
    EXPECT_EQ(stored.musicPath, doc.musicPath);

    ui::harness::Click(again.playButton, {5, 5});
    EXPECT_TRUE(TickUntil(again, [&] { return !again.History().empty(); }));
    again.StopPlayback();
}

TEST_F(LivePanelTest, TheMidiKeyboardShowsTheHeldChordAsVoicesAndByName)
{
    std::function<void(std::uint32_t)> keys;
    // The opener keeps the panel's message callback in keys, so the test can play notes as if they
    // came from a keyboard port.
    tna::SetMidiInOpener([&](const std::string&, std::function<void(std::uint32_t)> onMessage) {
        keys = std::move(onMessage);
        return std::make_unique<tna::MidiIn>();
    });
    static ColorSystem colors;
    Shell().setup = std::make_unique<CSetupData>(colors, std::string(TINTONIA_BIN_DIR) + "/SetUp/");
    // The chord table from Consona.csd lets the panel name the held chord.
    ASSERT_TRUE(Shell().setup->ReadChords(std::string(TINTONIA_BIN_DIR) + "/SetUp/Consona.csd"));

    CMusicPanel& panel = Make();
    Choose(panel, Kind::MidiKeyboard);
    ASSERT_TRUE(panel.LiveSourceLoaded());
    ASSERT_TRUE(keys);
    ui::harness::Click(panel.playButton, {5, 5});
    // 0x90 is note-on on channel 0, with the key in the second byte and velocity 100 in the third.
    // Key 60 gives 0x643C90. Keys 60, 64 and 67 are C, E and G.
    for (int key : {60, 64, 67}) keys(0x90u | (std::uint32_t(key) << 8) | (100u << 16));
    EXPECT_TRUE(TickUntil(panel, [&] { return !panel.History().empty() && panel.History().back().size() == 3; }));
    EXPECT_EQ(panel.HeldChord(), "C Major");
    // 0x80 is note-off, with velocity 0. Releasing all three keys must empty the chord name.
    for (int key : {60, 64, 67}) keys(0x80u | (std::uint32_t(key) << 8));
    EXPECT_TRUE(TickUntil(panel, [&] { return panel.HeldChord().empty(); }));
    panel.StopPlayback();
    keys = nullptr;  // its code lives in the plug-in, which goes with the panel
    // The panel is destroyed before the setup and the opener it used are removed.
    panel_.reset();
    Shell().setup.reset();
    tna::SetMidiInOpener(nullptr);
}

}  // namespace

namespace {

// The level bar's length: the peak on a 60 dB scale.
TEST(LevelMeter, ThePeakOnASixtyDecibelScale)
{
    // The fraction is 1 + dB/60 of the absolute peak against full scale, floored at 0. So 16384
    // gives -6.02 dB → 0.8997, 328 gives -40 dB → 0.3334, and 30 gives below -60 dB → 0. Empty
    // input and silence give 0.
    const struct {
        std::vector<std::int16_t> samples;
        double fraction;
    } cases[] = {
        {{}, 0}, {{0, 0, 0}, 0}, {{32767}, 1}, {{-32768, 5}, 1},  // the negative end counts as full scale too
        {{16384, -100}, 0.8997},                                  // -6.02 dB
        {{-30, 20}, 0.0},                                         // below -60 dB: empty
        {{328}, 0.3334},                                          // -40 dB
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CLevelMeter::Fraction(c.samples.data(), c.samples.size()), c.fraction, 0.001)
            << (c.samples.empty() ? 0 : c.samples[0]);
}

}  // namespace
