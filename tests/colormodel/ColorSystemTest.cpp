/*
 * Checks ColorSystem's conversions between RGB channels and HLS, HSV and CMYK records in both
 * directions, with the clamping, rounding, truncation and NaN handling each one applies. It also
 * checks the mapping from plain hue to note hue through RgbToHHue and the HH conversions,
 * OutColorData's per-mode reads and OctaveToColor's lightness steps. The note-hue conversions and
 * OctaveToColor also leave the plain HLS or HSV they worked from in lastHls or lastHsv, so tests
 * that read those members build a fresh ColorSystem, whose records start at zero. Pack and Split
 * move colours between packed values and Rgb triples.
 */
#include "ColorSystem.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

#include "ConsonaSystem.h"
#include "TestColors.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ColorRecords, ConstructorsKeepFieldOrder)
{
    const HLSINFO hls0;
    const HSVINFO hsv0;
    const CMYKINFO cmyk0;
    // Default records must read as all zero; the sum checks every field at once.
    EXPECT_EQ(hls0.hue + hls0.lightness + hls0.saturation, 0);
    EXPECT_EQ(hsv0.hue + hsv0.saturation + hsv0.value, 0);
    EXPECT_EQ(cmyk0.cyan + cmyk0.magenta + cmyk0.yellow + cmyk0.black, 0);

    const HLSINFO hls(1, 2, 3);
    const HSVINFO hsv(1, 2, 3);
    const CMYKINFO cmyk(1, 2, 3, 4);
    EXPECT_EQ((Rgb{int(hls.hue), int(hls.lightness), int(hls.saturation)}), (Rgb{1, 2, 3}));
    EXPECT_EQ((Rgb{int(hsv.hue), int(hsv.saturation), int(hsv.value)}), (Rgb{1, 2, 3}));
    // Weighting the fields by 1000, 100, 10 and 1 gives 1234 only when each argument lands in its
    // own field, so any swapped pair shows.
    EXPECT_EQ(cmyk.cyan * 1000 + cmyk.magenta * 100 + cmyk.yellow * 10 + cmyk.black, 1234);

    HLSINFO assigned;
    // The assignment operators return a const reference; static_assert checks this at compile
    // time, so a changed signature stops the build instead of failing a test.
    static_assert(std::is_same_v<decltype(assigned = hls), const HLSINFO&>);
    static_assert(std::is_same_v<decltype(std::declval<HSVINFO&>() = hsv), const HSVINFO&>);
    assigned = hls;
    // The records are compared only through operator!=.
    EXPECT_FALSE(assigned != hls);
    CMYKINFO cmykAssigned;
    cmykAssigned = cmyk;
    EXPECT_EQ(cmykAssigned.black, 4);
}

TEST(ColorRecords, InequalityTreatsNaNPairsAsEqual)
{
    struct Case {
        HLSINFO a;
        HLSINFO b;
        bool differ;
    };
    // A field counts as matching when either side is NaN, not only when both are; the last row
    // shows that another differing field still reports a difference.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, false},
        {{1, 2, 3}, {9, 2, 3}, true},
        {{1, 2, 3}, {1, 9, 3}, true},
        {{1, 2, 3}, {1, 2, 9}, true},
        {{kNaN, 2, 3}, {1, 2, 3}, false},
        {{1, 2, 3}, {1, kNaN, 3}, false},
        {{1, 2, kNaN}, {1, 2, kNaN}, false},
        {{kNaN, 2, 3}, {1, 2, 9}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a != c.b, c.differ);
        // HSVINFO takes the same three floats, so the HLS rows also test HSV's operator!=.
        const HSVINFO a(c.a.hue, c.a.lightness, c.a.saturation);
        const HSVINFO b(c.b.hue, c.b.lightness, c.b.saturation);
        EXPECT_EQ(a != b, c.differ);
    }
}

struct HlsCase {
    Rgb colour;
    float scale;
    HLSINFO hls;
};

TEST(ColorConversion, RgbToHls)
{
    // Hue is in degrees; lightness and saturation run from 0 to scale. Red gives lightness (255 +
    // 0) / 2 = 127.5; 255,0,128 gives hue 360 - 60 × 128/255 ≈ 329.882; scale 100 turns red's
    // lightness and saturation into 50 and 100.
    const HlsCase cases[] = {
        {{255, 0, 0}, 255, {0, 127.5f, 255}},
        {{128, 128, 128}, 255, {0, 128, 0}},
        {{0, 0, 0}, 255, {0, 0, 0}},
        {{255, 255, 255}, 255, {0, 255, 0}},
        {{0, 255, 0}, 255, {120, 127.5f, 255}},
        {{0, 0, 255}, 255, {240, 127.5f, 255}},
        {{255, 255, 0}, 255, {60, 127.5f, 255}},
        {{255, 0, 255}, 255, {300, 127.5f, 255}},
        {{255, 0, 128}, 255, {329.882f, 127.5f, 255}},
        {{255, 0, 0}, 100, {0, 50, 100}},
        // channels outside 0..255 count as their nearest limit
        {{300, -20, 0}, 255, {0, 127.5f, 255}},
        {{-1, -1, -1}, 255, {0, 0, 0}},
    };
    const ColorSystem system;
    for (const auto& c : cases) {
        const HLSINFO hls = system.RgbToHls(c.colour.r, c.colour.g, c.colour.b, c.scale);
        // Hue uses 1e-3 because the 329.882 row is given to three decimals.
        EXPECT_NEAR(hls.hue, c.hls.hue, 1e-3) << c.colour;
        EXPECT_FLOAT_EQ(hls.lightness, c.hls.lightness) << c.colour;
        EXPECT_FLOAT_EQ(hls.saturation, c.hls.saturation) << c.colour;
    }
}

struct HsvCase {
    Rgb colour;
    float scale;
    HSVINFO hsv;
};

TEST(ColorConversion, RgbToHsvUsesWholeDegreesRoundedHalfAway)
{
    // Hue is compared exactly: for 8,1,0 the chroma is 8 and the hue 60 × 1/8 = 7.5, which becomes
    // 8; for 7,1,0 it is 60/7 ≈ 8.57, which becomes 9. For 2,1,1 the saturation is 255 × 1/2 =
    // 127.5 and the value 2.
    const HsvCase cases[] = {
        {{0, 0, 0}, 255, {0, 0, 0}},
        {{0, 0, 0}, 100, {0, 0, 0}},
        {{255, 255, 255}, 255, {0, 0, 255}},
        {{255, 0, 0}, 255, {0, 255, 255}},
        {{0, 255, 0}, 255, {120, 255, 255}},
        {{0, 0, 255}, 255, {240, 255, 255}},
        {{255, 0, 0}, 100, {0, 100, 100}},
        {{8, 1, 0}, 255, {8, 255, 8}},    // 7.5 degrees rounds up
        {{8, 0, 1}, 255, {352, 255, 8}},  // -7.5 rounds to -8
        {{7, 1, 0}, 255, {9, 255, 7}},    // 8.57 rounds to nearest, not down
        {{2, 1, 1}, 255, {0, 128, 2}},    // saturation 127.5 rounds up
        {{300, -5, 0}, 255, {0, 255, 255}},
    };
    const ColorSystem system;
    for (const auto& c : cases) {
        const HSVINFO hsv = system.RgbToHsv(c.colour.r, c.colour.g, c.colour.b, c.scale);
        EXPECT_EQ(hsv.hue, c.hsv.hue) << c.colour;
        EXPECT_FLOAT_EQ(hsv.saturation, c.hsv.saturation) << c.colour;
        EXPECT_FLOAT_EQ(hsv.value, c.hsv.value) << c.colour;
    }
    // The limit absorbs the excess of the rounded reciprocal.
    EXPECT_EQ(system.RgbToHsv(255, 0, 0, 255).saturation, 255.0f);
    // Exact comparison here, where the loop's EXPECT_FLOAT_EQ would allow a few units in the last
    // place.
    EXPECT_EQ(system.RgbToHsv(255, 0, 0, 255).value, 255.0f);
}

// Shared by both directions: a and b are lightness and saturation for HLS, saturation and value
// for HSV.
struct ToRgbCase {
    float hue;
    float a;
    float b;
    float scale;
    Rgb colour;
};

TEST(ColorConversion, HlsToRgbTruncatesAndClamps)
{
    // For 0, 75, 100 at scale 100 the channels are max 1 and min 2 × 0.75 − 1 = 0.5, so 255 and
    // 127.5, truncated to 127. For 0, 30, 200 at scale 100 saturation 2 passes the 255 limit, max
    // is 0.3 × 3 = 0.9, or 229.5 truncated to 229, and min 0.6 − 0.9 = −0.3 clamps to 0.
    const ToRgbCase cases[] = {
        {0, 127.5f, 255, 255, {255, 0, 0}},
        {120, 127.5f, 255, 255, {0, 255, 0}},
        {240, 127.5f, 255, 255, {0, 0, 255}},
        {60, 127.5f, 255, 255, {255, 255, 0}},
        {0, 128, 0, 255, {128, 128, 128}},
        {0, 127.9f, 0, 255, {127, 127, 127}},
        {0, 75, 100, 100, {255, 127, 127}},
        {0, 300, 0, 255, {255, 255, 255}},   // lightness limited to 255
        {0, 127.5f, 400, 255, {255, 0, 0}},  // saturation limited to 255
        // out-of-range results clamp instead of keeping their low 8 bits
        {0, 200, 0, 100, {255, 255, 255}},
        {0, 30, 200, 100, {229, 0, 0}},
    };
    const ColorSystem system;
    for (const auto& c : cases)
        EXPECT_EQ(Split(system.HlsToRgb(c.hue, c.a, c.b, c.scale)), c.colour) << c.hue << ' ' << c.a << ' ' << c.b;
}

TEST(ColorConversion, HsvToRgb)
{
    // Hue 360 still gives red, while 360.5 and NaN give black. In the hue-30 row, with saturation
    // 0.5 and value 200, the exact channels would be 200, 150 and 100.
    const ToRgbCase cases[] = {
        {0, 0, 127.5f, 255, {128, 128, 128}},  // grey is rounded
        {0, 255, 127.5f, 255, {127, 0, 0}},    // colours are truncated
        {0, 255, 255, 255, {255, 0, 0}},
        {60, 255, 255, 255, {255, 255, 0}},
        {120, 255, 255, 255, {0, 255, 0}},
        {240, 255, 255, 255, {0, 0, 255}},
        {300, 255, 255, 255, {255, 0, 255}},
        {30, 127.5f, 200, 255, {200, 150, 99}},  // the rounded 1/255 pushes p just below 100
        {360, 255, 255, 255, {255, 0, 0}},
        {360.5f, 255, 255, 255, {0, 0, 0}},
        {kNaN, 255, 255, 255, {0, 0, 0}},
        {0, 300, 255, 255, {255, 0, 0}},  // saturation limited to 255
        {0, 255, 300, 255, {255, 0, 0}},  // value clamps, not wraps
        {0, 0, 300, 255, {255, 255, 255}},
        // the largest hue below 360 stays in the last sector
        {std::nextafter(360.0f, 0.0f), 255, 255, 255, {255, 0, 4}},
    };
    const ColorSystem system;
    for (const auto& c : cases)
        EXPECT_EQ(Split(system.HsvToRgb(c.hue, c.a, c.b, c.scale)), c.colour) << c.hue << ' ' << c.a << ' ' << c.b;
}

TEST(ColorConversion, HsvScaleHundredIsPercent)
{
    const ColorSystem system;
    // Scale 100 must match scale 255 at the same proportions: 50/100 and 127.5/255 are both one
    // half, 100/100 and 255/255 both one.
    for (float hue : {0.0f, 45.0f, 200.0f, 300.0f})
        EXPECT_EQ(Split(system.HsvToRgb(hue, 50, 100, 100)), Split(system.HsvToRgb(hue, 127.5f, 255, 255))) << hue;
}

struct CmykCase {
    Rgb colour;
    CMYKINFO cmyk;
    float tolerance;
};

// RgbToCmyk returns percentages: for 51,102,153 black is 100 × (1 − 153/255) = 40 and cyan 100 ×
// (1 − 0.2 − 0.4) / 0.6 ≈ 66.667.
TEST(ColorConversion, RgbToCmyk)
{
    // 1e-5: the single-precision 1/255 leaves white a hair off zero.
    const CmykCase cases[] = {
        {{0, 0, 0}, {0, 0, 0, 100}, 0},
        {{255, 255, 255}, {0, 0, 0, 0}, 1e-5f},
        {{255, 0, 0}, {0, 100, 100, 0}, 1e-4f},
        {{51, 102, 153}, {66.6667f, 33.3333f, 0, 40}, 1e-3f},
        {{300, -5, 0}, {0, 100, 100, 0}, 1e-4f},
    };
    const ColorSystem system;
    for (const auto& c : cases) {
        const CMYKINFO cmyk = system.RgbToCmyk(c.colour.r, c.colour.g, c.colour.b);
        EXPECT_NEAR(cmyk.cyan, c.cmyk.cyan, c.tolerance) << c.colour;
        EXPECT_NEAR(cmyk.magenta, c.cmyk.magenta, c.tolerance) << c.colour;
        EXPECT_NEAR(cmyk.yellow, c.cmyk.yellow, c.tolerance) << c.colour;
        EXPECT_NEAR(cmyk.black, c.cmyk.black, c.tolerance) << c.colour;
    }
    // The packed-colour overload must agree for white.
    const CMYKINFO white = system.RgbToCmyk(0xFFFFFFu);
    EXPECT_NEAR(white.black, 0, 1e-5);
}

TEST(ColorConversion, CmykToRgb)
{
    struct Case {
        CMYKINFO cmyk;
        Rgb colour;
    };
    // CmykToRgb takes fractions from 0 to 1, not percentages: 0, 0.5, 1, 0.2 gives red 255 × 0.8 =
    // 204 and green 255 × 0.5 × 0.8 = 102. Cyan −1 would give 510 and cyan 2 gives −255, each
    // clamped.
    const Case cases[] = {
        {{0, 1, 1, 0}, {255, 0, 0}},
        {{0, 0, 0, 1}, {0, 0, 0}},
        {{0, 0, 0, 0}, {255, 255, 255}},
        {{0, 0.5f, 1, 0.2f}, {204, 102, 0}},
        {{-1, 0, 0, 0}, {255, 255, 255}},  // clamps instead of wrapping to 254
        {{2, 0, 0, 0}, {0, 255, 255}},
    };
    const ColorSystem system;
    for (const auto& c : cases) {
        EXPECT_EQ(Split(system.CmykToRgb(c.cmyk)), c.colour);
        // The record and four-float overloads must agree.
        EXPECT_EQ(Split(system.CmykToRgb(c.cmyk.cyan, c.cmyk.magenta, c.cmyk.yellow, c.cmyk.black)), c.colour);
    }
}

TEST(ColorConversion, CmykPercentRoundTrip)
{
    const ColorSystem system;
    // Steps of 15 visit 18 levels per channel, 5832 colours; the percentages from RgbToCmyk are
    // scaled by 0.01 into the fractions CmykToRgb takes and must give back the exact bytes.
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                const CMYKINFO p = system.RgbToCmyk(r, g, b);
                EXPECT_EQ(Split(system.CmykToRgb(p.cyan * 0.01f, p.magenta * 0.01f, p.yellow * 0.01f, p.black * 0.01f)),
                    (Rgb{r, g, b}));
            }
}

TEST(NoteHue, PlainHueToNoteHue)
{
    struct Case {
        float plain;
        float note;
    };
    // 0 and 360 map to themselves, while 361 and NaN fall to 0; between them the note hue strays
    // from the plain hue by as much as about 42 degrees, at 240.
    const Case cases[] = {
        {0, 0},
        {361, 0},
        {kNaN, 0},
        {30, 27.723f},
        {60, 55.167f},
        {90, 88.203f},
        {180, 142.746f},
        {240, 198.435f},
        {270, 253.806f},
        {270.5f, 253.635f + 0.5f * 1.8467f},
        {300, 309.036f},
        {360, 360},
    };
    const ColorSystem system;
    for (const auto& c : cases) EXPECT_NEAR(system.RgbToHHue(c.plain), c.note, 1e-3) << c.plain;
}

TEST(NoteHue, RgbToHHlsGivesNoteHueAndRemembersPlainHls)
{
    struct Case {
        Rgb colour;
        float noteHue;
        float plainHue;
    };
    const Case cases[] = {
        {{255, 255, 0}, 55.167f, 60},
        {{0, 255, 255}, 142.746f, 180},
        {{255, 0, 255}, 309.036f, 300},
        {{0, 0, 255}, 198.435f, 240},
    };
    for (const auto& c : cases) {
        // A fresh system per case, as the test reads lastHls and lastHsv after the calls.
        ColorSystem system;
        // RgbToHHls returns the note hue but stores the plain HLS in lastHls, e.g. 55.167 returned
        // for yellow against 60 remembered.
        const HLSINFO hls = system.RgbToHHls(Pack(c.colour), 255);
        EXPECT_NEAR(hls.hue, c.noteHue, 1e-3) << c.colour;
        EXPECT_FLOAT_EQ(hls.lightness, 127.5f);
        EXPECT_FLOAT_EQ(hls.saturation, 255);
        EXPECT_NEAR(system.lastHls.hue, c.plainHue, 1e-3);
        EXPECT_FLOAT_EQ(system.lastHls.lightness, 127.5f);
        // The packed overload of RgbToHHue gives the note hue straight from a colour.
        EXPECT_NEAR(system.RgbToHHue(Pack(c.colour)), c.noteHue, 1e-3);

        const HSVINFO hsv = system.RgbToHHsv(c.colour.r, c.colour.g, c.colour.b, 255);
        EXPECT_NEAR(hsv.hue, c.noteHue, 1e-3);
        // Exact equality, since the HSV hue is whole degrees.
        EXPECT_EQ(system.lastHsv.hue, c.plainHue);
        EXPECT_EQ(hsv.value, 255);
    }
}

// The wheel colours of the twelve notes at lightness 50.
const Rgb kNoteColours[12] = {
    {255, 0, 0},
    {255, 137, 0},
    {234, 255, 0},
    {119, 255, 0},
    {5, 255, 0},
    {0, 221, 255},
    {0, 84, 255},
    {25, 0, 255},
    {94, 0, 255},
    {163, 0, 255},
    {232, 0, 255},
    {255, 0, 147},
};

// Fails per channel when the difference exceeds units, naming the note index.
void ExpectWithin(const Rgb& actual, const Rgb& expected, int units, int note)
{
    EXPECT_LE(std::abs(actual.r - expected.r), units) << "note " << note << ": " << actual << " vs " << expected;
    EXPECT_LE(std::abs(actual.g - expected.g), units) << "note " << note << ": " << actual << " vs " << expected;
    EXPECT_LE(std::abs(actual.b - expected.b), units) << "note " << note << ": " << actual << " vs " << expected;
}

TEST(NoteHue, NoteHuesGoBackThroughTheWheel)
{
    const ColorSystem system;
    for (int note = 0; note < 12; ++note) {
        // Note n sits at 30 × n degrees of note hue, e.g. note 9 at 270.
        const float noteHue = 30.0f * note;
        const Rgb viaHls = Split(system.HHlsToRgb(noteHue, 127.5f, 255, 255));
        const Rgb viaHsv = Split(system.HHsvToRgb(noteHue, 255, 255, 255));
        // HLS truncates its channels (one unit); HSV also works from whole
        // degrees of hue, and one degree is 255 / 60 units of a channel.
        ExpectWithin(viaHls, kNoteColours[note], 1, note);
        // 255/60 is 4.25 units per degree, and one more unit of truncation keeps the error within
        // 5.
        ExpectWithin(viaHsv, kNoteColours[note], 5, note);
        // The record overloads must match the four-float forms.
        EXPECT_EQ(Split(system.HHlsToRgb(HLSINFO(noteHue, 127.5f, 255), 255)), viaHls);
        EXPECT_EQ(Split(system.HHsvToRgb(HSVINFO(noteHue, 255, 255), 255)), viaHsv);
    }
}

TEST(NoteHue, HuesAtOrPastTheFullCircleAreC)
{
    const ColorSystem system;
    const Rgb red = Split(system.HHlsToRgb(0, 127.5f, 255, 255));
    // Values a hair below 360, 360 itself and 720 all come out as the red of hue 0 through both
    // paths.
    for (float noteHue : {359.9986f, 359.9999f, 360.0f, 720.0f}) {
        EXPECT_EQ(Split(system.HHlsToRgb(noteHue, 127.5f, 255, 255)), red) << noteHue;
        EXPECT_EQ(Split(system.HHsvToRgb(noteHue, 255, 255, 255)), (Rgb{255, 0, 0})) << noteHue;
    }
}

TEST(OutColorData, EachModeReadsItsComponent)
{
    // For 51,102,153 the plain hue is 60 × (4 + (51 − 102)/102) = 210, which the cmHue row expects
    // directly.
    const uint32_t colour = Pack(Rgb{51, 102, 153});
    ColorSystem reference;
    const HLSINFO hls = reference.RgbToHHls(colour, 255);
    const HSVINFO hsv = reference.RgbToHHsv(colour, 255);
    const CMYKINFO cmyk = reference.RgbToCmyk(colour);
    struct Case {
        ColorSystem::eColorMode mode;
        float value;
    };
    // Values outside the enumeration, 10 and −1, read 0.
    const Case cases[] = {
        {ColorSystem::cmNoteHue, hls.hue},
        {ColorSystem::cmLightness, hls.lightness},
        {ColorSystem::cmHlsSaturation, hls.saturation},
        {ColorSystem::cmHsvSaturation, hsv.saturation},
        {ColorSystem::cmValue, hsv.value},
        {ColorSystem::cmCyan, cmyk.cyan},
        {ColorSystem::cmMagenta, cmyk.magenta},
        {ColorSystem::cmYellow, cmyk.yellow},
        {ColorSystem::cmBlack, cmyk.black},
        {ColorSystem::cmHue, 210},
        {static_cast<ColorSystem::eColorMode>(10), 0},
        {static_cast<ColorSystem::eColorMode>(-1), 0},
    };
    for (const auto& c : cases) {
        // A fresh system so no state carries over from an earlier mode.
        ColorSystem system;
        EXPECT_FLOAT_EQ(system.OutColorData(&colour, c.mode), c.value) << c.mode;
    }
}

TEST(OutColorData, OnlyNoteHueModesRememberTheConversion)
{
    const uint32_t colour = Pack(Rgb{51, 102, 153});
    // Runs through both out-of-range values, −1 and 10. A nonzero lightness or value shows the
    // conversion was stored: this colour's lightness is (153 + 51)/2 = 102 and its value 153, so
    // neither is zero once recorded.
    for (int mode = -1; mode <= 10; ++mode) {
        ColorSystem system;
        system.OutColorData(&colour, static_cast<ColorSystem::eColorMode>(mode));
        // Modes 0 to 2 must fill lastHls and 3 and 4 lastHsv; all others leave both at their zero
        // defaults.
        const bool hlsMode = mode >= 0 && mode <= 2;
        const bool hsvMode = mode == 3 || mode == 4;
        EXPECT_EQ(system.lastHls.lightness != 0, hlsMode) << mode;
        EXPECT_EQ(system.lastHsv.value != 0, hsvMode) << mode;
    }
}

TEST(OctaveShading, EachOctaveRaisesLightnessByTen)
{
    // ToConsonaColor(note, 50) gives a colour that OctaveToColor must shade exactly as it shades
    // the note number itself.
    ConsonaSystem wheel;
    // 10.5 checks a note between whole steps.
    for (double note : {0.0, 4.0, 9.0, 10.5}) {
        for (int octave = 0; octave <= 4; ++octave) {
            ColorSystem system;
            const uint32_t byNote = system.OctaveToColor(note, octave);
            EXPECT_EQ(byNote, system.OctaveToColor(wheel.ToConsonaColor(note, 50), octave));
            const Rgb c = Split(byNote);
            const HLSINFO hls = system.RgbToHls(c.r, c.g, c.b, 255);
            // Lightness on the 255 scale starts at 127.5 in octave 0 and adds 10 per octave, e.g.
            // 147.5 in octave 2, with one unit allowed for truncated channels.
            EXPECT_NEAR(hls.lightness, 127.5 + 10 * octave, 1.0) << note << " octave " << octave;
        }
    }
}

TEST(OctaveShading, RemembersThePlainHlsOfTheWheelColour)
{
    ColorSystem system;
    // Note 9's wheel colour is 163, 0, 255, its kNoteColours entry; lastHls holds that colour's
    // HLS, not the octave-shaded result.
    system.OctaveToColor(9.0, 2);
    const HLSINFO expected = system.RgbToHls(163, 0, 255, 255);
    EXPECT_FALSE(system.lastHls != expected);
    // Copy construction and assignment both carry lastHls along.
    const ColorSystem copy(system);
    EXPECT_FALSE(copy.lastHls != expected);
    ColorSystem assigned;
    assigned = system;
    EXPECT_FALSE(assigned.lastHls != expected);
}

}  // namespace
