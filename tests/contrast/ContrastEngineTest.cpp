/*
 * Tests CContrastEngine through ContrastFixture. The checks cover luminance on the default
 * monitor, luminance and saturation range analysis, the steps applied to a scheme, grid scaling,
 * quantisation, ordering and mixing. Each test sets a scheme, builds an engine over the fixture's
 * scheme and reference arrays, and reads state.schemeColors afterwards, because steps write into
 * those arrays. Tests call a range method before applying steps. A step after a failed analysis
 * must leave the colours unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "ContrastFixture.h"

namespace {

class ContrastEngineTest : public ::testing::Test, public ContrastFixture { };

TEST_F(ContrastEngineTest, LuminanceOfThePrimariesOnTheDefaultMonitor)
{
    auto e = Engine();
    // The three primaries sum to 100 (23.93 + 66.07 + 10), which is the luminance of white.
    EXPECT_NEAR(e->Luminance(kRed), 23.93, 1e-9);
    EXPECT_NEAR(e->Luminance(kGreen), 66.07, 1e-9);
    EXPECT_NEAR(e->Luminance(kBlue), 10.0, 1e-9);
    EXPECT_NEAR(e->Luminance(Rgb(255, 255, 255)), 100.0, 1e-9);
}

TEST_F(ContrastEngineTest, LuminanceRangesOfTwoColourSchemes)
{
    struct Case {
        uint32_t second;
        int autoSteps, sliderMax;
    };
    // Green is assigned level 73 on the coarse grid: (5 + 93 - 73) / 5 and
    // (1 + 93 - 73) / 1; blue goes down to the floor 3: (3 + 5) / 5 and 3 / 1.
    for (const Case& c : {Case{kGreen, 5, 21}, Case{kBlue, 1, 3}}) {
        SetScheme({kRed, c.second});
        auto e = Engine();
        // The grid size follows the last range call: the automatic range keeps the 21-level grid,
        // and the slider range switches to 101 levels.
        EXPECT_EQ(e->LuminanceRange(true), c.autoSteps);
        EXPECT_EQ(e->GridSize(), 21);  // the coarse grid stays for the automatic steps
        EXPECT_EQ(e->LuminanceRange(false), c.sliderMax);
        EXPECT_EQ(e->GridSize(), 101);
    }
}

TEST_F(ContrastEngineTest, SaturationRangeUsesTheNoteSaturation)
{
    SetScheme({kRed, kGreen});
    auto e = Engine();
    e->SetSaturationFactor(0, 100);
    e->SetSaturationFactor(1, 66);
    // Green sits at 66 % and is assigned 63: (63 - 5) / 1.
    EXPECT_EQ(e->SaturationRange(), 58);
}

TEST_F(ContrastEngineTest, SaturationFactorsStartAtHundredAndRefuseNonsense)
{
    auto e = Engine();
    // Seven slots, each starting at 100 %.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(e->SaturationFactor(i), 100.0);
    // Zero, negative, NaN and infinite factors are ignored, and the slot keeps 100.
    for (double bad : {0.0, -5.0, double(NAN), double(INFINITY)}) {
        e->SetSaturationFactor(1, bad);
        EXPECT_EQ(e->SaturationFactor(1), 100.0) << bad;
    }
    e->SetSaturationFactor(1, 66);
    EXPECT_EQ(e->SaturationFactor(1), 66.0);
}

TEST_F(ContrastEngineTest, NoRangeForBlackOrWhiteFirstOrOneColour)
{
    // A first colour of black or white gives no range at all, and no records.
    for (uint32_t first : {0u, Rgb(255, 255, 255)}) {
        SetScheme({first, kRed, kGreen});
        auto e = Engine();
        EXPECT_EQ(e->LuminanceRange(true), 0);
        EXPECT_EQ(e->LuminanceRange(false), 0);
        EXPECT_EQ(e->SaturationRange(), 0);
        EXPECT_TRUE(e->LuminanceRecords().empty());
        // A step after a failed analysis changes nothing.
        const SchemeColors before = state.schemeColors;
        e->ApplyLuminanceStep(3);
        e->ApplySaturationStep(3);
        EXPECT_EQ(state.schemeColors, before);
    }
    // A single colour also gives no range.
    SetScheme({kRed});
    EXPECT_EQ(Engine()->LuminanceRange(false), 0);
}

TEST_F(ContrastEngineTest, StepsKeepTheFirstColourTheOrderAndDistinctLevels)
{
    // Two colours of equal luminance end on different levels.
    const uint32_t a = Rgb(180, 150, 120);
    SetScheme({Rgb(120, 120, 120), Rgb(70, 70, 100), Rgb(230, 225, 210), a, a, Rgb(100, 200, 190)});
    auto e = Engine();
    const SchemeColors original = state.schemeColors;
    const int range = e->LuminanceRange(false);
    ASSERT_GT(range, 0);
    // Every record after the first must hold a different assigned level, even for the two
    // identical colours.
    std::set<float> levels;
    for (size_t r = 1; r < e->LuminanceRecords().size(); ++r) levels.insert(e->LuminanceRecords()[r].assigned);
    EXPECT_EQ(levels.size(), e->LuminanceRecords().size() - 1);
    const double y0 = e->Luminance(original[0]);
    // Every step keeps the first colour and keeps each other colour on the same side of the first
    // colour's luminance.
    for (int k = 1; k <= range; ++k) {
        e->ApplyLuminanceStep(k);
        EXPECT_EQ(state.schemeColors[0], original[0]) << k;
        for (int i = 1; i < 6; ++i) {
            const bool wasDarker = e->Luminance(original[i]) < y0;
            EXPECT_EQ(e->Luminance(state.schemeColors[i]) < y0, wasDarker) << "k " << k << " colour " << i;
        }
    }
    // Step 0 must restore the original scheme exactly.
    e->ApplyLuminanceStep(0);
    EXPECT_EQ(state.schemeColors, original);
}

TEST_F(ContrastEngineTest, HigherStepsMoveFurtherAndStopAtTheLimits)
{
    SetScheme({kRed, kGreen, Rgb(0, 0, 128)});
    auto e = Engine();
    const int range = e->LuminanceRange(false);
    ASSERT_GT(range, 1);
    e->ApplyLuminanceStep(1);
    const double lighter1 = e->Luminance(state.schemeColors[1]), darker1 = e->Luminance(state.schemeColors[2]);
    // Step 100 lies past the range and must stop at the limits instead of overshooting.
    e->ApplyLuminanceStep(100);
    const double lighter = e->Luminance(state.schemeColors[1]), darker = e->Luminance(state.schemeColors[2]);
    EXPECT_GE(lighter, lighter1);
    EXPECT_LE(darker, darker1);
    // Lightening ends at the first colour above 95, darkening at the first below 1.
    EXPECT_LT(lighter, 100.0);
    EXPECT_GE(darker, 0.0);
}

TEST_F(ContrastEngineTest, LighterColourBelowTheGridStartsFromItsFirstLevel)
{
    // (40, 40, 40) has a luminance near 1.3: lighter than (1, 0, 0) but below
    // the grid's first level 3.
    SetScheme({Rgb(1, 0, 0), Rgb(40, 40, 40)});
    auto e = Engine();
    e->LuminanceRange(false);
    e->ApplyLuminanceStep(1);
    // The lightened colour must reach at least the grid's first level, 3.
    EXPECT_GE(e->Luminance(state.schemeColors[1]), 3.0);
    EXPECT_EQ(state.schemeColors[0], Rgb(1, 0, 0));
}

TEST_F(ContrastEngineTest, DarkerColourStaysDarkerWhenItsLevelIsTheFloor)
{
    // The darker colour is assigned the floor 3, above the first colour's 1.3;
    // it must still be treated as darker.
    SetScheme({Rgb(40, 40, 40), Rgb(10, 10, 10), Rgb(200, 200, 200)});
    auto e = Engine();
    e->LuminanceRange(false);
    const auto& records = e->LuminanceRecords();
    const auto dark = std::find_if(records.begin(), records.end(), [](const auto& r) { return r.index == 1; });
    ASSERT_NE(dark, records.end());
    EXPECT_TRUE(dark->darker);
    e->ApplyLuminanceStep(1);
    EXPECT_LT(e->Luminance(state.schemeColors[1]), e->Luminance(state.schemeColors[0]));
}

TEST_F(ContrastEngineTest, StepScaleIsClampedToTheGrid)
{
    auto e = Engine();
    // Any scale above the grid gives 101 levels of step 1, from 3 up to 103.
    for (int k : {11, 50, 1000}) {
        e->SetStepScale(k);
        EXPECT_EQ(e->GridSize(), 101);
        EXPECT_FLOAT_EQ(e->Grid(100), 103.0f);
    }
    // Scale 2 gives 21 levels of step 5 (3, 8, ..., 103), and scale 0 gives 11 levels.
    e->SetStepScale(2);
    EXPECT_EQ(e->GridSize(), 21);
    EXPECT_FLOAT_EQ(e->Grid(1), 8.0f);
    e->SetStepScale(0);
    EXPECT_EQ(e->GridSize(), 11);
}

TEST_F(ContrastEngineTest, SaturationStepTakesTheReferenceNoteHue)
{
    SetScheme({kRed, Rgb(40, 160, 200), Rgb(200, 120, 60)});
    state.referenceColors[1] = kBlue;
    state.referenceColors[2] = kGreen;
    auto e = Engine();
    e->SetSaturationFactor(1, 80);
    e->SetSaturationFactor(2, 90);
    const int range = e->SaturationRange();
    ASSERT_GT(range, 0);
    // One saturation step must bring each colour after the first to its reference colour's note
    // hue within 1, and must leave the first colour untouched.
    e->ApplySaturationStep(1);
    EXPECT_EQ(state.schemeColors[0], kRed);
    for (int i = 1; i < 3; ++i) {
        uint32_t shown = state.schemeColors[i], reference = state.referenceColors[i];
        EXPECT_NEAR(colors.OutColorData(&shown, ColorSystem::cmNoteHue),
            colors.OutColorData(&reference, ColorSystem::cmNoteHue), 1.0)
            << i;
    }
}

TEST_F(ContrastEngineTest, QuantiseAndLuminanceOrderAndMixes)
{
    SetScheme({Rgb(25, 26, 255), Rgb(4, 2, 28), kGreen});
    auto e = Engine();
    SchemeColors out{};
    // Web-safe output takes (25, 26, 255) to (0, 51, 255), and high-colour output takes (4, 2, 28)
    // to (8, 4, 33).
    e->Quantize(kSimulateWebSafe, 3, out.data());
    EXPECT_EQ(out[0], Rgb(0, 51, 255));
    e->Quantize(kSimulateHighColor, 3, out.data());
    EXPECT_EQ(out[1], Rgb(8, 4, 33));
    const SchemeColors before = out;
    // Mode 4 must leave the output array as it was.
    e->Quantize(4, 3, out.data());
    EXPECT_EQ(out, before);
    // Darkest first: the near-black colour, then the blue, then the green.
    EXPECT_EQ(e->LuminanceOrder(3, state.schemeColors.data()), (std::vector<int>{1, 0, 2}));
    const uint32_t pair[2] = {kRed, kGreen};
    EXPECT_EQ(e->Mix(2, pair), Rgb(255, 255, 0));
    const uint32_t noReference[2] = {0, kRed};
    // A reference list whose first entry is zero gives a mix of 0.
    EXPECT_EQ(e->ReferenceHueMix(2, noReference), 0u);
}

}  // namespace
