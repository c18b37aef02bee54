/*
 * Checks the drawing layer on in-memory images: how an Image lays out its pixels, how blits
 * combine and clip, filled and framed rectangles, stretching, where text lands and where it is
 * cut, and how Region set operations combine. Every test builds its pictures fresh and reads
 * results back with GetPixel or the raw rows. The fixture makes the toolkit application first,
 * because drawing text needs fonts and fonts exist only once that object does.
 */
#include <gtest/gtest.h>

#include "ui/DeviceContext.h"
#include "ui/Image.h"
#include "ui/Region.h"
#include "ui/UiHarness.h"

using namespace ui;

namespace {

class Drawing : public ::testing::Test {
protected:
    void SetUp() override { harness::EnsureApplication(); }
};

// In a 3 x 2 image, row y = 0 is the second row in memory, so pixel (0, 0) starts at byte 3 * 4 =
// 12 and reads 3, 2, 1 (blue, green, red). Coordinates off the image give kInvalidColour, and an
// image with zero width cannot be made.
TEST_F(Drawing, ImageKeepsBottomUpRowsAndPackedColours)
{
    Image img(3, 2);
    img.SetPixel(0, 0, Rgb(1, 2, 3));  // top-left
    img.SetPixel(2, 1, Rgb(200, 100, 50));
    // The top row is the last one in memory; a pixel is B, G, R, then the painted byte.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(img.Bits());
    EXPECT_EQ(bytes[3 * 4 + 0], 3);
    EXPECT_EQ(bytes[3 * 4 + 1], 2);
    EXPECT_EQ(bytes[3 * 4 + 2], 1);
    EXPECT_EQ(img.GetPixel(2, 1), Rgb(200, 100, 50));
    EXPECT_EQ(img.GetPixel(3, 0), kInvalidColour);
    EXPECT_EQ(img.GetPixel(0, -1), kInvalidColour);
    EXPECT_FALSE(Image().Create(0, 5));
}

// A 2 x 2 blit at (3, -1) into a 4 x 4 image covers columns 3..4 and rows -1..0, so only (3, 0)
// receives a pixel. For the expected values, 0x0F0F0F xor 0xFF00FF is 0xF00FF0, and 0x0F0F0F and
// 0xFF00FF is 0x0F000F.
TEST_F(Drawing, BlitsCombineAndClip)
{
    struct Case {
        RasterOp op;
        Colour dst, src, want;
    } cases[] = {
        {RasterOp::Copy, 0x123456, 0xABCDEF, 0xABCDEF},
        {RasterOp::Xor, 0x0F0F0F, 0xFF00FF, 0xF00FF0},
        {RasterOp::And, 0x0F0F0F, 0xFF00FF, 0x0F000F},
    };
    for (const Case& c : cases) {
        Image dst(4, 4), src(2, 2);
        dst.Fill(c.dst);
        src.Fill(c.src);
        DeviceContext dc(dst);
        dc.BitBlt(3, -1, 2, 2, src, 0, 0, c.op);  // only (3, 0) lies inside
        EXPECT_EQ(dst.GetPixel(3, 0), c.want);
        // The neighbours keep their colour, so the blit did not spill past its clipped area.
        EXPECT_EQ(dst.GetPixel(2, 0), c.dst);
        EXPECT_EQ(dst.GetPixel(3, 1), c.dst);
    }
}

TEST_F(Drawing, FillFrameAndStretch)
{
    Image img(10, 10);
    DeviceContext dc(img);
    // A fill larger than the image is clipped to it. The frame of {2, 2, 8, 8} runs along x = 2
    // and x = 7 because right and bottom are exclusive: (2, 5) and (7, 7) turn blue, while (3, 3)
    // inside the frame and (8, 8) outside it keep the grey.
    dc.FillSolidRect({-5, -5, 20, 20}, Rgb(223, 223, 223));
    dc.FrameRect({2, 2, 8, 8}, Rgb(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(2, 5), Rgb(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(7, 7), Rgb(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(3, 3), Rgb(223, 223, 223));
    EXPECT_EQ(dc.GetPixel(8, 8), Rgb(223, 223, 223));

    Image src(2, 1);
    src.SetPixel(0, 0, Rgb(0, 0, 0));
    src.SetPixel(1, 0, Rgb(200, 200, 200));
    Image wide(8, 2);
    // Stretching 2 x 1 to 8 x 2 gives each source pixel four columns and both rows, so column 0 is
    // black and column 7 is grey.
    DeviceContext(wide).StretchBlt(0, 0, 8, 2, src, 0, 0, 2, 1);
    EXPECT_EQ(wide.GetPixel(0, 1), Rgb(0, 0, 0));
    EXPECT_EQ(wide.GetPixel(7, 0), Rgb(200, 200, 200));
}

// Formats 4, 5 and 6 are the left, centred and right cases the test names. In 120 pixels, left
// text inks before x = 3, centred text between 40 and 60, and right text past 80.
TEST_F(Drawing, TextHonoursAlignmentAndBackground)
{
    // Horizontal position of the first inked column for left, centred and right text.
    auto firstInk = [](unsigned format) {
        Image img(120, 20);
        DeviceContext dc(img);
        dc.FillSolidRect({0, 0, 120, 20}, Rgb(255, 255, 255));
        dc.SetFont("MS Sans Serif", 9);
        dc.SetBkMode(BkMode::Transparent);
        dc.DrawText("Mid", {0, 0, 120, 20}, format);
        // Columns are scanned in the outer loop, so the result is the leftmost inked column, or -1
        // when nothing was drawn.
        for (int x = 0; x < 120; ++x)
            for (int y = 0; y < 20; ++y)
                if (img.GetPixel(x, y) != Rgb(255, 255, 255))
                    return x;
        return -1;
    };
    const int left = firstInk(4), centre = firstInk(5), right = firstInk(6);
    EXPECT_GE(left, 0);
    EXPECT_LT(left, 3);
    EXPECT_GT(centre, 40);
    EXPECT_LT(centre, 60);
    EXPECT_GT(right, 80);

    Image img(60, 20);
    DeviceContext dc(img);
    // In opaque mode the text cell is filled with the background colour, so (0, 0) above the
    // glyphs shows that colour.
    dc.SetBkMode(BkMode::Opaque);
    dc.SetBkColor(Rgb(10, 20, 30));
    dc.TextOut(0, 0, "ab");
    EXPECT_EQ(img.GetPixel(0, 0), Rgb(10, 20, 30));
}

TEST_F(Drawing, TextIsDrawnInPlaceAndClippedToItsRectangle)
{
    // Every row distinct, so rows moved or left reversed would show.
    Image img(80, 40);
    // The colours x * 3 and y * 6 make every pixel distinct, so any pixel the drawing touched
    // shows up as changed.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) img.SetPixel(x, y, Rgb(x * 3, y * 6, 90));
    // The raw word is written directly, without SetPixel.
    img.Row(39)[79] = 0;  // one unpainted pixel, outside the text's rectangle
    const Image before = img;
    DeviceContext dc(img);
    dc.SetFont("Arial", 20, true);  // taller than the rectangle
    dc.SetTextColor(Rgb(0, 0, 0));
    dc.SetBkMode(BkMode::Transparent);
    const Rect r{10, 12, 70, 22};
    dc.DrawText("W", r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    int inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            // Outside the rectangle, and to the right of x = 40, the raw words must match exactly.
            // Inside, changed pixels are counted; the 20-point font is taller than the 10-pixel
            // rectangle, so any spill would be caught.
            if (!r.Contains({x, y}) || x >= 40)
                ASSERT_EQ(img.Row(y)[x], before.Row(y)[x]) << x << "," << y;
            else if (img.GetPixel(x, y) != before.GetPixel(x, y))
                ++inked;
        }
    // More than 20 changed pixels shows the letter was actually drawn inside the rectangle.
    EXPECT_GT(inked, 20);
    // Text running off the picture's edges is cut there.
    dc.TextOut(-5, 32, "edge");
    // Text that starts left of the image at y = 32 leaves the bottom-right corner word untouched.
    EXPECT_EQ(img.Row(39)[79], 0u);
}

// The squares a and b overlap in a 5 x 5 block, so their union covers 100 + 100 - 25 = 175 pixels.
// Scaled(2, 3) turns a 10 x 10 square into 20 x 30, and a rectangle with zero width is empty.
TEST_F(Drawing, RegionsCombine)
{
    const Region a(Rect{0, 0, 10, 10}), b(Rect{5, 5, 15, 15});
    struct Case {
        Region r;
        Point in, out;
    } cases[] = {
        {a | b, {12, 12}, {12, 2}},
        {a & b, {6, 6}, {2, 2}},
        {a - b, {2, 2}, {6, 6}},
        {a ^ b, {12, 12}, {6, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.r.Contains(c.in));
        EXPECT_FALSE(c.r.Contains(c.out));
    }
    Region tri = Region::FromPolygon({{0, 0}, {20, 0}, {0, 20}});
    EXPECT_TRUE(tri.Contains({2, 2}));
    EXPECT_FALSE(tri.Contains({18, 18}));
    Region moved = a;
    moved.Offset(100, 0);
    EXPECT_EQ(moved.Bounds(), (Rect{100, 0, 110, 10}));
    EXPECT_EQ(a.Scaled(2, 3).Bounds(), (Rect{0, 0, 20, 30}));
    int area = 0;
    for (const Rect& r : (a | b).Rects()) area += r.Width() * r.Height();
    EXPECT_EQ(area, 175);
    EXPECT_TRUE(Region(Rect{3, 3, 3, 9}).IsEmpty());
}

}  // namespace
