// The shared colour maths against published values.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "ColorScience.h"

using namespace colormath;

namespace {

// Swaps the outer bytes of a 0xRRGGBB literal, so 0x3366CC becomes 0xCC6633 with red in the low
// byte, the order in which the reference colours below are given to the converters; greys come out
// unchanged.
uint32_t Rgb(uint32_t hex) { return ((hex >> 16) & 0xFF) | (hex & 0xFF00) | ((hex & 0xFF) << 16); }

TEST(SrgbCurve, PiecewiseAndInverse)
{
    // IEC 61966-2-1: the linear segment below 0.04045, the 2.4 power above.
    EXPECT_DOUBLE_EQ(SrgbToLinear(0.04), 0.04 / 12.92);
    // 0.5 lies above 0.04045, so it takes the power branch: ((0.5 + 0.055) / 1.055)^2.4 ≈
    // 0.2140411.
    EXPECT_NEAR(SrgbToLinear(0.5), 0.214041140, 1e-9);
    EXPECT_DOUBLE_EQ(SrgbToLinear(1.0), 1.0);
    // Negative input mirrors the positive curve rather than clamping, so -0.5 decodes to minus the
    // decode of 0.5.
    EXPECT_DOUBLE_EQ(SrgbToLinear(-0.5), -SrgbToLinear(0.5));
    // Every one of the 256 byte levels, on both sides of the breakpoint, must survive decode and
    // re-encode to within 1e-12.
    for (int i = 0; i <= 255; ++i) EXPECT_NEAR(LinearToSrgb(SrgbToLinear(i / 255.0)), i / 255.0, 1e-12) << i;
    // The packed round trip compares exact integers, so quantising back to bytes must land on the
    // starting byte of each channel, including the near-black 0x010203.
    for (uint32_t c : {0x000000u, 0x010203u, 0x808080u, 0xFFFFFFu, 0x12AB7Fu})
        EXPECT_EQ(ColourOfLinearSrgb(LinearSrgbOf(c)), c);
}

TEST(ColorScience, CssColour4SampleConversions)
{
    // Values as CSS Color 4 gives them for these sRGB colours (lab() relative
    // to D50, oklch() with L 0..1), to the printed precision.
    struct Case {
        uint32_t hex;
        double lab[3], oklch[3];
    };
    const Case cases[] = {
        {0x808080, {53.585, 0, 0}, {0.59987, 0, 0}},
        {0x3366CC, {44.121, 10.954, -59.086}, {0.53248, 0.16787, 262.293}},
        {0xFF0000, {54.291, 80.805, 69.891}, {0.62796, 0.25768, 29.234}},
        {0x008000, {46.278, -47.552, 48.586}, {0.51975, 0.17686, 142.495}},
        {0x0000FF, {29.568, 68.287, -112.030}, {0.45201, 0.31321, 264.052}},
        {0xFFFFFF, {100, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The table uses conventional hex, hence Rgb before each conversion.
        const Vec3 lab = LabD50Of(Rgb(c.hex)), oklch = OklchOf(Rgb(c.hex));
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lab[i], c.lab[i], 1e-3) << std::hex << c.hex << " lab " << i;
            // Hue gets 1e-3 degrees and L and C 1e-5, matching the printed digits; for the grey
            // and white rows the expected hue is 0.
            EXPECT_NEAR(oklch[i], c.oklch[i], i == 2 ? 1e-3 : 1e-5) << std::hex << c.hex << " oklch " << i;
        }
    }
}

TEST(ColorScience, NeutralGreysHaveNoChroma)
{
    for (int v = 0; v <= 255; v += 5) {
        // Multiplying by 0x010101 copies the byte into all three channels, e.g. 5 gives 0x050505;
        // the step of 5 visits 52 levels from 0 to 255.
        const uint32_t grey = uint32_t(v) * 0x010101u;
        const Vec3 lab = LabD50Of(grey), oklab = OklabOf(grey);
        EXPECT_NEAR(lab[1], 0.0, 1e-9) << v;
        EXPECT_NEAR(lab[2], 0.0, 1e-9) << v;
        EXPECT_NEAR(oklab[1], 0.0, 1e-9) << v;
        EXPECT_NEAR(oklab[2], 0.0, 1e-9) << v;
        // Hue must be exactly 0 when chroma vanishes, not whatever angle rounding noise in a and b
        // would give.
        EXPECT_EQ(OklchOf(grey)[2], 0.0) << v;
    }
}

TEST(ColorScience, LabAndOklabRoundTrips)
{
    // Includes black and the near-black 0x010101, which sit on the linear segment of the sRGB
    // curve, as well as the primaries and white.
    for (uint32_t c : {0x000000u, 0x0000FFu, 0x00FF00u, 0xFF0000u, 0x3366CCu, 0x010101u, 0xFFFFFFu, 0x7F1E9Au}) {
        const Vec3 xyz = XyzD65Of(c);
        // XYZ to Lab and back with the same D65 white must be the identity to 1e-12.
        const Vec3 back = LabToXyz(XyzToLab(xyz, kD65), kD65);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], xyz[i], 1e-12) << std::hex << c;
        // The full Lab path back to bytes: Lab D50 to XYZ D50, Bradford D50 to D65, then XYZ to
        // linear sRGB; the exact byte comparison means the adaptation matrices have to undo each
        // other closely.
        EXPECT_EQ(ColourOfLinearSrgb(XyzToSrgb() * (D50ToD65() * LabToXyz(LabD50Of(c), kD50))), c);
        EXPECT_EQ(ColourOfLinearSrgb(OklabToLinearSrgb(OklabOf(c))), c);
        EXPECT_EQ(ColourOfOklch(OklchOf(c)), c);
        // LabToLch and LchToLab only change to and from polar form, so a and b must come back
        // within 1e-9.
        const Vec3 lab = LabD50Of(c), lch = LabToLch(lab), again = LchToLab(lch);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(again[i], lab[i], 1e-9);
    }
}

TEST(ColorScience, GamutMappingLowersChromaOnly)
{
    // Far outside sRGB: a saturated green of OKLCH lightness 0.7.
    const Vec3 wanted = {0.7, 0.4, 142.0};
    // GamutMapOklch yields linear sRGB, which is why its result goes to InSrgbGamut and
    // LinearSrgbToOklab; LabToLch then puts the OKLab result in polar form.
    const Vec3 rgb = GamutMapOklch(wanted);
    EXPECT_TRUE(InSrgbGamut(rgb));
    const Vec3 got = LabToLch(LinearSrgbToOklab(rgb));
    EXPECT_NEAR(got[0], 0.7, 0.02);
    EXPECT_NEAR(got[2], 142.0, 2.0);
    // Chroma drops from 0.4 to below 0.25 while lightness stays within 0.02 and hue within 2
    // degrees.
    EXPECT_LT(got[1], 0.25);
    // Lightness above 1 maps to white and below 0 to black, whatever the chroma and hue.
    EXPECT_EQ(ColourOfLinearSrgb(GamutMapOklch({1.2, 0.3, 10})), 0xFFFFFFu);
    EXPECT_EQ(ColourOfLinearSrgb(GamutMapOklch({-0.1, 0.3, 10})), 0u);
    // At zero chroma the hue must have no effect on the colour.
    EXPECT_EQ(ColourOfOklch({0.5, 0.0, 0.0}), ColourOfOklch({0.5, 0.0, 250.0}));
}

TEST(Contrast, WcagAndApcaReferencePairs)
{
    struct Case {
        uint32_t text, background;
        double wcag, apca;
    };
    // APCA's published pairs (0.0.98G-4g): #888 on white Lc 63.06, white on
    // black Lc -107.88; black on white Lc 106.04; equal colours 0.
    const Case cases[] = {
        {0x888888, 0xFFFFFF, 3.54, 63.06},
        {0xFFFFFF, 0x000000, 21.0, -107.88},
        {0x000000, 0xFFFFFF, 21.0, 106.04},
        {0x777777, 0x777777, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        // APCA's sign follows polarity: dark text on light gives a positive Lc, light text on dark
        // a negative one, and the magnitudes differ (106.04 against 107.88).
        EXPECT_NEAR(WcagRatio(Rgb(c.text), Rgb(c.background)), c.wcag, 0.005) << std::hex << c.text;
        EXPECT_NEAR(ApcaContrast(Rgb(c.text), Rgb(c.background)), c.apca, 0.005) << std::hex << c.text;
    }
    // The WCAG ratio ignores argument order, unlike APCA.
    EXPECT_DOUBLE_EQ(WcagRatio(0x123456, 0xABCDEF), WcagRatio(0xABCDEF, 0x123456));
    EXPECT_DOUBLE_EQ(WcagLuminance(0xFFFFFF), 1.0);
}

TEST(Ciede2000, SharmaWuDalalTestPairs)
{
    // Sharma, Wu and Dalal (2005), Table 1: pairs 1, 2, 7, 17-20, 25, 26 and 33.
    struct Case {
        Vec3 x, y;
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
        // Each pair is checked in both orders; 5e-5 is half a unit in the table's fourth decimal.
        EXPECT_NEAR(Ciede2000(c.y, c.x), c.dE, 5e-5) << c.dE;
    }
}

TEST(Mat3, InverseAndSingular)
{
    const Mat3 diagonal = Mat3::Diagonal({2, 4, 5});
    const auto inverse = diagonal.Inverse();
    ASSERT_TRUE(inverse);
    // Exact equality holds here since each expected entry is the correctly rounded reciprocal of a
    // small integer.
    EXPECT_EQ(*inverse, Mat3::Diagonal({0.5, 0.25, 0.2}));

    const Mat3 m({{0.4, 0.3, 0.2}, {0.2, 0.7, 0.1}, {0.02, 0.1, 0.9}});
    // A general matrix times its inverse must give the identity to 1e-12 in every entry.
    const Mat3 product = m * *m.Inverse();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(product.Get(r, c), r == c ? 1.0 : 0.0, 1e-12);

    // Dependent rows, all zeros, a NaN, and a near-dependent matrix of tiny
    // entries whose inverse would be noise.
    EXPECT_FALSE(Mat3({{1, 2, 3}, {2, 4, 6}, {0, 1, 0}}).Inverse());
    EXPECT_FALSE(Mat3().Inverse());
    EXPECT_FALSE(Mat3({{NAN, 0, 0}, {0, 1, 0}, {0, 0, 1}}).Inverse());
    // Its determinant is 1e-14, yet the diagonal matrix below, with determinant 1e-18, still
    // inverts, so the rejection cannot rest on a fixed bound on the determinant.
    EXPECT_FALSE(Mat3({{1, 1, 1}, {1, 1 + 1e-14, 1}, {0, 0, 1}}).Inverse());
    // Scale alone does not make a matrix singular.
    EXPECT_TRUE(Mat3::Diagonal({1e-6, 1e-6, 1e-6}).Inverse());
}

TEST(ColorScience, MatricesFromPrimariesAndBradford)
{
    // sRGB's published matrix (IEC 61966-2-1, four decimals) and the white it keeps.
    const double published[3][3] = {{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(SrgbToXyz().Get(r, c), published[r][c], 1e-4);
    // The matrix built from the primaries maps full-scale RGB onto the D65 white to 1e-12, far
    // tighter than the four-decimal published entries.
    const Vec3 white = SrgbToXyz() * Vec3{1, 1, 1};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(white[i], kD65[i], 1e-12);
    // The Bradford matrix must carry the D65 white onto the D50 white to within 1e-12.
    const Vec3 adapted = D65ToD50() * kD65;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(adapted[i], kD50[i], 1e-12);
    // Lindbloom's published Bradford D65 to D50 matrix, first row.
    EXPECT_NEAR(D65ToD50().Get(0, 0), 1.0478112, 2e-4);
    EXPECT_NEAR(D65ToD50().Get(0, 1), 0.0228866, 2e-4);
    EXPECT_NEAR(D65ToD50().Get(0, 2), -0.0501270, 2e-4);
    const Vec3 dependent[3] = {{1, 1, 1}, {2, 2, 2}, {0, 1, 0}};
    // Primaries where one is a multiple of another give no matrix.
    EXPECT_FALSE(RgbToXyzMatrix(dependent, kD65));
}

}  // namespace
