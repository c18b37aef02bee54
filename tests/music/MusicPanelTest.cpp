/*
 * Drives a real CMusicPanel inside a harness parent window and checks its behaviour end to end.
 * Each test builds the panel through Make and feeds it generated input: WAVE, MPEG, MIDI, tone
 * files or a fake CD bus. It then checks what reaches the history, the flow and instant
 * visualisers, the buttons and labels, the stored project words and the shared scheme. SetUp gives
 * each test a temporary folder named by the process id and points Program() at the build's binary
 * folder, where plug-ins and data files are found. Playback time advances only through PlayUntil,
 * which sleeps, pumps messages and calls Tick. Dialog and chooser hooks are installed around the
 * clicks that need them.
 */
#include "MusicPanel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ColorSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "FakeCdBus.h"
#include "ProgramPlaces.h"
#include "SchemeState.h"
#include "SmfBuilder.h"
#include "SoundSourceChooser.h"
#include "ToneWave.h"
#include "ui/CoreMessages.h"
#include "ui/Dialogs.h"
#include "ui/UiHarness.h"

namespace fs = std::filesystem;

namespace {

// Mono 16-bit WAVE of a 440 Hz sine.
void WriteTone(const fs::path& path, double seconds, uint32_t rate = 45056)
{
    // One frequency in the list gives a pure tone; the rate is 45056 unless the caller passes
    // another, as the WAVE and MPEG test passes 44100.
    WriteToneWave(path.string(), rate, {440.0}, seconds);
}

class MusicPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui::harness::EnsureApplication();
        // The process id in the folder name keeps test processes running at the same time from
        // sharing files.
        folder_ = fs::temp_directory_path() / ("tintonia-music-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // Program() is shared state, so it is reset to a default ProgramPlaces before the folder
        // is set; otherwise a change such as soundAvailable = 0 or another programFolder from an
        // earlier test would carry over.
        Program() = ProgramPlaces{};
        Program().programFolder = TINTONIA_BIN_DIR;
        parent_.Create({0, 0, 346, 266}, nullptr, ui::WS_POPUP, "MusicTestParent");
    }
    void TearDown() override
    {
        // The panel is a child of parent_, so it is destroyed first; Pump then lets the
        // destruction messages run before the files in the folder are removed.
        panel_.reset();
        parent_.Destroy();
        ui::harness::Pump();
        fs::remove_all(folder_);
    }
    CMusicPanel& Make()
    {
        // Make replaces any earlier panel; onSchemeChanged is set before Create so that a count
        // reported while the panel is created still reaches told_.
        panel_ = std::make_unique<CMusicPanel>();
        panel_->onSchemeChanged = [this](int count) { told_.push_back(count); };
        panel_->Create({0, 0, 346, 266}, &parent_, ui::WS_CHILD | ui::WS_VISIBLE, "CMusicPanel");
        // Showing and pumping lays out and paints the controls, which Grab, WindowAt and the
        // simulated clicks depend on.
        ui::harness::ShowTop(parent_);
        ui::harness::Pump();
        return *panel_;
    }
    // The Classic analysis, whose colours the tests of playback read: a voice
    // at the centre of its transform bin.
    static void ChooseClassic(CMusicPanel& panel)
    {
        ui::harness::Click(panel.classicRadio, {4, 7});
        ui::harness::Pump();
        ASSERT_EQ(panel.Analysis(), MusicAnalysis::Classic);
    }
    // Lets the null device play for a while, ticking the analysis clock.
    // Plays on, the panel's clock ticking, until `done` or ten seconds have passed.
    template <typename Done> void PlayUntil(CMusicPanel& panel, Done done)
    {
        // The ten-second cap keeps a condition that never holds from hanging the run; the caller's
        // following ASSERT then reports the failure.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            // The 50 ms sleep lets the null device advance; Pump delivers the player's messages
            // and Tick runs the panel's analysis clock on what arrived.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ui::harness::Pump();
            panel.Tick();
        }
    }
    fs::path folder_;
    ui::Window parent_;
    // SchemeNow dereferences panel_, so it is valid only after Make.
    const SchemeState& SchemeNow() const { return panel_->SharedScheme().Get(); }
    std::unique_ptr<CMusicPanel> panel_;
    std::vector<int> told_;
};

TEST_F(MusicPanelTest, PlaysWaveAndMpegFilesIntoTheHistoryAndTheFlow)
{
    CMusicPanel& panel = Make();
    // An empty Unavailable text means the mode came up; on failure the reason is printed.
    ASSERT_TRUE(panel.Unavailable().empty()) << panel.Unavailable();
    ASSERT_NE(panel.Host(), nullptr);
    // The double extension checks that only the last suffix is removed from the shown name.
    const fs::path wav = folder_ / "tone.take.wav";
    WriteTone(wav, 4, 44100);
    const fs::path mp3 = folder_ / "tone.mp3";
    // lame encodes the WAVE to a 128 kbit/s MPEG file; std::system returns 0 when the encoder
    // succeeds.
    ASSERT_EQ(std::system(("lame --quiet -b 128 '" + wav.string() + "' '" + mp3.string() + "'").c_str()), 0)
        << "lame makes the MPEG file";
    ChooseClassic(panel);
    const struct {
        fs::path file;
        const char* name;
    } cases[] = {{wav, "tone.take"}, {mp3, "tone"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(panel.OpenFile(c.file.string())) << c.file;
        EXPECT_EQ(panel.Name(), c.name);
        EXPECT_EQ(panel.fileName.Text(), c.name);
        // At open the position is zero and the total minutes are zero, because the tone lasts 4
        // seconds.
        EXPECT_EQ(panel.timeLabel.Text().substr(0, 9), "<00:00/00");
        // Waits until at least three frames exist and the clock has moved off zero, so both checks
        // below see playback under way.
        PlayUntil(
            panel, [&] { return panel.History().size() >= 3 && panel.timeLabel.Text().substr(0, 6) != "<00:00"; });
        ASSERT_GE(panel.History().size(), 3u) << c.file;
        // Each history frame adds exactly one flow column.
        EXPECT_EQ(panel.Flow().Columns().Count(), static_cast<int>(panel.History().size()));
        const HistoryFrame& last = panel.History().back();
        ASSERT_FALSE(last.empty()) << c.file;
        // 440 Hz lands in bin 20 of 21.5 Hz bins: 430.7 Hz.
        EXPECT_EQ(last[0].red, 135) << c.file;
        EXPECT_EQ(last[0].blue, 249) << c.file;
        EXPECT_NE(panel.timeLabel.Text().substr(0, 6), "<00:00");
    }

    // After the loop the MPEG file is playing; PlayPause pauses it, and the history bar is visible
    // while paused.
    panel.PlayPause();
    EXPECT_TRUE(panel.Host()->IsPaused());
    EXPECT_TRUE(panel.historyBar.IsVisible());
    panel.StopPlayback();
    EXPECT_TRUE(panel.Host()->IsStopped());
    // PlayPause from the stopped state starts playback again with an empty history rather than
    // resuming.
    panel.PlayPause();
    EXPECT_TRUE(panel.History().empty()) << "playing from stopped starts a new history";
    panel.StopPlayback();
}

// Whether the button shows the control picture `key` as its face.
bool Shows(CsButtonCtrl& button, const char* key)
{
    // Compares the grabbed button with the picture pixel by pixel over their common area and stops
    // at the first difference.
    const ui::Image shown = ui::harness::Grab(button);
    const ui::Image& picture = ControlImage(key).Picture();
    const int w = std::min(shown.Width(), picture.Width()), h = std::min(shown.Height(), picture.Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shown.GetPixel(x, y) != picture.GetPixel(x, y))
                return false;
    // An empty grab or picture gives a zero width or height, which counts as not shown instead of
    // passing trivially.
    return w > 0 && h > 0;
}

// Opening a song starts it, so the button next to open must offer to pause it:
// a play picture there invites the press that stops the clock.
TEST_F(MusicPanelTest, ThePlayButtonShowsPauseWhileASongPlays)
{
    // Loads the real control pictures, so PLAY_OFF and PAUSE_OFF differ and Shows can tell the two
    // faces apart.
    const ProgramPlaces& s = Program();
    ASSERT_TRUE(
        LoadControlImages((s.SetupFolder() + "UI_ControlIcon.ini").c_str(), (s.ImageFolder() + "Image1.cif").c_str()));
    ASSERT_TRUE(ControlImage("PAUSE_OFF").IsValid());
    CMusicPanel& panel = Make();
    ASSERT_TRUE(panel.Unavailable().empty()) << panel.Unavailable();
    EXPECT_TRUE(Shows(panel.playButton, "PLAY_OFF")) << "nothing loaded";
    const fs::path wav = folder_ / "tone.wav";
    WriteTone(wav, 4);
    const fs::path mid = folder_ / "a4.mid";
    smf::Write(mid.string(), smf::HeldA4(8));
    // The same press sequence runs for a PCM source and a MIDI source.
    for (const fs::path& song : {wav, mid}) {
        ASSERT_TRUE(panel.OpenFile(song.string())) << song;
        ui::harness::Pump();
        EXPECT_TRUE(panel.Host()->IsPlaying()) << song;
        EXPECT_TRUE(Shows(panel.playButton, "PAUSE_OFF")) << song;

        // {13, 12} lies inside the button, so the click acts as a user press.
        ui::harness::Click(panel.playButton, {13, 12});
        ui::harness::Pump();
        EXPECT_TRUE(panel.Host()->IsPaused()) << song;
        EXPECT_TRUE(Shows(panel.playButton, "PLAY_OFF")) << song;
        // A clock tick while paused must not repaint the button with the pause face.
        panel.Tick();
        ui::harness::Pump();
        EXPECT_TRUE(Shows(panel.playButton, "PLAY_OFF")) << "the clock keeps the paused face: " << song;

        ui::harness::Click(panel.playButton, {13, 12});
        ui::harness::Pump();
        EXPECT_TRUE(panel.Host()->IsPlaying()) << song;
        EXPECT_TRUE(Shows(panel.playButton, "PAUSE_OFF")) << song;

        // Stopping brings back the play face.
        ui::harness::Click(panel.stopButton, {13, 12});
        ui::harness::Pump();
        EXPECT_TRUE(panel.Host()->IsStopped()) << song;
        EXPECT_TRUE(Shows(panel.playButton, "PLAY_OFF")) << song;
    }
}

TEST_F(MusicPanelTest, PlaysAMidiFileBeatByBeatOnTheBuiltInSynthesiser)
{
    ui::CoreDispatcherScope beats;  // the player's beat messages reach the panel as in the program
    CMusicPanel& panel = Make();
    ASSERT_TRUE(panel.Unavailable().empty()) << panel.Unavailable();
    const fs::path mid = folder_ / "a4.mid";
    smf::Write(mid.string(), smf::HeldA4(8));
    ASSERT_TRUE(panel.OpenFile(mid.string()));
    // IsMidiSource returns 1 when the open source is the MIDI player.
    EXPECT_EQ(panel.Host()->IsMidiSource(), 1);
    EXPECT_EQ(panel.Name(), "a4");
    PlayUntil(panel, [&] { return panel.History().size() >= 2; });

    ASSERT_GE(panel.History().size(), 2u) << "a frame per beat, every 500 ms";
    const HistoryFrame& last = panel.History().back();
    // One held note gives a single voice per frame.
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].red, 0xA3);
    EXPECT_EQ(last[0].green, 0);
    EXPECT_EQ(last[0].blue, 0xFF);
    panel.StopPlayback();
    EXPECT_TRUE(panel.Host()->IsStopped());
}

TEST_F(MusicPanelTest, FailedOpenClearsTheOldFileAndUnknownTypesChangeNothing)
{
    CMusicPanel& panel = Make();
    const fs::path wav = folder_ / "good.wav";
    WriteTone(wav, 1);
    ASSERT_TRUE(panel.OpenFile(wav.string()));
    // No plug-in lists a .png type, so OpenFile fails and the loaded WAVE stays.
    EXPECT_FALSE(panel.OpenFile((folder_ / "picture.png").string()));
    EXPECT_TRUE(panel.FileLoaded()) << "a type no plug-in lists is ignored";
    const fs::path junk = folder_ / "junk.wav";
    // A file with a listed extension but unreadable content is refused by its source; that failure
    // drops the old file, so the name falls back to "noname" and the label empties.
    std::ofstream(junk) << "not a wave";
    EXPECT_FALSE(panel.OpenFile(junk.string()));
    EXPECT_FALSE(panel.FileLoaded());
    EXPECT_EQ(panel.Name(), "noname");
    EXPECT_EQ(panel.fileName.Text(), "");
}

// A chosen file that its source refuses is named in a box with the source's reason;
// a WAVE file goes to the WAVE source whatever its name.
TEST_F(MusicPanelTest, AChosenFileThatCannotBePlayedSaysWhy)
{
    CMusicPanel& panel = Make();
    const fs::path bad = folder_ / "bad.mp3";
    // The file holds WAVE data even though its name ends in .mp3.
    WriteTone(bad, 0.2);
    {
        std::fstream patch(bad, std::ios::in | std::ios::out | std::ios::binary);
        // In the standard WAVE header the channel count is the 16-bit field at byte 22; writing FF
        // FF there gives 65535 channels.
        patch.seekp(22);
        patch.write("\xFF\xFF", 2);  // 65535 channels
    }
    std::string shown;
    // The hook records the box text and answers OK, so no modal box blocks the test.
    ui::SetMessageBoxHook([&](const std::string& text, const std::string&, unsigned) {
        shown = text;
        return ui::IDOK;
    });
    ui::SetFileDialogHook([&](const ui::FileDialogRequest&) { return ui::FileDialogResult{true, bad.string()}; });
    // Index 0 is the "Sound file..." entry, which leads to the file dialog hook.
    CSoundSourceChooser::SetHook([](const std::vector<SoundSourceChoice>&) { return 0; });  // a sound file
    ui::harness::Click(panel.openButton, {5, 5});
    ui::harness::Pump();
    // Hooks are cleared so later tests get the real dialogs.
    ui::SetMessageBoxHook(nullptr);
    ui::SetFileDialogHook(nullptr);
    CSoundSourceChooser::SetHook(nullptr);
    EXPECT_FALSE(panel.FileLoaded());
    // The message names the file and carries the source's own reason.
    EXPECT_NE(shown.find("bad.mp3 cannot be played"), std::string::npos) << shown;
    EXPECT_NE(shown.find("WAVE file with 65535 channels cannot be played"), std::string::npos) << shown;
}

// The open button offers the discs' tracks only where a CD drive is found; on a
// machine without one the sound file leads to the file dialog.
TEST_F(MusicPanelTest, AudioCdTracksAreOfferedOnlyWithADrive)
{
    // The CD source takes the bus of the process when it is loaded with the panel.
    test::FakeCdBus bus;
    // The fake bus is installed before Make because the CD source takes the process bus when it
    // loads with the panel.
    test::InstalledBus installed(bus);
    CMusicPanel& panel = Make();
    int dialogs = 0;
    std::vector<SoundSourceChoice> offered;
    ui::SetFileDialogHook([&](const ui::FileDialogRequest&) {
        ++dialogs;
        return ui::FileDialogResult{};
    });
    auto isTrack = [](const SoundSourceChoice& c) { return c.text.rfind("Audio CD", 0) == 0; };
    CSoundSourceChooser::SetHook([&](const std::vector<SoundSourceChoice>& choices) {
        offered = choices;
        const auto track = std::find_if(choices.begin(), choices.end(), isTrack);
        return track == choices.end() ? 0 : int(track - choices.begin());  // the first track, else a sound file
    });

    ui::harness::Click(panel.openButton, {5, 5});
    ui::harness::Pump();
    // With no drive the chooser returns 0, so the sound-file entry opens the file dialog once.
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(std::none_of(offered.begin(), offered.end(), isTrack)) << "no drive: no Audio CD entry";

    test::FakeDrive drive;
    // At 75 CD frames per second, a start at 7500 and an end at 15000 give two tracks of 100 s
    // each.
    drive.toc = test::MakeToc(1, {{0}, {7500}}, 15000);  // two tracks of 100 s
    drive.supported = {test::CdOp::ModeSelectBlock, test::CdOp::Read10};
    // The second click sees one drive on the bus and offers its tracks.
    bus.drives = {drive};
    ui::harness::Click(panel.openButton, {5, 5});
    ui::harness::Pump();
    // The two tracks follow the sound-file entry, which stays first.
    ASSERT_EQ(std::count_if(offered.begin(), offered.end(), isTrack), 2);
    EXPECT_EQ(offered[0].text, "Sound file...");
    // 100 s is shown as 1:40 at the end of the track entry.
    EXPECT_EQ(offered[1].text.substr(offered[1].text.size() - 14), "Track 01  1:40");
    EXPECT_TRUE(panel.FileLoaded());
    EXPECT_EQ(panel.Name(), "Track01");
    // The dialog count stays at 1 because opening a track goes through the source, not the file
    // dialog.
    EXPECT_EQ(dialogs, 1) << "a track needs no file dialog";
    panel.StopPlayback();
    panel_.reset();  // lets go of the drive before the bus goes
    ui::SetFileDialogHook(nullptr);
    CSoundSourceChooser::SetHook(nullptr);
}

// A source kept outside the program's folder (the tests' tone source) is found
// through TINTONIA_PLUGIN_PATH: the file dialog offers its type and the panel
// plays its sine into the flow as it plays a WAVE file of that tone.
TEST_F(MusicPanelTest, ASourceFromTheExtraPlugInFolderIsOfferedAndPlayed)
{
    ::setenv("TINTONIA_PLUGIN_PATH", (std::string(TINTONIA_BIN_DIR) + "/tonetest").c_str(), 1);
    CMusicPanel& panel = Make();
    ::unsetenv("TINTONIA_PLUGIN_PATH");
    ChooseClassic(panel);
    const fs::path tone = folder_ / "a.tone";
    // The tone source reads the frequency to play from the file's text.
    std::ofstream(tone) << "440\n";
    std::string allTypes;
    ui::SetFileDialogHook([&](const ui::FileDialogRequest& request) {
        // The first filter is taken as the combined list of every playable type.
        if (!request.filters.empty())
            allTypes = request.filters.front().patterns;
        ui::FileDialogResult chosen;
        chosen.ok = true;
        chosen.path = tone.string();
        return chosen;
    });
    CSoundSourceChooser::SetHook([](const std::vector<SoundSourceChoice>&) { return 0; });
    ui::harness::Click(panel.openButton, {5, 5});
    ui::harness::Pump();
    ui::SetFileDialogHook(nullptr);
    CSoundSourceChooser::SetHook(nullptr);
    // The tone plug-in's extension appears in upper case in the pattern list.
    EXPECT_NE(allTypes.find("*.TONE"), std::string::npos) << allTypes;
    ASSERT_TRUE(panel.FileLoaded());
    EXPECT_EQ(panel.Name(), "a");
    PlayUntil(panel, [&] { return panel.History().size() >= 3; });
    ASSERT_GE(panel.History().size(), 3u);
    const HistoryFrame& last = panel.History().back();
    ASSERT_FALSE(last.empty());
    // The same colours as the 440 Hz WAVE in the first test, so the tone source's sine is analysed
    // like the file.
    EXPECT_EQ(last[0].red, 135);
    EXPECT_EQ(last[0].blue, 249);
    panel.StopPlayback();
}

TEST_F(MusicPanelTest, SlidersIgnoreIndicesOutOfRange)
{
    CMusicPanel& panel = Make();
    // A new panel starts at a 300 ms period.
    EXPECT_EQ(panel.TimerPeriod(), 300);
    const struct {
        int index, period;
    } levels[] = {{4, 100}, {0, 500}, {5, 500}, {-1, 500}, {3, 200}};
    for (const auto& c : levels) {
        panel.Send(CSN_SLIDER_MOVED, panel.levelSlider.AsWParam(), c.index);
        EXPECT_EQ(panel.TimerPeriod(), c.period) << c.index;
    }
    // Count position 1 gives 3 colours and is reported through onSchemeChanged.
    panel.Send(CSN_SLIDER_MOVED, panel.countSlider.AsWParam(), 1);
    EXPECT_EQ(panel.ColorCount(), 3);
    EXPECT_EQ(told_.back(), 3);
    // Position 6 is out of range, so both the count and the stored position stay unchanged.
    panel.Send(CSN_SLIDER_MOVED, panel.countSlider.AsWParam(), 6);
    EXPECT_EQ(panel.ColorCount(), 3);
    EXPECT_EQ(panel.CurrentSettings().countPosition, 1);
}

TEST_F(MusicPanelTest, ClickOnAFlowColumnMakesItTheScheme)
{
    CMusicPanel& panel = Make();
    // Each voice lists its level, frequency and red, green and blue; the colour words checked
    // below put red in the low byte, so 163, 0, 255 becomes 0xFF00A3.
    HistoryFrame frame = {{100, 440, 163, 0, 255}, {50, 660, 76, 255, 76}};
    panel.AppendHistoryFrame(frame);
    // The point {14, 166} in parent coordinates falls on the flow window, so clicks there reach
    // the flow and not a sibling control.
    ui::Window* hit = ui::harness::WindowAt(parent_, {14, 166});
    EXPECT_EQ(hit, &panel.Flow());
    // The click is 2 px above the bottom, inside the first column, where its voices are drawn.
    ui::harness::Click(panel.Flow(), {4, panel.Flow().ClientRect().Height() - 2});
    ui::harness::Pump();
    EXPECT_EQ(panel.Flow().Columns().Selected(), 0);
    EXPECT_EQ(SchemeNow().schemeColors[0], 0xFF00A3u);
    EXPECT_EQ(SchemeNow().schemeColors[1], 0x4CFF4Cu);
    // Choosing a column sets the music colours to the same values as the scheme colours.
    EXPECT_EQ(SchemeNow().musicColors, SchemeNow().schemeColors);
    ASSERT_FALSE(told_.empty());
    // Two voices under a count of seven: a scheme of two colours, not five black ones more.
    ASSERT_EQ(panel.ColorCount(), 7);
    EXPECT_EQ(told_.back(), 2);
    EXPECT_EQ(SchemeNow().colorCount, 2);

    // Drawn off-screen: the voice at the bottom, white above it.
    const ui::Image image = CFlowVisual::Render(panel.Flow().Columns(), 120, 70, ColorSystem());
    // Pixel (5, 65) lies on the first voice inside the outline of the selected column.
    EXPECT_EQ(image.GetPixel(5, 65), 0xFF00A3u) << "inside the selection outline";
    EXPECT_EQ(image.GetPixel(5, 69), 0u) << "the outline";
    EXPECT_EQ(image.GetPixel(5, 2), 0xFFFFFFu);
}

TEST_F(MusicPanelTest, WithoutTheHearingThresholdOrASoundDeviceTheModeIsRefused)
{
    // The empty temporary folder holds no ath.dat, so the mode is refused and no plug-in host is
    // made.
    Program().programFolder = folder_.string();
    CMusicPanel& panel = Make();
    EXPECT_NE(panel.Unavailable().find("ath.dat"), std::string::npos) << panel.Unavailable();
    EXPECT_EQ(panel.Host(), nullptr);
    // Without a host, OpenFile fails for any path.
    EXPECT_FALSE(panel.OpenFile("/any/file.wav"));
    // Reset with no host leaves it absent.
    panel.Reset();
    EXPECT_EQ(panel.Host(), nullptr);

    Program().programFolder = TINTONIA_BIN_DIR;
    // With no sound device the mode is refused, but the panel is still made.
    Program().soundAvailable = 0;
    CMusicPanel& silent = Make();
    EXPECT_NE(silent.Unavailable().find("sound card"), std::string::npos);
    EXPECT_EQ(silent.Host(), nullptr);
    // Frames can still be appended, so a history stored in a project stays viewable.
    silent.AppendHistoryFrame({{100, 440, 163, 0, 255}});
    EXPECT_EQ(silent.Flow().Columns().Count(), 1) << "a stored history still shows";
}

TEST_F(MusicPanelTest, ResetStartsAFreshAnalyserThatStillAnalyses)
{
    CMusicPanel& panel = Make();
    panel.AppendHistoryFrame({{100, 440, 163, 0, 255}});
    // Reset clears the history and the flow and sets the period to 500 ms, the name to "noname"
    // and the first music colour to grey.
    panel.Reset();
    EXPECT_TRUE(panel.History().empty());
    EXPECT_EQ(panel.Flow().Columns().Count(), 0);
    EXPECT_EQ(panel.TimerPeriod(), 500);
    EXPECT_EQ(panel.Name(), "noname");
    EXPECT_EQ(SchemeNow().musicColors[0], 0xA1A1A1u);
    ASSERT_NE(panel.Host(), nullptr);
    const fs::path wav = folder_ / "again.wav";
    WriteTone(wav, 2);
    ASSERT_TRUE(panel.OpenFile(wav.string()));
    PlayUntil(panel, [&] { return !panel.History().empty(); });
    ASSERT_FALSE(panel.History().empty()) << "the new analyser has its threshold and buffers";
    // After Reset the analysis is Notes, whose first voice for the tone has a red of 163.
    EXPECT_EQ(panel.History().back().at(0).red, 163);
    panel.StopPlayback();
}

TEST_F(MusicPanelTest, ViewChecksSwitchVisualisersAndAClickMarksAVoice)
{
    CMusicPanel& panel = Make();
    panel.AppendHistoryFrame({{100, 440, 163, 0, 255}, {100, 660, 76, 255, 76}});
    told_.clear();
    // SetState alone changes the box; the notification is sent as the control would send it, so
    // the panel reacts.
    panel.instantView.SetState(1, true);
    panel.Send(CSN_CHECK_CHANGED, panel.instantView.AsWParam(), 0);
    ui::harness::Pump();
    EXPECT_FALSE(panel.Flow().IsVisible());
    EXPECT_TRUE(panel.Instant().IsVisible());
    EXPECT_EQ(panel.CurrentSettings().flowView, 0);
    // Switching to the instant view reports the count of 7 once.
    EXPECT_EQ(told_, std::vector<int>{7});
    const int width = panel.Instant().ClientRect().Width();
    // Three quarters of the width falls in the second of the two stripes.
    ui::harness::Click(panel.Instant(), {width * 3 / 4, 20});
    ui::harness::Pump();
    EXPECT_EQ(panel.Instant().Frames().Selected(), 1) << "the right stripe";
    EXPECT_EQ(SchemeNow().schemeColors[0], 0xA1A1A1u) << "marking a voice leaves the scheme";
}

TEST_F(MusicPanelTest, HistorySavedWithTheProjectComesBackByteForByte)
{
    CMusicPanel& panel = Make();
    panel.AppendHistoryFrame({{100, 440, 163, 0, 255}, {50, 660, 76, 255, 76}});
    // An empty frame is kept as its own entry and still yields a flow column.
    panel.AppendHistoryFrame({});
    panel.AppendHistoryFrame({{12.5f, 1000, 1, 2, 3}});
    // Moves the level slider to 4, which changes the second settings word away from its default
    // 0x25.
    panel.Send(CSN_SLIDER_MOVED, panel.levelSlider.AsWParam(), 4);
    CProjectDoc doc;
    doc.history = panel.History();
    panel.StoreSettings(doc);
    EXPECT_EQ(doc.musicWord1, 0x110111);
    EXPECT_EQ(doc.musicWord2, 0x45);
    const std::string bytes = ProjectFile::Encode(doc);

    CProjectDoc read;
    ASSERT_TRUE(ProjectFile::Decode(bytes, read));
    // The old panel is destroyed first, so the restore runs on a freshly made panel.
    panel_.reset();
    CMusicPanel& again = Make();
    again.RestoreProject(read);
    EXPECT_EQ(again.History(), read.history);
    EXPECT_EQ(again.Flow().Columns().Count(), 3);
    EXPECT_EQ(again.CurrentSettings().levelPosition, 4);
    CProjectDoc written;
    written.history = again.History();
    again.StoreSettings(written);
    // Encoding after the restore must give the same bytes, so no setting or history value is lost
    // or changed on the way.
    EXPECT_EQ(ProjectFile::Encode(written), bytes);
}

TEST_F(MusicPanelTest, TheDrumsBoxShowsTheDrumsAndIsNotStored)
{
    CMusicPanel& panel = Make();
    EXPECT_FALSE(panel.ShowDrums());
    CProjectDoc before;
    panel.StoreSettings(before);
    panel.drumsCheck.SetState(1, true);
    panel.Send(CSN_CHECK_CHANGED, panel.drumsCheck.AsWParam(), 0);
    EXPECT_TRUE(panel.ShowDrums());
    CProjectDoc after;
    panel.StoreSettings(after);
    // The first settings word is the same with and without drums, so this box is not kept in the
    // project.
    EXPECT_EQ(after.musicWord1, before.musicWord1);
    panel.drumsCheck.SetState(0, true);
    panel.Send(CSN_CHECK_CHANGED, panel.drumsCheck.AsWParam(), 0);
    EXPECT_FALSE(panel.ShowDrums());
}

TEST_F(MusicPanelTest, TheAnalysisChoiceIsKeptInTheProject)
{
    CMusicPanel& panel = Make();
    EXPECT_EQ(panel.Analysis(), MusicAnalysis::Notes) << "a new project's choice";
    EXPECT_EQ(panel.notesRadio.GetState(), 1);
    EXPECT_EQ(panel.classicRadio.GetState(), 0);
    EXPECT_NE(panel.classicRadio.tip.find("Classic"), std::string::npos);
    EXPECT_NE(panel.notesRadio.tip.find("Notes"), std::string::npos);
    ui::harness::Click(panel.classicRadio, {4, 7});
    ui::harness::Pump();
    EXPECT_EQ(panel.Analysis(), MusicAnalysis::Classic);
    EXPECT_EQ(panel.notesRadio.GetState(), 0) << "one choice at a time";
    CProjectDoc doc;
    panel.StoreSettings(doc);
    // Bits 20 to 23 are zero, the Classic value, compared with 0x110111 for Notes.
    EXPECT_EQ(doc.musicWord1, 0x10111);
    CProjectDoc read;
    ASSERT_TRUE(ProjectFile::Decode(ProjectFile::Encode(doc), read));

    panel_.reset();
    CMusicPanel& again = Make();
    again.RestoreProject(read);
    EXPECT_EQ(again.Analysis(), MusicAnalysis::Classic) << "a saved project keeps its choice";
    EXPECT_EQ(again.classicRadio.GetState(), 1);
    // Setting bits 20 to 23 back to 1 restores Notes.
    read.musicWord1 = 0x110111;
    again.RestoreProject(read);
    EXPECT_EQ(again.Analysis(), MusicAnalysis::Notes);
    EXPECT_EQ(again.notesRadio.GetState(), 1);
    // The project is restored with Classic just before Reset, so Reset itself must bring back
    // Notes.
    again.RestoreProject(doc);
    again.Reset();
    EXPECT_EQ(again.Analysis(), MusicAnalysis::Notes) << "File New starts on Notes";
    EXPECT_EQ(again.notesRadio.GetState(), 1);
}

TEST_F(MusicPanelTest, ResetKeepsThePlugInsLoadedAndClosesTheirSources)
{
    CMusicPanel& panel = Make();
    const fs::path wav = folder_ / "tone.wav";
    WriteTone(wav, 2);
    ASSERT_TRUE(panel.OpenFile(wav.string()));
    PlugInHost* host = panel.Host();
    ASSERT_NE(host, nullptr);
    // Records of every plug-in are kept to compare by address after Reset.
    const int count = host->PlugInCount();
    ASSERT_GT(count, 0);
    std::vector<AudioSourceInterface*> records;
    for (int i = 0; i < count; ++i) records.push_back(host->PlugIn(i));
    AudioSourceInterface* playing = host->CurrentSource();
    ASSERT_NE(playing, nullptr);
    // A mark in a field no PCM source reads: a reloaded plug-in's fresh record
    // would not carry it, wherever it was made.
    playing->midiValue = 0x7A11;
    const auto at = std::find(records.begin(), records.end(), playing);
    ASSERT_NE(at, records.end());

    panel.Reset();
    ASSERT_EQ(panel.Host(), host);
    ASSERT_EQ(host->PlugInCount(), count);
    // The same addresses show that Reset keeps the plug-ins loaded instead of loading them again.
    for (int i = 0; i < count; ++i) EXPECT_EQ(host->PlugIn(i), records[size_t(i)]) << "the same records: not reloaded";
    EXPECT_EQ(host->CurrentSource(), nullptr);
    ASSERT_EQ(host->PlugIn(int(at - records.begin()))->midiValue, 0x7A11);
    // The source of the file is closed even though its record survives.
    EXPECT_TRUE(playing->IsStopped(playing->player)) << "the file's source is closed";
    ASSERT_TRUE(panel.OpenFile(wav.string())) << "and opens again";
    panel.StopPlayback();
}

TEST_F(MusicPanelTest, VoicesShowTheirNotes)
{
    CMusicPanel& panel = Make();
    // 261.63 Hz and 329.63 Hz are C4 and E4, shown rounded as 262 and 330 Hz.
    panel.AppendHistoryFrame({{100, 261.63f, 255, 0, 0}, {80, 329.63f, 0, 255, 0}});
    // The flow's column names its notes when the pointer rests on it.
    CFlowVisual& flow = panel.Flow();
    const ui::Rect client = flow.ClientRect();
    // Three pixels in from the bottom left is over the first and only column.
    ui::harness::MouseMove(flow, {3, client.bottom - 3});
    EXPECT_TRUE(flow.Tip().IsShown());
    EXPECT_EQ(flow.Tip().Text(), "C4  262 Hz\nE4  330 Hz");
    ui::harness::MouseMove(flow, {client.right - 3, 3});
    EXPECT_FALSE(flow.Tip().IsShown()) << "no tip where there is no column";

    // The instant view writes the note into each voice's stripe; a voice of
    // unknown pitch keeps its stripe plain.
    InstantFrames frames;
    // The second voice has a frequency of 0, so its pitch is unknown.
    const InstantItem items[] = {{440, 200, 0, 0, 0}, {0, 200, 255, 255, 255}};
    frames.SetVoices(items, 2);
    const ui::Image image = CInstantVisual::Render(frames, 240, 160);
    // Counts pixels in the given span that differ from the stripe colour, meaning text drawn onto
    // it.
    auto marks = [&](int left, int right, uint32_t stripe) {
        int n = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = left; x < right; ++x) n += image.GetPixel(x, y) != stripe;
        return n;
    };
    const std::vector<InstantFrames::Cell> cells = frames.Layout(240, 160);
    ASSERT_EQ(cells.size(), 2u);
    // The 3 px inset skips the stripe edges, so only text inside a stripe is counted.
    EXPECT_GT(marks(cells[0].rect.left + 3, cells[0].rect.right - 3, cells[0].colour), 10) << "A4 written";
    EXPECT_EQ(marks(cells[1].rect.left + 3, cells[1].rect.right - 3, cells[1].colour), 0);
}

}  // namespace
