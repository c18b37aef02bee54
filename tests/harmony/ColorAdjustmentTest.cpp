/*
 * Drives ColorAdjustment through Press, Drag, Release, TypeField, ChooseMode and Reset, checking
 * currentColor against ColorSystem::HHlsToRgb. It also checks the bar markers and the static
 * mappings between marker positions and 0..255 field values. In mode 1 the triangle is hit at
 * offsets from (39, 7), with 107 rows whose middle row 53 is 108 pixels wide.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ColorAdjustment.h"
#include "ColorSystem.h"

namespace {

// Packs red into the low byte and blue into bits 16 to 23, the layout ColorSystem returns.
constexpr uint32_t Rgb(int r, int g, int b)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

class ColorAdjustmentTest : public ::testing::Test {
protected:
    ColorSystem colors;
    // rules is built from colors, so colors must stay declared first to be constructed before it.
    ColorAdjustment rules{colors};
};

TEST_F(ColorAdjustmentTest, MarkersFieldsAndHueMarker)
{
    struct Marker {
        int marker, field;
    };
    // 7 maps to 0 and 191 to 255, with 99 near the middle giving 128; positions outside the strip
    // clamp, so 0 gives 0 and 300 gives 255.
    for (const Marker& m : {Marker{7, 0}, Marker{191, 255}, Marker{99, 128}, Marker{0, 0}, Marker{300, 255}})
        EXPECT_EQ(ColorAdjustment::FieldOfMarker(m.marker), m.field) << m.marker;
    struct Typed {
        double t;
        int marker;
    };
    // A typed 255 stays on the strip (7..191).
    for (const Typed& t : {Typed{0, 7}, Typed{128, 100}, Typed{255, 191}, Typed{400, 191}, Typed{-3, 7}})
        EXPECT_EQ(ColorAdjustment::MarkerOfField(t.t), t.marker) << t.t;
    for (int t = 0; t <= 255; ++t) {
        const int m = ColorAdjustment::MarkerOfField(t);
        EXPECT_GE(m, 7);
        EXPECT_LE(m, 191);
    }
    struct Hue {
        double h;
        int x;
    };
    // The hue strip's left end is at 6, one pixel left of the field strip's 7.
    for (const Hue& h : {Hue{0, 6}, Hue{180, 99}, Hue{360, 191}})
        EXPECT_EQ(ColorAdjustment::HueMarkerX(h.h), h.x) << h.h;
}

TEST_F(ColorAdjustmentTest, LightnessSaturationDrag)
{
    rules.SetEditColor(Rgb(255, 0, 0), 0);
    ASSERT_TRUE(rules.Press(39 + 106, 7 + 53));  // x' = 106 on the middle row (w = 108): full saturation
    EXPECT_EQ(rules.currentColor, colors.HHlsToRgb(rules.referenceHue, 127.5f, 255, 255));
    rules.Drag(39 + 53, 7 + 53);  // x' / (w - 1) with w = 108
    // Saturation is x' / (w - 1) of 255: 53 * 255 / 107, about 126.3.
    EXPECT_EQ(rules.currentColor, colors.HHlsToRgb(rules.referenceHue, 127.5f, 53 * 255.0f / 107, 255));
    rules.Drag(500, -40);  // far outside: clamped onto the triangle's top
    // Clamped onto the top, lightness reaches 255.
    EXPECT_EQ(rules.currentColor, colors.HHlsToRgb(rules.referenceHue, 255, 255, 255));
    rules.Release();
    EXPECT_FALSE(rules.Drag(60, 60));
    // After Release, Drag does nothing, and a press outside the triangle returns false.
    EXPECT_FALSE(rules.Press(150, 10));  // outside the triangle: nothing starts
}

TEST_F(ColorAdjustmentTest, SaturationValueCornerIsBlack)
{
    rules.SetEditColor(Rgb(0, 0, 255), 0);
    // Mode 2 is saturation and value, as Title(2) shows.
    rules.ChooseMode(2);
    ASSERT_TRUE(rules.Press(40, 10));
    rules.Drag(38, 6 + 107);  // the bottom corner: no width left
    EXPECT_EQ(rules.currentColor, 0u);
    rules.Drag(300, 6 + 107);
    EXPECT_EQ(rules.currentColor, 0u);
    const auto [s, v] = rules.Fields();
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 0);
}

TEST_F(ColorAdjustmentTest, MarkerOfAFullySaturatedColourFallsBackToItsPosition)
{
    rules.SetEditColor(Rgb(255, 0, 0), 0);
    // A fully saturated red lands at the right tip of the middle row, and PixelColor accepts that
    // point.
    const auto [x, y] = rules.MarkerPoint();
    EXPECT_EQ(y, 7 + 53);
    EXPECT_EQ(x, 39 + 106);
    uint32_t pixel = 0;
    EXPECT_TRUE(rules.PixelColor(x, y, pixel));
    // A grey is found by the scan at its lightness, at the left edge.
    rules.SetEditColor(Rgb(128, 128, 128), Rgb(255, 0, 0));
    const auto [gx, gy] = rules.MarkerPoint();
    EXPECT_EQ(gx, 39);
    // Lightness 128 maps to row 106 - 128 * 106 / 255 = 106 - 53 = 53, so y is about 60, within
    // one pixel.
    EXPECT_NEAR(gy, 7 + 106 - 128 * 106 / 255, 1);
}

TEST_F(ColorAdjustmentTest, BarEndsAndMarkers)
{
    struct Case {
        int mode, bar;
        uint32_t end;
    };
    // Tint ends white, shade black, tone middle grey with no saturation.
    const Case cases[] = {{3, 2, Rgb(255, 255, 255)}, {4, 2, 0}, {3, 1, colors.HHlsToRgb(0, 127.5f, 0, 255)}};
    for (const Case& c : cases) {
        rules.SetEditColor(Rgb(200, 60, 40), 0);
        rules.ChooseMode(c.mode);
        // Bar 1 is pressed at y 30 and bar 2 at y 90.
        const int y = c.bar == 1 ? 30 : 90;
        ASSERT_TRUE(rules.Press(100, y));
        rules.Drag(400, y);  // dragged past the right end
        EXPECT_EQ(rules.currentColor, c.end) << c.mode << " " << c.bar;
        // The dragged bar's marker clamps at 191 while the other stays at its left end, 7.
        EXPECT_EQ(c.bar == 1 ? rules.bar1Marker : rules.bar2Marker, 191);
        EXPECT_EQ(c.bar == 1 ? rules.bar2Marker : rules.bar1Marker, 7);
        rules.Release();
    }
    // Typing into one field puts the other bar's marker back.
    rules.ChooseMode(3);
    rules.TypeField(1, 255);
    EXPECT_EQ(rules.bar2Marker, 191);
    EXPECT_EQ(rules.currentColor, Rgb(255, 255, 255));
    // 128 maps to marker 100, and the second bar's marker and value go back to 7 and 0.
    rules.TypeField(0, 128);
    EXPECT_EQ(rules.bar1Marker, 100);
    EXPECT_EQ(rules.bar2Marker, 7);
    EXPECT_EQ(rules.Fields().second, 0);
}

TEST_F(ColorAdjustmentTest, ModesTitlesAndReset)
{
    rules.SetEditColor(Rgb(10, 200, 30), 0);
    rules.TypeField(0, 40);
    EXPECT_NE(rules.currentColor, rules.startColor);
    rules.ChooseMode(2);  // another mode throws the adjustment away
    EXPECT_EQ(rules.currentColor, rules.startColor);
    EXPECT_STREQ(ColorAdjustment::Title(2), "Adjust Saturation & Value");
    EXPECT_STREQ(ColorAdjustment::Labels(4).second, "Shade");
    // A NaN field leaves the colour at the start colour.
    rules.TypeField(0, NAN);
    EXPECT_EQ(rules.currentColor, rules.startColor);
    rules.Reset();
    // After Reset the start colour is 255, which in this layout is pure red, and the mode is 1.
    EXPECT_EQ(rules.startColor, 255u);
    EXPECT_EQ(rules.adjustMode, 1);
}

}  // namespace
