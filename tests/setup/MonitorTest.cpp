/*
 * Tests MonitorState and its file and profile readers. It covers white points from colour
 * temperatures, the gamma slider table and presets, default weights and luminance, and CIE Lab
 * conversion with adaptation to D50. It also covers the 1094-byte Monitor.csd layout with its
 * fallbacks for damaged fields, and ICC profiles read for their primaries. TempFolder gives each
 * test its own folder. IccProfile writes a minimal profile by hand so that each case can plant a
 * single fault, and Little CMS writes profiles for an independent check. Most cases build a fresh
 * MonitorState so that no state carries over between them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "ColorSystem.h"
#include "MonitorState.h"
#include "SetupData.h"

namespace {

namespace fs = std::filesystem;

// The process id and test name in the folder name keep runs and tests from sharing files;
// create_directories leaves an existing folder as it is.
std::string TempFolder()
{
    const fs::path folder = fs::path(::testing::TempDir()) /
        ("monitor-" + std::to_string(::getpid()) + "-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder);
    return folder.string();
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A minimal ICC matrix profile: header, tag table and one 20-byte XYZ tag per
// entry, written by hand so that single faults can be planted.
struct IccTag {
    // Four characters; only the first four are copied into the profile.
    std::string signature;
    // Written as signed 16.16 fixed point, so they are rounded to multiples of 1/65536.
    double X, Y, Z;
    std::string type = "XYZ ";
};

// Layout: a zeroed 128-byte header holding only its total size at offset 0 and "acsp" at offset
// 36, the tag count at 128, then one 12-byte entry per tag (signature, data offset, size 20), then
// the 20-byte tag data. Each tag's data holds its type, four zero bytes and three big-endian
// values of v * 65536 rounded; 0.4124 becomes 27027. Three tags give 132 + 36 + 60 = 228 bytes.
std::vector<uint8_t> IccProfile(const std::vector<IccTag>& tags)
{
    std::vector<uint8_t> out(128, 0);
    // Big-endian, as ICC profiles are.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    std::memcpy(&out[36], "acsp", 4);
    // Sizes the whole file before the loop writes entries and data at fixed offsets into it.
    out.resize(132 + 12 * tags.size() + 20 * tags.size());
    put32(128, static_cast<uint32_t>(tags.size()));
    for (size_t i = 0; i < tags.size(); ++i) {
        const size_t entry = 132 + 12 * i, data = 132 + 12 * tags.size() + 20 * i;
        std::memcpy(&out[entry], tags[i].signature.data(), 4);
        put32(entry + 4, static_cast<uint32_t>(data));
        put32(entry + 8, 20);
        std::memcpy(&out[data], tags[i].type.data(), 4);
        const double v[3] = {tags[i].X, tags[i].Y, tags[i].Z};
        for (int k = 0; k < 3; ++k)
            put32(data + 8 + 4 * static_cast<size_t>(k), static_cast<uint32_t>(std::lround(v[k] * 65536)));
    }
    // The size field is written last, once the file's length is known.
    put32(0, static_cast<uint32_t>(out.size()));
    return out;
}

// sRGB primaries as XYZ (Y of white = 1), IEC 61966-2-1.
std::vector<IccTag> SrgbTags()
{
    return {{"rXYZ", 0.4124, 0.2126, 0.0193}, {"gXYZ", 0.3576, 0.7152, 0.1192}, {"bXYZ", 0.1805, 0.0722, 0.9505}};
}

}  // namespace

TEST(MonitorModel, WhitePointsOfTemperatures)
{
    // Values of the CIE daylight-locus formula, computed independently.
    struct Case {
        int index;
        double x, y, z;
        const char* name;
    } cases[] = {{0, 0.345741, 0.358666, 0.295593, "5000K"}, {2, 0.312779, 0.329183, 0.358038, "6500K"},
        {4, 0.283306, 0.297302, 0.419392, "9300K"}};
    for (const Case& c : cases) {
        MonitorState state;
        // Index 0, 2 and 4 give 5000K, 6500K and 9300K; the call also sets whitePointName and
        // settings.whitePoint.
        const Chromaticity w = state.SelectWhitePoint(c.index);
        EXPECT_NEAR(w.x, c.x, 1e-6) << c.name;
        EXPECT_NEAR(w.y, c.y, 1e-6) << c.name;
        EXPECT_NEAR(w.z, c.z, 1e-6) << c.name;
        EXPECT_EQ(state.whitePointName, c.name);
        EXPECT_EQ(state.settings.whitePoint, c.index);
    }
}

TEST(MonitorModel, GammaTableAndPresets)
{
    // Slider position 0 gives gamma 1.0 and position 34 gives 2.7. TestLevel(0) is 255 * 0.5 =
    // 127.5, truncated to 127; TestLevel(34) is 255 * 0.5^(1/2.7) ≈ 197.3, giving 197.
    EXPECT_EQ(TableGamma(0), 1.0);
    EXPECT_NEAR(TableGamma(34), 2.7, 1e-12);
    EXPECT_EQ(TestLevel(0), 127);
    EXPECT_EQ(TestLevel(19), 178);
    EXPECT_EQ(TestLevel(34), 197);
    EXPECT_EQ(TestLevel(99), 197) << "positions are clamped";
    for (int p = 0; p <= kGammaSliderMax; ++p)  // the levels follow 255 * 0.5^(1/gamma) to within rounding
        EXPECT_NEAR(TestLevel(p), 255 * std::pow(0.5, 1 / TableGamma(p)), 1.5) << p;

    struct Case {
        int preset;
        double r, g, b;
        int sr, sg, sb;
    } cases[] = {{0, 2.5, 2.65, 1.55, 30, 33, 11}, {1, 1.8, 1.8, 1.8, 16, 16, 16}, {2, 2.2, 2.2, 2.2, 24, 24, 24},
        {kSrgbPreset, 2.2, 2.2, 2.2, 24, 24, 24}};
    for (const Case& c : cases) {
        MonitorState state;
        // Set beforehand so the check can see that applying a preset clears the single-gamma flag.
        state.settings.singleGamma = 1;
        ASSERT_TRUE(state.ApplyGammaPreset(c.preset));
        EXPECT_EQ(state.gammas[0], c.r);
        EXPECT_EQ(state.gammas[1], c.g);
        EXPECT_EQ(state.gammas[2], c.b);
        EXPECT_EQ(state.settings.redSlider, c.sr);
        EXPECT_EQ(state.settings.greenSlider, c.sg);
        EXPECT_EQ(state.settings.blueSlider, c.sb);
        EXPECT_EQ(state.settings.gammaPreset, c.preset);
        EXPECT_EQ(state.settings.singleGamma, 0);
    }
    MonitorState user;
    // Preset 3 uses the default slider positions 25, 31 and 4 rather than fixed gammas.
    ASSERT_TRUE(user.ApplyGammaPreset(3));
    EXPECT_NEAR(user.gammas[0], 2.25, 1e-12);  // slider 25
    EXPECT_NEAR(user.gammas[1], 2.55, 1e-12);  // slider 31
    EXPECT_NEAR(user.gammas[2], 1.20, 1e-12);  // slider 4
    // A preset index equal to the preset count is rejected.
    EXPECT_FALSE(user.ApplyGammaPreset(kGammaPresetCount));
}

TEST(MonitorModel, DefaultsAndLuminance)
{
    const MonitorState state;
    EXPECT_EQ(state.weights[0], 23.93);
    EXPECT_EQ(state.weights[1], 66.07);
    EXPECT_EQ(state.weights[2], 10.0);
    EXPECT_EQ(state.settings.whitePoint, 2);
    EXPECT_EQ(state.settings.redSlider, 25);
    EXPECT_EQ(state.settings.greenSlider, 31);
    EXPECT_EQ(state.settings.blueSlider, 4);
    // Colours are 0x00BBGGRR, so 0x000000FF is full red and gives only the red weight. Green 0x80
    // uses the default green gamma 2.65.
    EXPECT_NEAR(state.Luminance(0x00FFFFFF), 100.0, 1e-9);
    EXPECT_NEAR(state.Luminance(0x000000FF), 23.93, 1e-9);
    EXPECT_NEAR(state.Luminance(0x00008000), 66.07 * std::pow(128 / 255.0, 2.65), 1e-9);
    EXPECT_EQ(state.Luminance(0), 0.0);
    // Default primaries (BT.709) and D65: the white scale is the familiar
    // 21.26 / 71.52 / 7.22 split, and M maps RGB (1,1,1) scaled by S to W.
    EXPECT_NEAR(state.whiteScale[0], 21.26, 0.01);
    EXPECT_NEAR(state.whiteScale[1], 71.52, 0.01);
    EXPECT_NEAR(state.whiteScale[2], 7.22, 0.01);
    // The D65 white XYZ, scaled so that Y is 100.
    EXPECT_NEAR(state.white[0], 95.05, 0.01);
    EXPECT_NEAR(state.white[2], 108.91, 0.01);
}

TEST(MonitorModel, LabIsCieLabRelativeToD50)
{
    // Values every sRGB tool gives (CSS lab(), ICC profiles): colour values
    // are 0x00BBGGRR.
    struct Case {
        uint32_t colour;
        double L, a, b;
    } cases[] = {
        {0x808080, 53.585, 0, 0},
        {0xCC6633, 44.121, 10.954, -59.086},
        {0x0000FF, 54.291, 80.805, 69.891},
        {0xFFFFFF, 100, 0, 0},
        {0x000000, 0, 0, 0},
    };
    // Srgb() switches to the sRGB curve but keeps the default luminance weights.
    const MonitorState srgb = MonitorState::Srgb();
    EXPECT_TRUE(srgb.SrgbCurve());
    EXPECT_EQ(srgb.weights[0], 23.93);
    EXPECT_EQ(srgb.weights[1], 66.07);
    for (const Case& c : cases) {
        const auto lab = srgb.Lab(c.colour);
        EXPECT_NEAR(lab[0], c.L, 2e-3) << std::hex << c.colour;
        EXPECT_NEAR(lab[1], c.a, 2e-3) << std::hex << c.colour;
        EXPECT_NEAR(lab[2], c.b, 2e-3) << std::hex << c.colour;
    }
    // The curve, not a single power: sRGB 128 is 21.59 % linear light.
    EXPECT_NEAR(srgb.Luminance(0x808080), 21.586, 1e-3);
    // 0x00FFFF is full red and green: 23.93 + 66.07 = 90.
    EXPECT_NEAR(srgb.Luminance(0x00FFFF), 90.0, 1e-9);

    // Whatever the monitor's white, what it shows as neutral is neutral: the
    // Bradford adaptation takes its white to D50.
    MonitorState cool;
    // A 2.2 power preset with a 9300K white still has to map every grey to a = b = 0.
    cool.ApplyGammaPreset(2);
    const XyzValue primaries[3] = {{0.64, 0.33, 0.03}, {0.30, 0.60, 0.10}, {0.15, 0.06, 0.79}};
    // ComputeMatrices returns an empty string on success and a message otherwise.
    ASSERT_EQ(cool.ComputeMatrices(primaries, WhitePointOfTemperature(9300)), "");
    for (const MonitorState* state : {&srgb, static_cast<const MonitorState*>(&cool)}) {
        for (uint32_t v = 0; v <= 255; ++v) {
            // Multiplying by 0x010101 gives a grey with three equal channels.
            const auto lab = state->Lab(v * 0x010101u);
            EXPECT_NEAR(lab[1], 0.0, 1e-9) << v;
            EXPECT_NEAR(lab[2], 0.0, 1e-9) << v;
        }
        for (uint32_t c : {0x000000u, 0x808080u, 0xCC6633u, 0x12AB7Fu, 0xFFFFFFu, 0x0000FFu}) {
            const auto lab = state->Lab(c);
            // Lab to colour must undo colour to Lab exactly for these values after rounding to
            // bytes.
            EXPECT_EQ(state->ColourOfLab(lab[0], lab[1], lab[2]), c) << std::hex << c;
        }
    }
    // Outside the gamut the channels clamp.
    EXPECT_EQ(srgb.ColourOfLab(50, -100, 100) & 0xFF, 0u);
}

TEST(MonitorFile, FirstStartIsSrgbAndOldSettingsKeepTheirPreset)
{
    // The shipped default that a first start reads.
    MonitorState shipped;
    ASSERT_TRUE(shipped.ReadSettings(std::string(TINTONIA_BIN_DIR) + "/SetUp"));
    EXPECT_EQ(shipped.settings.gammaPreset, kSrgbPreset);
    EXPECT_NEAR(shipped.Lab(0x808080)[0], 53.585, 2e-3);

    // No settings at all: the same.
    const ColorSystem colors;
    // With no settings file the read fails, but the monitor still uses the sRGB curve.
    CSetupData nothing(colors, TempFolder() + "/missing");
    EXPECT_FALSE(nothing.ReadMonitorSettings());
    EXPECT_TRUE(nothing.monitor.SrgbCurve());

    // A file saved before the sRGB preset existed keeps "Default Gamma".
    const std::string folder = TempFolder();
    // A default MonitorState has preset 0; a file written from it reads back as preset 0 with the
    // power curve, not sRGB.
    const MonitorState old;
    ASSERT_EQ(old.settings.gammaPreset, 0);
    ASSERT_TRUE(old.WriteSettings(folder));
    CSetupData setup(colors, folder);
    ASSERT_TRUE(setup.ReadMonitorSettings());
    EXPECT_EQ(setup.monitor.settings.gammaPreset, 0);
    EXPECT_FALSE(setup.monitor.SrgbCurve());
    EXPECT_EQ(setup.monitor.gammas[1], 2.65);

    // The combo shows sRGB first; stored indices keep their meaning.
    EXPECT_STREQ(GammaPresetItem(0), "sRGB (IEC 61966-2-1)");
    EXPECT_STREQ(GammaPresetItem(1), "Default Gamma");
    // PresetOfItem and ItemOfPreset undo each other over every combo item; an item past the list
    // gives -1.
    for (int item = 0; item < kGammaPresetCount; ++item) EXPECT_EQ(ItemOfPreset(PresetOfItem(item)), item);
    EXPECT_EQ(PresetOfItem(0), kSrgbPreset);
    EXPECT_EQ(PresetOfItem(4), kUserPreset);
    EXPECT_EQ(PresetOfItem(5), -1);
}

TEST(MonitorFile, RoundTripKeepsEveryFieldAndOnlyTheProfileName)
{
    const std::string folder = TempFolder();
    MonitorState written;
    written.gammas[0] = 1.85;
    written.weights[2] = 12.5;
    // Fields in order: white point 4, preset 3, single gamma 1, then red, green, blue and single
    // slider positions 0, 34, 17 and 9.
    written.settings = {4, 3, 1, 0, 34, 17, 9};
    written.profilePath = "/home/someone/profiles/Wide Gamut.icc";
    ASSERT_TRUE(written.WriteSettings(folder));
    // 1094 bytes: three gammas and three weights as doubles (0 to 47), three one-byte indices (48
    // to 50), four 32-bit sliders (54 to 69) and a 1024-byte name from 70.
    EXPECT_EQ(fs::file_size(folder + "/Monitor.csd"), 1094u);
    // The write leaves no Monitor.csd.new file behind.
    EXPECT_FALSE(fs::exists(folder + "/Monitor.csd.new"));

    MonitorState read;
    const FileResult result = read.ReadSettings(folder);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.note, "");
    EXPECT_EQ(read.gammas[0], 1.85);
    EXPECT_EQ(read.gammas[1], 2.65);
    EXPECT_EQ(read.weights[2], 12.5);
    EXPECT_EQ(read.settings.whitePoint, 4);
    EXPECT_EQ(read.settings.gammaPreset, 3);
    EXPECT_EQ(read.settings.singleGamma, 1);
    EXPECT_EQ(read.settings.greenSlider, 34);
    EXPECT_EQ(read.settings.singleSlider, 9);
    // Only the file name is stored; reading puts the folder's Icm subfolder in front of it.
    EXPECT_EQ(read.profilePath, folder + "/Icm/Wide Gamut.icc");

    std::ifstream file(folder + "/Monitor.csd", std::ios::binary);
    std::vector<char> bytes(1094);
    file.read(bytes.data(), 1094);
    // The name "Wide Gamut.icc" is 14 characters, so its terminator is at offset 84.
    EXPECT_EQ(std::string(&bytes[70]), "Wide Gamut.icc");
    EXPECT_EQ(bytes[70 + 14], 0);
    EXPECT_EQ(bytes[48], 4);
    EXPECT_EQ(bytes[58], 34) << "green slider at offset 58";
}

TEST(MonitorFile, DamagedFieldsFallBackToDefaults)
{
    const std::string folder = TempFolder();
    MonitorState good;
    good.gammas[1] = 1.9;
    good.profilePath = "x/monitor.icm";
    std::vector<uint8_t> base(kMonitorFileSize);
    // Fills a full-size buffer from good; each case below patches a copy of it.
    EncodeMonitorFile(good, base.data());
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> out = base;
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<long>(at));
        return out;
    };
    // The double's bytes in the machine's own order, to be planted over a gamma or weight field.
    auto doubleBytes = [](double v) {
        std::vector<uint8_t> b(8);
        std::memcpy(b.data(), &v, 8);
        return b;
    };
    const MonitorState defaults;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* note;
    } cases[] = {
        {"white point index", patched(48, {5}), "white point index 5"},
        {"preset index", patched(49, {9}), "gamma preset 9"},
        {"single flag", patched(50, {2}), "single gamma flag"},
        {"slider", patched(58, {35}), "slider position 35"},
        {"negative slider", patched(66, {0xFF, 0xFF, 0xFF, 0xFF}), "slider position -1"},
        {"NaN gamma", patched(0, doubleBytes(std::nan(""))), "gamma 0"},
        {"zero gamma", patched(16, doubleBytes(0.0)), "gamma 2"},
        {"infinite weight", patched(32, doubleBytes(INFINITY)), "luminance weights"},
        {"short", std::vector<uint8_t>(base.begin(), base.begin() + 1000), "shorter than 1094"},
    };
    for (const Case& c : cases) {
        WriteFile(folder + "/Monitor.csd", c.bytes);
        MonitorState state;
        state.gammas[1] = 3.3;
        const FileResult result = state.ReadSettings(folder);
        // A damaged field still counts as a successful read; the result carries a note naming the
        // field, and the checks below require every value to be back in range.
        ASSERT_TRUE(result) << c.what;
        EXPECT_NE(result.note.find(c.note), std::string::npos) << c.what << ": " << result.note;
        EXPECT_GE(state.settings.whitePoint, 0);
        EXPECT_LT(state.settings.whitePoint, 5);
        EXPECT_LT(state.settings.gammaPreset, kGammaPresetCount);
        for (int32_t p : {state.settings.redSlider, state.settings.greenSlider, state.settings.blueSlider,
                 state.settings.singleSlider})
            EXPECT_TRUE(p >= 0 && p <= 34) << c.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(state.gammas[i]) && state.gammas[i] > 0) << c.what;
            EXPECT_TRUE(std::isfinite(state.weights[i])) << c.what;
        }
    }
    // The name field always ends inside its 1024 bytes, whatever the file holds.
    std::vector<uint8_t> unterminated = base;
    // Fills the name field to the end of the file with no terminator.
    std::fill(unterminated.begin() + 70, unterminated.end(), 'a');
    WriteFile(folder + "/Monitor.csd", unterminated);
    MonitorState state;
    ASSERT_TRUE(state.ReadSettings(folder));
    // The read stops so that the path comes out exactly kProfileNameSize - 1 characters long.
    EXPECT_EQ(state.profilePath.size(), static_cast<size_t>(kProfileNameSize - 1));
    // A folder without Monitor.csd makes the read fail.
    EXPECT_FALSE(state.ReadSettings(folder + "/missing"));
}

TEST(IccProfile, SrgbProfileGivesTheSrgbWeights)
{
    const std::string path = TempFolder() + "/srgb.icc";
    WriteFile(path, IccProfile(SrgbTags()));
    MonitorState state;
    // Selects the 6500K white before loading, so the white scale is computed against it.
    state.SelectWhitePoint(2);
    ASSERT_EQ(state.LoadProfile(path).error, "");
    // Copies the white scale from the loaded primaries into the luminance weights, which then sum
    // to exactly 100.
    state.TakeWeightsFromWhiteScale();
    // S is only as exact as the 4-digit primaries and the daylight white: 0.1.
    EXPECT_NEAR(state.weights[0], 21.3, 0.1);
    EXPECT_NEAR(state.weights[1], 71.5, 0.1);
    EXPECT_NEAR(state.weights[2], 7.2, 0.1);
    EXPECT_NEAR(state.weights[0] + state.weights[1] + state.weights[2], 100.0, 1e-9);
    EXPECT_EQ(state.profilePath, path);
    EXPECT_EQ(state.whitePointName, "6500K");
}

TEST(IccProfile, BrokenProfilesAreReportedAndChangeNothing)
{
    const std::string folder = TempFolder();
    auto without = [](const char* sig) {
        std::vector<IccTag> tags = SrgbTags();
        std::erase_if(tags, [&](const IccTag& t) { return t.signature == sig; });
        return IccProfile(tags);
    };
    auto mutated = [](auto change) {
        std::vector<IccTag> tags = SrgbTags();
        change(tags);
        return IccProfile(tags);
    };
    // Dropping 30 bytes cuts past the last 20-byte tag into the one before it, so its data offset
    // points outside the file.
    std::vector<uint8_t> truncated = IccProfile(SrgbTags());
    truncated.resize(truncated.size() - 30);
    std::vector<uint8_t> hugeTable = IccProfile(SrgbTags());
    // Setting the top byte of the tag count makes the table far longer than the file.
    hugeTable[128] = 0x7F;
    std::vector<uint8_t> notIcc = IccProfile(SrgbTags());
    // Replaces the first byte of "acsp" at offset 36.
    notIcc[36] = 'x';
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;
    } cases[] = {
        {"missing gXYZ", without("gXYZ"), "no tag 'gXYZ'"},
        {"truncated", truncated, "lies outside the profile"},
        {"header only", std::vector<uint8_t>(100, 0), "shorter than an ICC header"},
        {"tag table too long", hugeTable, "runs past the end"},
        {"not a profile", notIcc, "no 'acsp'"},
        {"wrong type", mutated([](auto& t) { t[0].type = "curv"; }), "not of type 'XYZ '"},
        {"zero Y", mutated([](auto& t) { t[2].Y = 0; }), "not above 0"},
        {"singular", mutated([](auto& t) {
             // Green given red's values makes two columns equal, so the matrix has no inverse.
             t[1] = {"gXYZ", 0.4124, 0.2126, 0.0193};
         }),
            "no inverse"},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/broken.icc";
        WriteFile(path, c.bytes);
        MonitorState state;
        // Values taken before loading; each failed load must leave them, and an empty profile
        // path, in place.
        const colormath::Mat3 before = state.toXyz;
        const double scaleBefore = state.whiteScale[0];
        const std::string error = state.LoadProfile(path).error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(state.whiteScale[0], scaleBefore) << c.what;
        EXPECT_EQ(state.toXyz.Get(0, 0), before.Get(0, 0)) << c.what;
        EXPECT_EQ(state.profilePath, "") << c.what;
    }
    MonitorState state;
    // The message for an unreadable file ends with the path that was asked for.
    EXPECT_NE(state.LoadProfile(folder + "/none.icc").error.find("/none.icc does not exist or cannot be read."),
        std::string::npos);
}

// Independent check: profiles written by Little CMS are read by our reader and
// by Little CMS itself; both must find the same colorants and white.
TEST(IccProfile, AgreesWithLittleCms)
{
    const std::string folder = TempFolder();
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // Wide-gamut primaries given as xyY, used with a 2.2 curve for all three channels.
    const cmsCIExyYTRIPLE wide = {{0.7347, 0.2653, 1.0}, {0.1152, 0.8264, 1.0}, {0.1566, 0.0177, 1.0}};
    cmsCIExyY d50;
    cmsWhitePointFromTemp(&d50, 5003);
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE wideGamut = cmsCreateRGBProfile(&d50, &wide, curves);
    cmsFreeToneCurve(gamma);
    ASSERT_TRUE(srgb && wideGamut);
    const std::pair<cmsHPROFILE, std::string> profiles[] = {
        {srgb, folder + "/srgb-lcms.icc"}, {wideGamut, folder + "/wide-lcms.icc"}};
    for (const auto& [profile, path] : profiles) {
        // Each profile is saved, closed, and opened again from disk, so Little CMS and ReadXyzTag
        // read the same bytes.
        ASSERT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
        cmsCloseProfile(profile);
        cmsHPROFILE reread = cmsOpenProfileFromFile(path.c_str(), "r");
        ASSERT_TRUE(reread);
        const std::pair<const char*, cmsTagSignature> tags[] = {{"rXYZ", cmsSigRedColorantTag},
            {"gXYZ", cmsSigGreenColorantTag}, {"bXYZ", cmsSigBlueColorantTag}, {"wtpt", cmsSigMediaWhitePointTag}};
        for (const auto& [signature, tag] : tags) {
            // The returned pointer belongs to the reopened profile and is used only before
            // cmsCloseProfile.
            const auto* expected = static_cast<const cmsCIEXYZ*>(cmsReadTag(reread, tag));
            ASSERT_TRUE(expected) << path << " " << signature;
            XyzValue ours;
            ASSERT_EQ(ReadXyzTag(path, signature, ours).error, "") << path;
            // A tolerance of 1e-4 covers the 1/65536 rounding of the stored fixed-point values.
            EXPECT_NEAR(ours.X, expected->X, 1e-4) << path << " " << signature;
            EXPECT_NEAR(ours.Y, expected->Y, 1e-4) << path << " " << signature;
            EXPECT_NEAR(ours.Z, expected->Z, 1e-4) << path << " " << signature;
        }
        cmsCloseProfile(reread);
        MonitorState state;
        // LoadProfile must also accept the whole profile, not only its single tags.
        EXPECT_EQ(state.LoadProfile(path).error, "") << path;
    }
}
