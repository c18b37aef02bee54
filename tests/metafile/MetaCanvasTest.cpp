// The window layer's metafile canvases: the covered pixels of one shape,
// clipping, and text drawn through the fallback faces.
#include <gtest/gtest.h>

#include "MetaWriter.h"
#include "ui/MetaCanvas.h"
#include "TestToolkit.h"

namespace {

// This builds one closed figure through the four corners, starting at the top left.
meta::CanvasPath Box(double l, double t, double r, double b) { return {{{{l, t}, {r, t}, {r, b}, {l, b}}, true}}; }

// The rectangles of the region are summed, so a 20 x 10 box gives 200.
int Area(const ui::Region& region)
{
    int area = 0;
    for (const ui::Rect& r : region.Rects()) area += r.Width() * r.Height();
    return area;
}

}  // namespace

TEST(MetaCanvas, RegionCanvasCoversExactlyTheShapeWithinTheClip)
{
    ui::RegionMetaCanvas canvas(100, 50);
    canvas.Fill(Box(10, 10, 30, 20), {}, false);
    ui::Region region = canvas.Take();
    EXPECT_EQ(region.Bounds(), (ui::Rect{10, 10, 30, 20}));
    EXPECT_EQ(Area(region), 200);
    // Take empties the canvas, so a second Take right after gets nothing.
    EXPECT_TRUE(canvas.Take().IsEmpty());

    canvas.SetClip({{Box(0, 0, 15, 50), false}});
    canvas.Fill(Box(10, 10, 30, 20), {}, false);
    // The clip ends at x 15, so the fill's right edge moves from 30 to 15 while its top and bottom
    // stay.
    EXPECT_EQ(canvas.Take().Bounds(), (ui::Rect{10, 10, 15, 20}));
    canvas.SetClip({});

    meta::CanvasPen pen;
    pen.width = 4;
    pen.cap = 2;
    canvas.Stroke({{{{20, 30}, {80, 30}}, false}}, pen);
    // A pen 4 wide spreads 2 on each side of y 30, giving 28 to 32. With this cap the bounds stay
    // at x 20 and 80.
    EXPECT_EQ(canvas.Take().Bounds(), (ui::Rect{20, 28, 80, 32}));
}

TEST(MetaCanvas, TextInArialAndTimesIsDrawn)
{
    for (const char* face : {"Arial", "Times New Roman"}) {
        SCOPED_TRACE(face);
        meta::EmfWriter w(200, 60);
        const int font = w.CreateFont(face, 32);
        w.Select(font);
        w.SetBkMode(true);
        w.ExtTextOutW(10, 10, u"Hamburg");
        ui::Image image(200, 60);
        image.Fill(ui::Rgb(255, 255, 255));
        ASSERT_TRUE(ui::DrawMetafile(w.Finish(), image, {0, 0, 200, 60}));
        int dark = 0, right = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                if (ui::RedOf(image.GetPixel(x, y)) < 100) {
                    ++dark;
                    right = std::max(right, x);
                }
        EXPECT_GT(dark, 300);
        // The same drawing is checked in both faces, so each face must reach a fallback that draws
        // text.
        EXPECT_GT(right, 100);  // seven letters at 32 pixels reach well past the middle
        EXPECT_LT(right, 190);
    }
}

TEST(MetaCanvas, TextAdvancesFromTheFileSpaceTheLetters)
{
    // Each letter 25 pixels on from the last: the run reaches further than the font's own spacing.
    meta::EmfWriter w(220, 60);
    const int font = w.CreateFont("Arial", 32);
    w.Select(font);
    w.SetBkMode(true);
    const std::u16string text = u"Hamburg";
    meta::Bytes p;
    // These are 17 values of 4 bytes, 68 bytes in all. The seven letters add 14 bytes to reach 82,
    // and the resize pads with zeros to 84, where the advances start.
    for (int v : {10, 10, 200, 50, 1, 0, 0, 10, 10, int(text.size()), 76, 0, 0, 0, -1, -1, 76 + 16})
        meta::Append32(p, uint32_t(v));
    for (char16_t c : text) meta::Append16(p, c);
    p.resize(76 + 16 - 8, 0);
    for (size_t i = 0; i < text.size(); ++i) meta::Append32(p, 25);
    w.Raw(84, p);
    ui::Image image(220, 60);
    image.Fill(ui::Rgb(255, 255, 255));
    ASSERT_TRUE(ui::DrawMetafile(w.Finish(), image, {0, 0, 220, 60}));
    int right = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 220; ++x)
            if (ui::RedOf(image.GetPixel(x, y)) < 100)
                right = std::max(right, x);
    // Seven letters 25 pixels apart from x 10 put the last one at 160, so ink past 165 shows the
    // advances were used.
    EXPECT_GT(right, 165);
}
