#include "CircleRules.h"

#include <gtest/gtest.h>

#include "ColorSystem.h"

namespace {

TEST(CircleRules, RingHueIsMeasuredClockwiseFromTheTop)
{
    using circle::kCentreX;
    using circle::kCentreY;
    const struct {
        int x, y;
        float hue;
    } cases[] = {{kCentreX + 77, kCentreY, 90}, {kCentreX, kCentreY + 77, 180}, {kCentreX - 77, kCentreY, 270},
        {kCentreX, kCentreY - 77, 0}};
    for (const auto& c : cases) EXPECT_NEAR(circle::RingHue(c.x, c.y), c.hue, 1e-3) << c.x << "," << c.y;
    EXPECT_TRUE(circle::OnRing(kCentreX + 69, kCentreY));
    EXPECT_TRUE(circle::OnRing(kCentreX, kCentreY + 86));
    EXPECT_FALSE(circle::OnRing(kCentreX + 68, kCentreY));
    EXPECT_FALSE(circle::OnRing(kCentreX + 87, kCentreY));
}

TEST(CircleRules, MarkersSitWhereTheRingReadsTheirHue)
{
    // A marker's centre pixel is read back as its note's hue, within the
    // angle one pixel spans at its radius (under a degree).
    for (int hue = 0; hue < 360; hue += 15) {
        for (const bool first : {true, false}) {
            const circle::Point corner = circle::NoteMarker(hue, first);
            const int half = first ? 5 : 4;
            const circle::Point centre = circle::RingPoint(hue, first ? 77 : 79);
            EXPECT_EQ(corner.x + half, centre.x);
            EXPECT_EQ(corner.y + half, centre.y);
            float read = circle::RingHue(centre.x, centre.y);
            if (read - hue > 180)
                read -= 360;
            EXPECT_NEAR(read, hue, 1.0) << hue << (first ? " first" : " other");
            EXPECT_TRUE(circle::OnRing(centre.x, centre.y));
        }
    }
    // C at the top, above the centre.
    EXPECT_EQ(circle::NoteMarker(0, true).x, circle::kCentreX - 5);
    EXPECT_EQ(circle::NoteMarker(0, true).y, circle::kCentreY - 77 - 5);
}

TEST(CircleRules, TriangleRows)
{
    const circle::Triangle hls(0), hsv(1);
    EXPECT_EQ(hls.RowWidth(0), 2);
    EXPECT_EQ(hls.RowWidth(53), 108);
    EXPECT_EQ(hls.RowWidth(106), 2);
    EXPECT_EQ(hsv.RowWidth(0), 96);
    EXPECT_EQ(hsv.RowWidth(95), 1);
    EXPECT_TRUE(hls.Contains(53, 39));
    EXPECT_TRUE(hls.Contains(160, 92));
    EXPECT_FALSE(hls.Contains(55, 39));
    // The one-pixel bottom row of the HSV triangle is a number, like its
    // neighbours' last pixels.
    EXPECT_EQ(hsv.PixelSaturation(95, 0), 255.0f);
    EXPECT_EQ(hsv.PixelSaturation(94, 1), 255.0f);
    EXPECT_EQ(hsv.PixelSaturation(94, 0), 0.0f);
    ColorSystem colors;
    EXPECT_EQ(hls.Pixel(colors, 0, 53, 107), 0x0000FFu) << "middle row, last pixel: pure red";
    EXPECT_EQ(hsv.Pixel(colors, 0, 0, 95), 0x0000FFu);
    EXPECT_EQ(hsv.Pixel(colors, 0, 95, 0), 0u);
}

TEST(CircleRules, NearestPointAndMarker)
{
    const circle::Triangle hls(0);
    const circle::Point inside = hls.Nearest(60, 92);
    EXPECT_EQ(inside.x, 60);
    const circle::Point left = hls.Nearest(10, 92);
    EXPECT_EQ(left.x, 53);
    EXPECT_EQ(left.y, 92);
    const circle::Point right = hls.Nearest(190, 92);
    EXPECT_EQ(right.x, 160);
    EXPECT_EQ(right.y, 92);
    // Full lightness half way, full saturation: the tip of the middle row.
    const circle::Point marker = hls.MarkerFor(127.5f, 255);
    EXPECT_EQ(marker.y, 39 + 53);
    EXPECT_EQ(marker.x, 53 + 107);
}

}  // namespace
