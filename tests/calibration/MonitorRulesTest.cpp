/*
 * Tests MonitorDialogRules, the monitor dialog's logic without any window. The rules are built
 * from a MonitorState, and Start loads the record, including its profile when one is named.
 * SelectGammaPreset, MoveSlider, SetSingleGamma, LoadProfile and SelectWhitePoint then change a
 * working copy; the tests read back its slider positions, gamma texts and test levels, and Accept
 * returns the MonitorState to keep. Every case here fits gamma = 1 + position / 20, so position 24
 * is gamma 2.20. The file also covers copying profiles into the settings' Icm folder, the settings
 * file round trip, and the desktop folders searched for profiles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CalibrationFixtures.h"
#include "MonitorRules.h"

using namespace calibration;
using calibration_test::kSrgbPrimaries;
using calibration_test::kWidePrimaries;
using calibration_test::TestFolder;
using calibration_test::WriteProfile;
namespace fs = std::filesystem;

namespace {

// Builds a record with only the gamma fields set; all other fields keep MonitorState's defaults.
MonitorState StateWith(int preset, int red, int green, int blue, int single = 0, int singleSlider = 0)
{
    MonitorState state;
    state.settings.gammaPreset = uint8_t(preset);
    state.settings.redSlider = red;
    state.settings.greenSlider = green;
    state.settings.blueSlider = blue;
    state.settings.singleGamma = single;
    state.settings.singleSlider = singleSlider;
    return state;
}

// One expected value per channel in each array, in red, green, blue order.
struct Shown {
    int sliders[3];
    const char* texts[3];
    int levels[3];
};

void ExpectShown(const MonitorDialogRules& r, const Shown& s)
{
    for (int c = 0; c < 3; ++c) {
        // The channel index is streamed so a failure names its channel.
        EXPECT_EQ(r.SliderPosition(Channel(c)), s.sliders[c]) << "channel " << c;
        EXPECT_EQ(r.GammaText(Channel(c)), s.texts[c]) << "channel " << c;
        EXPECT_EQ(r.TestLevel(Channel(c)), s.levels[c]) << "channel " << c;
    }
}

}  // namespace

TEST(MonitorRules, PresetsSetSlidersTextsAndTestLevels)
{
    struct Case {
        int preset;  // the combo item: sRGB first
        Shown shown;
    };
    // Start from a user gamma of slider positions 25, 31, 4 (the settings' defaults).
    const Case cases[] = {
        {0, {{24, 24, 24}, {"2.20", "2.20", "2.20"}, {186, 186, 186}}},
        {1, {{30, 33, 11}, {"2.50", "2.65", "1.55"}, {193, 196, 163}}},
        {2, {{16, 16, 16}, {"1.80", "1.80", "1.80"}, {173, 173, 173}}},
        {3, {{24, 24, 24}, {"2.20", "2.20", "2.20"}, {186, 186, 186}}},
        {4, {{25, 31, 4}, {"2.25", "2.55", "1.20"}, {187, 194, 143}}},
    };
    // Each case builds fresh rules, so one preset choice cannot carry into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // Stored preset 3 is the user gamma (combo item 4), so every case starts from positions
        // 25, 31, 4.
        MonitorDialogRules rules(StateWith(3, 25, 31, 4));
        ASSERT_TRUE(rules.Start());
        // Items 0 and 3 expect the same rows: sRGB and the 2.20 preset show identical sliders,
        // texts and levels.
        rules.SelectGammaPreset(c.preset);
        ExpectShown(rules, c.shown);
        EXPECT_EQ(rules.PresetItem(), c.preset);
        const MonitorState accepted = rules.Accept();
        EXPECT_EQ(accepted.settings.redSlider, c.shown.sliders[0]);
        EXPECT_EQ(accepted.settings.blueSlider, c.shown.sliders[2]);
        // Accept stores gammas that format back to the texts shown.
        EXPECT_EQ(FormatGamma(accepted.gammas[1]), c.shown.texts[1]);
    }
}

TEST(MonitorRules, StartTakesUserGammasFromTheRecord)
{
    // Slider positions 10, 20, 30 are gammas 1.50, 2.00, 2.50: a start that
    // read unset sliders would show 1.00 three times.
    MonitorDialogRules rules(StateWith(3, 10, 20, 30));
    ASSERT_TRUE(rules.Start());
    ExpectShown(rules, {{10, 20, 30}, {"1.50", "2.00", "2.50"}, {160, 180, 193}});
    EXPECT_TRUE(rules.SideSlidersShown());
    const MonitorState accepted = rules.Accept();
    EXPECT_DOUBLE_EQ(accepted.gammas[0], 1.5);
    EXPECT_DOUBLE_EQ(accepted.gammas[2], 2.5);
}

TEST(MonitorRules, SlidersSwitchToUserGammaAndSingleGammaMovesAllThree)
{
    MonitorDialogRules rules(StateWith(0, 30, 33, 11));
    ASSERT_TRUE(rules.Start());
    // Moving a slider leaves the stored preset for the user preset.
    rules.MoveSlider(kBlue, 20);
    EXPECT_EQ(rules.PresetItem(), 4);  // "UserGamma"
    EXPECT_EQ(rules.Working().settings.gammaPreset, kUserPreset);
    ExpectShown(rules, {{30, 33, 20}, {"2.50", "2.65", "2.00"}, {193, 196, 180}});
    rules.MoveSlider(kRed, 99);  // past the end of the track
    // Positions are clamped to the track; 2.70 fits position 34 under the mapping above.
    EXPECT_EQ(rules.SliderPosition(kRed), kGammaSliderMax);
    EXPECT_EQ(rules.GammaText(kRed), "2.70");

    rules.SetSingleGamma(true);
    EXPECT_FALSE(rules.SideSlidersShown());
    // Single gamma starts from the single slider, 0 here, which is gamma 1.00 with test level 127.
    EXPECT_EQ(rules.GammaText(kGreen), "1.00");
    EXPECT_EQ(rules.TestLevel(kRed), 127);
    // OK right away keeps the gammas of before.
    MonitorState accepted = rules.Accept();
    EXPECT_DOUBLE_EQ(accepted.gammas[2], 2.0);
    EXPECT_EQ(accepted.settings.singleGamma, 1);

    rules.MoveSlider(kGreen, 8);
    // In single mode the green slider sets the single position, and all three gammas become 1 + 8
    // / 20 = 1.4. greenSlider is left untouched.
    for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(rules.Gamma(Channel(c)), 1.4);
    EXPECT_EQ(rules.Working().settings.singleSlider, 8);
    EXPECT_EQ(rules.Working().settings.greenSlider, 33);

    rules.SetSingleGamma(false);
    EXPECT_TRUE(rules.SideSlidersShown());
    // Leaving single mode shows the record's Default Gamma positions 30, 33, 11 again, not the
    // blue 20 and clamped red set before.
    EXPECT_EQ(rules.PresetItem(), 1);  // "Default Gamma"
    ExpectShown(rules, {{30, 33, 11}, {"2.50", "2.65", "1.55"}, {193, 196, 163}});
    EXPECT_EQ(rules.Accept().settings.singleGamma, 0);
}

TEST(MonitorRules, StartWithSingleGammaShowsTheSinglePosition)
{
    MonitorState state = StateWith(3, 10, 20, 30, 1, 24);
    state.gammas[0] = state.gammas[1] = state.gammas[2] = 2.2;
    MonitorDialogRules rules(state);
    ASSERT_TRUE(rules.Start());
    EXPECT_TRUE(rules.Single());
    // With singleGamma set, Start puts singleSlider (24) on the green slider, not greenSlider
    // (20).
    EXPECT_EQ(rules.SliderPosition(kGreen), 24);
    EXPECT_EQ(rules.GammaText(kGreen), "2.20");
    EXPECT_EQ(rules.TestLevel(kBlue), 186);
    EXPECT_DOUBLE_EQ(rules.Accept().gammas[0], 2.2);
}

TEST(MonitorRules, ProfileAndWhitePointSetMatricesAndWeights)
{
    const fs::path folder = TestFolder("tintonia-calib-");
    WriteProfile(folder / "srgb.icc", kSrgbPrimaries);
    MonitorDialogRules rules{MonitorState()};
    ASSERT_TRUE(rules.Start());
    // On success LoadProfile's result carries an empty error.
    ASSERT_EQ(rules.LoadProfile((folder / "srgb.icc").string()).error, "");
    EXPECT_EQ(rules.Description(), "srgb");
    const MonitorState accepted = rules.Accept();
    // The white shares of the sRGB primaries under the 6500 K daylight white.
    EXPECT_NEAR(accepted.weights[0], 21.3, 0.1);
    EXPECT_NEAR(accepted.weights[1], 71.5, 0.1);
    EXPECT_NEAR(accepted.weights[2], 7.2, 0.1);

    // A warmer white moves the white XYZ; the matrix of the profile stays.
    const double blueShareAt6500 = accepted.weights[2];
    ASSERT_TRUE(rules.SelectWhitePoint(0));
    EXPECT_EQ(rules.Working().whitePointName, "5000K");
    // At 5000K the blue share drops by more than one point.
    EXPECT_LT(rules.Accept().weights[2], blueShareAt6500 - 1);
    // The matrix's red column is scaled to Y = 1: 0.4124 / 0.2126 is about 1.940.
    EXPECT_NEAR(rules.Working().toXyz.Get(0, 0), 0.4124 / 0.2126, 1e-3);
}

TEST(MonitorRules, UnreadableProfilesChangeNothing)
{
    const fs::path folder = TestFolder("tintonia-calib-");
    WriteProfile(folder / "wide.icc", kWidePrimaries);
    // A short text file, too small to hold an ICC header.
    std::ofstream(folder / "broken.icc") << "not a profile";
    MonitorDialogRules rules{MonitorState()};
    ASSERT_TRUE(rules.Start());
    ASSERT_TRUE(rules.LoadProfile((folder / "wide.icc").string()));
    const double before = rules.Working().toXyz.Get(0, 0);
    const struct {
        std::string path;
        const char* words;
    } cases[] = {
        {(folder / "missing.icc").string(), "missing.icc does not exist or cannot be read."},
        {(folder / "broken.icc").string(), "shorter than an ICC header"},
        {folder.string(), "Is a directory"},  // a folder, not a file
        {"", "no profile chosen"},
    };
    for (const auto& c : cases) {
        const FileResult r = rules.LoadProfile(c.path);
        // Every refusal leaves both the description and the matrix as the wide profile set them.
        EXPECT_FALSE(r) << c.path;
        EXPECT_NE(r.error.find(c.words), std::string::npos) << r.error;
        EXPECT_EQ(rules.Description(), "wide");
        EXPECT_DOUBLE_EQ(rules.Working().toXyz.Get(0, 0), before);
    }
    // A profile that has gone away since it was chosen is reported when the
    // white point reads it again; the white point itself is still taken.
    fs::remove(folder / "wide.icc");
    // Item 3 is 7500K.
    const FileResult white = rules.SelectWhitePoint(3);
    EXPECT_FALSE(white);
    EXPECT_EQ(rules.Working().whitePointName, "7500K");
    EXPECT_DOUBLE_EQ(rules.Working().toXyz.Get(0, 0), before);
}

TEST(MonitorRules, NoProfileMeansNothingIsRead)
{
    MonitorState state;
    state.settings.whitePoint = 4;
    MonitorDialogRules rules(state);
    const FileResult started = rules.Start();
    EXPECT_TRUE(started) << started.error;
    // Stored white point 4 is the 9300K item.
    EXPECT_EQ(rules.Working().whitePointName, "9300K");
    EXPECT_EQ(rules.Description(), "");
    // The default matrices stay: a white point alone has no primaries to go with.
    EXPECT_DOUBLE_EQ(rules.Working().toXyz.Get(0, 0), MonitorState().toXyz.Get(0, 0));
}

TEST(MonitorRules, ProfilesAreKeptInTheIcmFolder)
{
    const fs::path folder = TestFolder("tintonia-calib-");
    const fs::path elsewhere = folder / "Downloads" / "my monitor.icm";
    const fs::path icm = folder / "SetUp" / "Icm";
    fs::create_directories(elsewhere.parent_path());
    WriteProfile(elsewhere, kWidePrimaries);

    std::string path = elsewhere.string();
    // The profile is copied under its own name into the Icm folder, which is created on the way,
    // and path is rewritten to point at the copy.
    ASSERT_TRUE(KeepProfileInFolder(path, icm.string()));
    EXPECT_TRUE(fs::equivalent(path, icm / "my monitor.icm"));
    EXPECT_EQ(fs::file_size(path), fs::file_size(elsewhere));
    // Already there: nothing to copy.
    const std::string inside = path;
    ASSERT_TRUE(KeepProfileInFolder(path, icm.string()));
    EXPECT_EQ(path, inside);
    std::string none;
    // An empty path counts as success and stays empty.
    EXPECT_TRUE(KeepProfileInFolder(none, icm.string()));
    EXPECT_EQ(none, "");
    // A folder that cannot be made: the profile keeps its own path.
    std::ofstream(folder / "file") << "x";
    std::string kept = elsewhere.string();
    // folder/file is a regular file, so no folder can be created beneath it.
    const FileResult failed = KeepProfileInFolder(kept, (folder / "file" / "Icm").string());
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.error.find("cannot copy"), std::string::npos);
    EXPECT_EQ(kept, elsewhere.string());
}

TEST(MonitorRules, AcceptedProfileIsFoundAgainAfterARestart)
{
    const fs::path folder = TestFolder("tintonia-calib-");
    const fs::path setup = folder / "SetUp";
    fs::create_directories(setup);
    WriteProfile(folder / "wide.icc", kWidePrimaries);
    MonitorDialogRules rules{MonitorState()};
    ASSERT_TRUE(rules.Start());
    ASSERT_TRUE(rules.LoadProfile((folder / "wide.icc").string()));
    MonitorState accepted = rules.Accept();
    ASSERT_TRUE(KeepProfileInFolder(accepted.profilePath, (setup / "Icm").string()));
    ASSERT_TRUE(accepted.WriteSettings(setup.string()));

    // The settings file holds the name only, with its extension.
    std::ifstream file(setup / "Monitor.csd", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    // The settings file has a fixed size whatever profile name it holds.
    ASSERT_EQ(bytes.size(), size_t(kMonitorFileSize));
    // The name is read from byte 70 up to the first NUL.
    EXPECT_EQ(std::string(bytes.c_str() + 70), "wide.icc");

    MonitorState restarted;
    // A fresh state reads the file back. Start then finds the profile in the Icm folder from its
    // name alone.
    ASSERT_TRUE(restarted.ReadSettings(setup.string()));
    MonitorDialogRules again(restarted);
    ASSERT_EQ(again.Start().error, "");
    EXPECT_EQ(again.Description(), "wide");
    // The restored matrix is the wide red primary's X / Y.
    EXPECT_NEAR(again.Working().toXyz.Get(0, 0), kWidePrimaries[0].X / kWidePrimaries[0].Y, 1e-3);
}

TEST(MonitorRules, DesktopProfileFolders)
{
    const struct {
        std::string home, dataHome;
        std::vector<std::string> first;
    } cases[] = {
        {"/home/ann", "", {"/home/ann/.local/share/icc", "/home/ann/.color/icc", "/usr/share/color/icc"}},
        {"/home/ann", "/data", {"/data/icc", "/home/ann/.color/icc", "/usr/share/color/icc"}},
        {"", "", {"/usr/share/color/icc", "/usr/local/share/color/icc", "/var/lib/colord/icc"}},
    };
    for (const auto& c : cases) {
        // Only the leading entries are compared; more may follow them.
        const std::vector<std::string> folders = DesktopProfileFolders(c.home, c.dataHome);
        ASSERT_GE(folders.size(), c.first.size());
        EXPECT_EQ(std::vector<std::string>(folders.begin(), folders.begin() + c.first.size()), c.first);
        // The colord folder is listed in every case.
        EXPECT_NE(std::find(folders.begin(), folders.end(), "/var/lib/colord/icc"), folders.end());
    }
}
