#include <gtest/gtest.h>

#include <cmath>

#include "VisionSimulation.h"
#include "Wcag.h"

namespace {

constexpr uint32_t Hex(uint32_t rrggbb)
{
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

TEST(Wcag, RatiosOfKnownPairs)
{
    struct Case {
        uint32_t a, b;
        const char* text;
        bool aa, aaa, aaLarge;
    };
    // Values as WCAG's formula gives them (relative luminance with 0.2126,
    // 0.7152, 0.0722 on linearised sRGB; ratio (L1 + 0.05) / (L2 + 0.05)).
    const Case cases[] = {
        {Hex(0xFFFFFF), Hex(0x000000), "21.00:1", true, true, true},
        {Hex(0x777777), Hex(0xFFFFFF), "4.48:1", false, false, true},  // just below 4.5: fails AA
        {Hex(0x767676), Hex(0xFFFFFF), "4.54:1", true, false, true},
        {Hex(0xFF0000), Hex(0xFFFFFF), "4.00:1", false, false, true},
        {Hex(0x0000FF), Hex(0xFFFFFF), "8.59:1", true, true, true},
        {Hex(0x00FF00), Hex(0x000000), "15.30:1", true, true, true},
        {Hex(0x808080), Hex(0x808080), "1.00:1", false, false, false},
    };
    for (const Case& c : cases) {
        const double ratio = WcagContrastRatio(c.a, c.b);
        EXPECT_EQ(WcagRatioText(ratio), c.text) << c.text;
        EXPECT_EQ(WcagContrastRatio(c.b, c.a), ratio);
        const WcagMarks m = WcagMarksOf(ratio);
        EXPECT_EQ(m.aaNormal, c.aa) << c.text;
        EXPECT_EQ(m.aaaNormal, c.aaa) << c.text;
        EXPECT_EQ(m.aaLarge, c.aaLarge) << c.text;
    }
    EXPECT_EQ(WcagMarksText(WcagMarksOf(4.4784)), "large AA");
    EXPECT_EQ(WcagMarksText(WcagMarksOf(4.5)), "AA, large AAA");
    EXPECT_EQ(WcagMarksText(WcagMarksOf(21)), "AAA");
    EXPECT_EQ(WcagMarksText(WcagMarksOf(2.9)), "fail");
}

double Encode(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

TEST(VisionSimulation, PrimariesFollowThePublishedMatrices)
{
    // Machado, Oliveira and Fernandes (2009), Table 1, severity 1.0: the
    // columns are the images of linear red, green and blue.
    struct Case {
        VisionDeficiency v;
        double m[3][3];
    };
    const Case cases[] = {
        {VisionDeficiency::Protanopia,
            {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
        {VisionDeficiency::Deuteranopia,
            {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
        {VisionDeficiency::Tritanopia,
            {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
    };
    const uint32_t primaries[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (const Case& c : cases) {
        for (int col = 0; col < 3; ++col) {
            const uint32_t out = SimulateVision(c.v, primaries[col]);
            for (int row = 0; row < 3; ++row) {
                EXPECT_NEAR(VisionMatrix(c.v)[row][col], c.m[row][col], 1e-9);
                const int expected = static_cast<int>(std::lround(Encode(c.m[row][col]) * 255));
                EXPECT_EQ(static_cast<int>((out >> (8 * row)) & 0xFF), expected)
                    << VisionDeficiencyName(c.v) << " column " << col << " row " << row;
            }
        }
        // Each row adds up to one, so white and greys keep their value.
        EXPECT_EQ(SimulateVision(c.v, 0xFFFFFF), 0xFFFFFFu);
        EXPECT_EQ(SimulateVision(c.v, 0), 0u);
    }
    EXPECT_EQ(SimulateVision(VisionDeficiency::None, 0x123456), 0x123456u);
    VisionDeficiency v{};
    EXPECT_TRUE(ParseVisionDeficiency("tritanopia", v));
    EXPECT_EQ(v, VisionDeficiency::Tritanopia);
    EXPECT_FALSE(ParseVisionDeficiency("achromatopsia", v));
}

}  // namespace
