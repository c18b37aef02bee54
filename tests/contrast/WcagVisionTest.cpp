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

// Machado, Oliveira and Fernandes (2009): published rows at severity 1.0 and
// 0.5 of protanomaly, deuteranomaly and tritanomaly.
TEST(VisionSimulation, MachadoMatricesAtPublishedSteps)
{
    struct Case {
        VisionDeficiency v;
        double severity;
        double m[3][3];
    };
    const Case cases[] = {
        {VisionDeficiency::Protanopia, 1.0,
            {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
        {VisionDeficiency::Deuteranopia, 1.0,
            {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
        {VisionDeficiency::Tritanopia, 1.0,
            {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
        {VisionDeficiency::Protanopia, 0.5,
            {{0.458064, 0.679578, -0.137642}, {0.092785, 0.846313, 0.060902}, {-0.007494, -0.016807, 1.024301}}},
        {VisionDeficiency::Deuteranopia, 0.5,
            {{0.547494, 0.607765, -0.155259}, {0.181692, 0.781742, 0.036566}, {-0.010410, 0.027275, 0.983136}}},
        {VisionDeficiency::Tritanopia, 0.5,
            {{1.017277, 0.027029, -0.044306}, {-0.006113, 0.958479, 0.047634}, {0.006379, 0.248708, 0.744913}}},
    };
    for (const Case& c : cases) {
        double m[3][3];
        MachadoMatrix(c.v, c.severity, m);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                EXPECT_NEAR(m[row][col], c.m[row][col], 1e-12) << VisionDeficiencyName(c.v) << " " << c.severity;
        if (c.severity < 1) {
            // The simulator at that severity is this matrix on linear light:
            // its columns are the images of the primaries.
            const VisionSimulator sim(c.v, int(c.severity * 100));
            for (int col = 0; col < 3; ++col) {
                double in[3] = {0, 0, 0}, out[3];
                in[col] = 1;
                sim.ApplyLinear(in, out);
                for (int row = 0; row < 3; ++row) EXPECT_NEAR(out[row], c.m[row][col], 1e-12);
            }
        }
    }
    // Between steps the matrices are interpolated: 0.55 halfway from 0.5 to 0.6.
    double m[3][3];
    MachadoMatrix(VisionDeficiency::Deuteranopia, 0.55, m);
    EXPECT_NEAR(m[0][0], (0.547494 + 0.498864) / 2, 1e-12);
    MachadoMatrix(VisionDeficiency::None, 0.7, m);
    EXPECT_EQ(m[0][0], 1.0);
    EXPECT_EQ(m[0][1], 0.0);
}

// Linear RGB to LMS, Viénot, Brettel and Mollon (1999).
void ToLms(const double rgb[3], double lms[3])
{
    static constexpr double t[3][3] = {
        {17.8824, 43.5161, 4.11935}, {3.45565, 27.1554, 3.86714}, {0.0299566, 0.184309, 1.46709}};
    for (int i = 0; i < 3; ++i) lms[i] = t[i][0] * rgb[0] + t[i][1] * rgb[1] + t[i][2] * rgb[2];
}

TEST(VisionSimulation, ProtanAndDeutanDichromatsFollowVienot)
{
    // Viénot et al. (1999): a protanope's L is 2.02344 M - 2.52581 S and a
    // deuteranope's M is 0.494207 L + 1.24827 S; the other cones are kept.
    const double colours[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.2, 0.7, 0.4}};
    for (const auto& rgb : colours) {
        double in[3], out[3], sim[3];
        ToLms(rgb, in);
        VisionSimulator(VisionDeficiency::Protanopia, 100).ApplyLinear(rgb, out);
        ToLms(out, sim);
        EXPECT_NEAR(sim[0], 2.02344 * in[1] - 2.52581 * in[2], 1e-9);
        EXPECT_NEAR(sim[1], in[1], 1e-9);
        EXPECT_NEAR(sim[2], in[2], 1e-9);
        VisionSimulator(VisionDeficiency::Deuteranopia, 100).ApplyLinear(rgb, out);
        ToLms(out, sim);
        EXPECT_NEAR(sim[0], in[0], 1e-9);
        EXPECT_NEAR(sim[1], 0.494207 * in[0] + 1.24827 * in[2], 1e-9);
        EXPECT_NEAR(sim[2], in[2], 1e-9);
    }
    for (auto v : {VisionDeficiency::Protanopia, VisionDeficiency::Deuteranopia, VisionDeficiency::Tritanopia}) {
        for (int severity : {25, 50, 95, 100}) {
            const VisionSimulator sim(v, severity);
            EXPECT_EQ(sim.Apply(0xFFFFFF), 0xFFFFFFu) << VisionDeficiencyName(v) << " " << severity;
            EXPECT_EQ(sim.Apply(0), 0u);
        }
    }
    // Between 90 and 100 % the Machado result at 90 % fades into the dichromat.
    const double red[3] = {1, 0, 0};
    double at90[3], at95[3], at100[3];
    VisionSimulator(VisionDeficiency::Protanopia, 90).ApplyLinear(red, at90);
    VisionSimulator(VisionDeficiency::Protanopia, 95).ApplyLinear(red, at95);
    VisionSimulator(VisionDeficiency::Protanopia, 100).ApplyLinear(red, at100);
    EXPECT_NEAR(at90[0], 0.203876, 1e-12);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(at95[i], (at90[i] + at100[i]) / 2, 1e-12);
    EXPECT_EQ(VisionSimulator(VisionDeficiency::Deuteranopia, 0).Apply(0x123456), 0x123456u);
    EXPECT_EQ(SimulateVision(VisionDeficiency::None, 0x123456), 0x123456u);
}

TEST(VisionSimulation, TritanDichromatFollowsBrettelHalfPlanes)
{
    // Brettel et al. (1997): the tritanope keeps L and M; S moves onto the
    // half-plane from the neutral axis through the 485 nm or the 660 nm light,
    // whichever the colour's projection along S meets. The anchors from their
    // CIE 1931 colour-matching values, through sRGB's XYZ matrix (in the
    // exact rational form CSS Color 4 prints).
    const double xyz[2][3] = {{0.05795, 0.16930, 0.61620}, {0.16490, 0.06100, 0.0}};
    const double toRgb[3][3] = {{12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
        {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810}, {705.0 / 12673, -2585.0 / 12673, 705.0 / 667}};
    double anchor[2][3], white[3];
    const double one[3] = {1, 1, 1};
    ToLms(one, white);
    for (int k = 0; k < 2; ++k) {
        double rgb[3];
        for (int i = 0; i < 3; ++i)
            rgb[i] = toRgb[i][0] * xyz[k][0] + toRgb[i][1] * xyz[k][1] + toRgb[i][2] * xyz[k][2];
        ToLms(rgb, anchor[k]);
    }
    // Writes P = (L, M, s) = alpha white + beta anchor: two equations from L
    // and M give alpha and beta, then s. Valid when beta >= 0.
    auto project = [&](const double lms[3], int k, double& s) {
        const double det = white[0] * anchor[k][1] - white[1] * anchor[k][0];
        const double alpha = (lms[0] * anchor[k][1] - lms[1] * anchor[k][0]) / det;
        const double beta = (white[0] * lms[1] - white[1] * lms[0]) / det;
        s = alpha * white[2] + beta * anchor[k][2];
        return beta >= 0;
    };
    struct Case {
        const char* name;
        double rgb[3];
        int anchor;  // 0: 485 nm, 1: 660 nm
    };
    const Case cases[] = {
        {"blue", {0, 0, 1}, 0}, {"yellow", {1, 1, 0}, 1}, {"red", {1, 0, 0}, 1}, {"cyan", {0, 1, 1}, 0}};
    for (const Case& c : cases) {
        double in[3], out[3], sim[3], s = 0;
        ToLms(c.rgb, in);
        ASSERT_TRUE(project(in, c.anchor, s)) << c.name;
        VisionSimulator(VisionDeficiency::Tritanopia, 100).ApplyLinear(c.rgb, out);
        ToLms(out, sim);
        EXPECT_NEAR(sim[0], in[0], 1e-9) << c.name;
        EXPECT_NEAR(sim[1], in[1], 1e-9) << c.name;
        EXPECT_NEAR(sim[2], s, 1e-9) << c.name;
    }
}

TEST(VisionSimulation, NamesOldAndNew)
{
    struct Case {
        const char* name;
        VisionDeficiency v;
    };
    const Case cases[] = {{"protan", VisionDeficiency::Protanopia}, {"deutan", VisionDeficiency::Deuteranopia},
        {"tritan", VisionDeficiency::Tritanopia}, {"protanopia", VisionDeficiency::Protanopia},
        {"deuteranopia", VisionDeficiency::Deuteranopia}, {"tritanopia", VisionDeficiency::Tritanopia},
        {"none", VisionDeficiency::None}};
    for (const Case& c : cases) {
        VisionDeficiency v{};
        EXPECT_TRUE(ParseVisionDeficiency(c.name, v)) << c.name;
        EXPECT_EQ(v, c.v) << c.name;
    }
    VisionDeficiency v{};
    EXPECT_FALSE(ParseVisionDeficiency("achromatopsia", v));
    EXPECT_STREQ(VisionDeficiencyName(VisionDeficiency::Tritanopia), "tritan");
}

}  // namespace
