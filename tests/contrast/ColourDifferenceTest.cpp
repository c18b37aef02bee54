#include <gtest/gtest.h>

#include "ColourDifference.h"
#include "ContrastFixture.h"
#include "ContrastMatrix.h"
#include "DistinguishableFix.h"

namespace {

TEST(Ciede2000, SharmaWuDalalTestPairs)
{
    // Sharma, Wu and Dalal (2005), Table 1: pairs 1, 2, 7, 17-20, 25, 26 and 33.
    struct Case {
        Lab x, y;
        double dE;
    };
    const Case cases[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Case& c : cases) {
        // The table is given to four decimals.
        EXPECT_NEAR(Ciede2000(c.x, c.y), c.dE, 5e-5) << c.dE;
        EXPECT_NEAR(Ciede2000(c.y, c.x), c.dE, 5e-5) << c.dE;
    }
    // sRGB white is L* 100 with no chroma on the D65 white.
    const Lab white = SrgbToLab(0xFFFFFF);
    EXPECT_NEAR(white.L, 100.0, 1e-3);
    EXPECT_NEAR(white.a, 0.0, 1e-3);
    EXPECT_NEAR(white.b, 0.0, 1e-3);
}

TEST(ContrastMatrix, EveryPairWithWhiteAndBlack)
{
    const uint32_t scheme[] = {Rgb(0x77, 0x77, 0x77), Rgb(0x00, 0x00, 0xFF)};
    const ContrastMatrix m(scheme, 2);
    ASSERT_EQ(m.Size(), 4);
    EXPECT_EQ(m.Color(2), 0xFFFFFFu);
    EXPECT_EQ(m.Color(3), 0u);
    struct Case {
        int i, j;
        const char* text;
    };
    // WCAG 2.x: #777777 on white 4.48 (AA only for large text), blue on
    // white 8.59, black on white 21.
    const Case cases[] = {{0, 2, "4.48 AA-large"}, {2, 0, "4.48 AA-large"}, {1, 2, "8.59 AAA"}, {2, 3, "21.00 AAA"},
        {0, 0, "1.00 -"}, {0, 3, "4.69 AA"}, {0, 1, "1.92 -"}};
    for (const Case& c : cases) EXPECT_EQ(m.CellText(c.i, c.j), c.text) << c.i << "," << c.j;
    const WcagMarks marks = m.Marks(0, 2);
    EXPECT_TRUE(marks.aaLarge);
    EXPECT_FALSE(marks.aaaLarge);
    EXPECT_FALSE(marks.aaNormal);
    EXPECT_EQ(m.Text().substr(0, 7), "       ");
    EXPECT_NE(m.Text().find("#FFFFFF 4.48 AA-large"), std::string::npos) << m.Text();
    // APCA of the row's colour as text on the column's: black on white Lc
    // 106.04, white on black -107.88, nothing on itself.
    const Case apca[] = {{3, 2, "Lc 106.0"}, {2, 3, "Lc -107.9"}, {0, 0, "Lc 0.0"}, {0, 2, "Lc 71.1"}};
    for (const Case& c : apca) EXPECT_EQ(m.ApcaCellText(c.i, c.j), c.text) << c.i << "," << c.j;
}

class ConfusedPairsInThePanel : public ::testing::Test, public ContrastFixture { };

TEST_F(ConfusedPairsInThePanel, MarkedOnlyWhenTheDeficiencyMakesThem)
{
    struct Case {
        VisionDeficiency v;
        int severity;
        std::vector<std::pair<int, int>> pairs;
    };
    // Red and olive green fall together for deuteranopes, olive green and
    // grey for tritanopes; the two near greys are close already in normal
    // vision and so are never marked.
    SetScheme({Rgb(200, 40, 40), Rgb(90, 140, 40), Rgb(30, 60, 220), Rgb(128, 128, 128), Rgb(131, 128, 128)});
    const Case cases[] = {
        {VisionDeficiency::None, 100, {}},
        {VisionDeficiency::Deuteranopia, 100, {{0, 1}}},
        {VisionDeficiency::Tritanopia, 100, {{1, 3}}},
        {VisionDeficiency::Deuteranopia, 25, {}},
    };
    for (const Case& c : cases) {
        SchemePanelLogic panel(colors, monitor, &tables, state);
        panel.OnSchemeChanged(state.colorCount);
        panel.ChooseVision(c.v);
        panel.ChooseSeverity(c.severity);
        EXPECT_EQ(panel.ConfusablePairs(), c.pairs) << VisionDeficiencyName(c.v) << " " << c.severity;
    }
}

}  // namespace

namespace {

TEST(DistinguishableVariants, NearestTurnsThenLightnessAndNoneLeftConfused)
{
    const VisionSimulator deutan(VisionDeficiency::Deuteranopia, 100);
    const uint32_t scheme[] = {Rgb(0x00, 0x53, 0xFF), Rgb(0x5E, 0x00, 0xFF)};  // a blue and a violet
    ASSERT_EQ(ConfusedPairs(scheme, 2, deutan), (std::vector<std::pair<int, int>>{{0, 1}}));
    const std::vector<SchemeVariant> variants = DistinguishableVariants(scheme, 2, deutan);
    ASSERT_EQ(variants.size(), 3u);
    EXPECT_EQ(variants[0].what, "turn +5\xC2\xB0");
    EXPECT_EQ(variants[1].what, "turn -5\xC2\xB0");
    EXPECT_EQ(variants[2].what,
        "lightness \xC2\xB1"
        "5 %");
    for (const SchemeVariant& v : variants) {
        ASSERT_EQ(v.colors.size(), 2u) << v.what;
        EXPECT_TRUE(ConfusedPairs(v.colors.data(), 2, deutan).empty()) << v.what;
        EXPECT_NE(v.colors[0], scheme[0]) << v.what;
    }
    // Turned by +5°: the blue's HLS hue 220.5° becomes 225.5° (#003EFF) and
    // the violet's 262.1° becomes 267.1° (#7300FF); the lightness step moves
    // the lighter blue up and the violet down by 5 %.
    EXPECT_EQ(variants[0].colors, (std::vector<uint32_t>{Rgb(0x00, 0x3E, 0xFF), Rgb(0x73, 0x00, 0xFF)}));
    EXPECT_EQ(variants[2].colors, (std::vector<uint32_t>{Rgb(0x1A, 0x64, 0xFF), Rgb(0x55, 0x00, 0xE6)}));
    // Nothing to fix without a simulation or without a confused pair.
    EXPECT_TRUE(DistinguishableVariants(scheme, 2, VisionSimulator()).empty());
    const uint32_t apart[] = {Rgb(0, 0, 0), Rgb(255, 255, 255)};
    EXPECT_TRUE(DistinguishableVariants(apart, 2, deutan).empty());
}

}  // namespace
