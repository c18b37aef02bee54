/*
 * Unit tests for the preview's pure helpers. They cover region flooding and set operations,
 * luminance ordering and rotation of scheme colours over places, and status, zoom, thumbnail,
 * print and scroll-bar geometry. They also cover the fill undo history and the places file from
 * text to seeds to regions. Each test builds small images or values and checks them against worked
 * numbers. The thumbnail test changes a global height limit and restores it to a very large value,
 * so later thumbnail sizes depend on that reset.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include <string>
#include <vector>

#include "MonitorState.h"
#include "PlacesFile.h"
#include "PreviewRules.h"
#include "RegionOps.h"
#include "SchemePlaces.h"

namespace {

// Builds a w by h picture of one colour, used wherever a flat picture is enough.
geo::Image Uniform(int w, int h, uint32_t colour)
{
    geo::Image image(w, h);
    image.Fill(colour);
    return image;
}

TEST(RegionOps, FloodAreas)
{
    const geo::Image flat = Uniform(100, 100, 0x336699);
    const geo::Region all = RegionOps::Flood(flat, 10, 20);
    EXPECT_EQ(RegionOps::Area(all), 10000);
    // With true only the edge is taken: 4 * 100 - 4 = 396 border pixels, the same count Outline
    // gives for the full square.
    EXPECT_EQ(RegionOps::Area(RegionOps::ColourRegion(flat, 0x336699, true)), 396);
    EXPECT_EQ(RegionOps::Area(RegionOps::Outline(all, 100, 100)), 396);

    // A one-pixel diagonal: neighbours on the diagonal do not connect.
    geo::Image diagonal = Uniform(8, 8, 0);
    for (int i = 0; i < 8; ++i) diagonal.SetPixel(i, i, 0xFFFFFF);
    // Flooding joins only pixels that share an edge, so from (3,3) the flood takes the seed alone.
    EXPECT_EQ(RegionOps::Area(RegionOps::Flood(diagonal, 3, 3)), 1);
    EXPECT_TRUE(RegionOps::Flood(diagonal, 3, 3).Contains({3, 3}));
    // An isolated pixel in a tiny picture is still its own area.
    geo::Image one = Uniform(1, 1, 0x123456);
    EXPECT_EQ(RegionOps::Area(RegionOps::Flood(one, 0, 0)), 1);
    // (1,0) lies outside a 1 x 1 picture, so the flood is empty rather than failing.
    EXPECT_TRUE(RegionOps::Flood(one, 1, 0).IsEmpty());
    // Unlike the flood, ColourRegion with false takes every pixel of the colour, connected or not.
    EXPECT_EQ(RegionOps::Area(RegionOps::ColourRegion(diagonal, 0xFFFFFF, false)), 8);
}

TEST(RegionOps, FloodTolerance)
{
    geo::Image ramp(10, 1);
    // Red rises by 2 per pixel (100, 102, ... 118). Tolerance 2 takes two pixels and 4 takes
    // three, so each pixel is compared with the seed's colour, not its neighbour's; a chained
    // comparison would take all ten at tolerance 2.
    for (int x = 0; x < 10; ++x) ramp.SetPixel(x, 0, geo::Rgb(100 + 2 * x, 50, 50));
    const struct {
        int tolerance;
        int64_t area;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {4, 3}, {255, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(RegionOps::Area(RegionOps::Flood(ramp, 0, 0, c.tolerance)), c.area) << c.tolerance;
}

TEST(RegionOps, CombineDoesNotAlias)
{
    geo::Region a(geo::Rect{0, 0, 10, 10});
    // Uniting a region with itself must leave it unchanged, so the operation has to cope with
    // source and target being the same object.
    RegionOps::Unite(a, a);
    EXPECT_EQ(RegionOps::Area(a), 100);
    // 100 + 100 minus the 50-pixel overlap gives 150; cutting x 0 to 5 leaves x 5 to 15, area 100.
    RegionOps::Unite(a, geo::Region(geo::Rect{5, 0, 15, 10}));
    EXPECT_EQ(RegionOps::Area(a), 150);
    RegionOps::Subtract(a, geo::Region(geo::Rect{0, 0, 5, 10}));
    EXPECT_EQ(RegionOps::Area(a), 100);
    EXPECT_TRUE(RegionOps::Overlaps(a, geo::Region(geo::Rect{14, 9, 20, 20})));
    // Rectangles are half-open: x 15 is just past the region's right edge, so there is no overlap.
    EXPECT_FALSE(RegionOps::Overlaps(a, geo::Region(geo::Rect{15, 0, 20, 20})));
}

TEST(SchemePlaces, LuminanceOfDefaultMonitor)
{
    const MonitorState monitor;
    const struct {
        uint32_t colour;
        double y;
    } cases[] = {{0x0000FF, 23.93}, {0x00FF00, 66.07}, {0xFF0000, 10.0}, {0x00FFFF, 90.0}, {0x808080, 18.34}};
    for (const auto& c : cases) EXPECT_NEAR(monitor.Luminance(c.colour), c.y, 0.005) << std::hex << c.colour;
}

TEST(SchemePlaces, OrderAndRotation)
{
    const MonitorState monitor;
    // Darkest to brightest: blue, red, grey-ish, green, yellow.
    const uint32_t colours[] = {0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF, 0x808080};
    // Luminances by index are 10.0, 23.93, 66.07, 90.0. Order 1 lists brightest first and order 2
    // darkest first.
    EXPECT_EQ(LuminanceOrder(colours, 4, 1, monitor), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(LuminanceOrder(colours, 4, 2, monitor), (std::vector<int>{0, 1, 2, 3}));
    // With order 0 and five colours the grey at index 4 (18.34) comes last, after the first four
    // in brightness order.
    EXPECT_EQ(LuminanceOrder(colours, 5, 0, monitor), (std::vector<int>{3, 2, 1, 0, 4}));

    const struct {
        int count, order;
        std::string after;
    } rotations[] = {{3, 1, "cab"}, {5, 0, "dabce"}, {6, 0, "dabcfe"}, {4, 0, "dabc"}, {7, 1, "gabcdef"}};
    for (const auto& r : rotations) {
        // Letters are stored as uint32_t so the rotated values can be read back as a string.
        uint32_t v[7] = {'a', 'b', 'c', 'd', 'e', 'f', 'g'};
        RotateOnce(v, r.count, r.order);
        EXPECT_EQ(std::string(v, v + r.count), r.after) << r.count;
    }
    // The rotation count wraps when every group is back where it started.
    EXPECT_EQ(RotationPeriod(5, 0), 4);
    // With seven colours at order 0 the groups are four and three, and both are back together
    // after lcm(4, 3) = 12 steps.
    EXPECT_EQ(RotationPeriod(7, 0), 12);
    EXPECT_EQ(RotationPeriod(3, 1), 3);
}

TEST(SchemePlaces, RotateWrapsToTheStart)
{
    const MonitorState monitor;
    SchemePlaces places(monitor);
    const uint32_t scheme[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x808080, 0x404040, 0xC0C0C0};
    places.SetSchemeColors(scheme, 7);
    const auto start = places.Colours();
    // Eleven steps leave the colours moved; the twelfth, matching RotationPeriod(7, 0), returns
    // them and resets the count to 0.
    for (int i = 0; i < 11; ++i) places.Rotate();
    EXPECT_NE(places.Colours(), start);
    places.Rotate();
    EXPECT_EQ(places.RotationCount(), 0);
    EXPECT_EQ(places.Colours(), start);
}

TEST(SchemePlaces, RankingSkipsDisabledRowsAndEmptyAreas)
{
    const std::array<int64_t, kPlaceCount> areas{100, 500, 300, 0, 900, 0, 0};
    // Only the first three rows are ranked, largest first. With five rows, row 3's zero area is
    // left out.
    EXPECT_EQ(RankByArea(areas, 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(RankByArea(areas, 5), (std::vector<int>{4, 1, 2, 0}));
}

TEST(SchemePlaces, ComposePaintsPlacesAndRefreshRestores)
{
    const MonitorState monitor;
    SchemePlaces places(monitor);
    geo::Image picture = Uniform(4, 2, 0x010101);
    // Place 0 is the 2 x 2 block on the left and place 1 is the 2 x 1 strip at the top right. The
    // brighter green goes to place 0 and red to place 1, and pixel (3,1) is in neither.
    places.Apply({geo::Region(geo::Rect{0, 0, 2, 2}), geo::Region(geo::Rect{2, 0, 4, 1})}, {});
    const uint32_t scheme[] = {0x0000FF, 0x00FF00};  // red, then the brighter green
    places.SetSchemeColors(scheme, 2);
    geo::Image out;
    places.Compose(picture, out);
    EXPECT_EQ(out.GetPixel(0, 1), 0x00FF00u);
    EXPECT_EQ(out.GetPixel(3, 0), 0x0000FFu);
    EXPECT_EQ(out.GetPixel(3, 1), 0x010101u);
    // Pixel (0,0) is cut from place 0's applied area before rotating and refreshing. The check
    // below pins the colour it shows afterwards.
    RegionOps::Subtract(places.At(0).applied, geo::Region(geo::Rect{0, 0, 1, 1}));
    places.Rotate();
    places.Refresh();
    places.Compose(picture, out);
    EXPECT_EQ(out.GetPixel(0, 0), 0x00FF00u);
}

TEST(PreviewRules, StatusTexts)
{
    // Three or four bytes per pixel give 24b or 32b; with the palette flag, 8 bits show as 256
    // colours.
    EXPECT_EQ(PixelText(640, 480, 3, false), "640x480x24b");
    EXPECT_EQ(PixelText(640, 480, 4, false), "640x480x32b");
    EXPECT_EQ(PixelText(320, 200, 8, true), "320x200x256");
    EXPECT_EQ(SizeText(900 * 1024), "900.0 KB");
    EXPECT_EQ(SizeText(-1), "");
    // Zoom is counted in tenths, so 3 is 30% and 10 is 100%.
    EXPECT_EQ(ZoomText(3), "30%");
    EXPECT_EQ(PictureExtension("/a.b/PIC.BMP"), "bmp");
    EXPECT_EQ(PictureExtension("/a.b/pic"), "");
}

TEST(PreviewRules, ZoomStepsAndFit)
{
    int z = 10;
    // Zooming in stops at 30 (300%) and zooming out stops at 1 (10%).
    for (int i = 0; i < 25; ++i) z = ZoomIn(z);
    EXPECT_EQ(z, 30);
    for (int i = 0; i < 40; ++i) z = ZoomOut(z);
    EXPECT_EQ(z, 1);
    EXPECT_EQ(FitZoom(400, 300, 500, 400), 10);
    EXPECT_EQ(FitZoom(1000, 500, 500, 400), 4);
    EXPECT_EQ(FitZoom(10000, 100, 500, 400), 1);  // 20 times wider: stays wider at 10%
    EXPECT_EQ(ScrollAfterZoom(0, 100, 10, 20, 1000), 100);
    // The scroll scales with the zoom ratio: 50 at zoom 10 becomes 25 at zoom 5.
    EXPECT_EQ(ScrollAfterZoom(50, 0, 10, 5, 1000), 25);
}

TEST(PreviewRules, ThumbnailAndPrintGeometry)
{
    const struct {
        int w, h;
        float W, H;
        int p, q;
    } cases[] = {{1000, 100, 400, 200, 400, 40}, {300, 2000, 300, 2000, 300, 2000}, {800, 600, 400, 300, 400, 300},
        {400, 4000, 400, 800, 80, 800}};
    for (const auto& c : cases) {
        const ThumbSize t = ThumbnailSize(c.w, c.h);
        EXPECT_FLOAT_EQ(t.W, c.W) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t.H, c.H) << c.w << "x" << c.h;
        EXPECT_EQ(t.p, c.p) << c.w << "x" << c.h;
        EXPECT_EQ(t.q, c.q) << c.w << "x" << c.h;
    }
    // On a low screen the popup limits the view's height; the picture keeps
    // its proportions within it.
    SetThumbnailHeightLimit(300);
    for (const auto& c : {cases[1], cases[3]}) {
        const ThumbSize t = ThumbnailSize(c.w, c.h);
        EXPECT_FLOAT_EQ(t.H, 300) << c.w << "x" << c.h;
        EXPECT_EQ(t.q, 300) << c.w << "x" << c.h;
        EXPECT_NEAR(double(t.p) / t.q, double(c.w) / c.h, 0.02) << c.w << "x" << c.h;
    }
    EXPECT_EQ(ThumbnailSize(800, 600).q, 300) << "a picture that fits is as before";
    // Restores a practically unlimited height so later thumbnail sizes are not capped.
    SetThumbnailHeightLimit(1 << 30);
    EXPECT_EQ(ThumbnailSize(300, 2000).q, 2000);
    // The box starts one inch in, and an 800 x 600 picture prints 4 by 3 inches at any resolution.
    for (int dpi : {72, 150, 300, 600}) {
        const PrintBox box = PrintPlacement(dpi, dpi, 800, 600);
        EXPECT_EQ(box.left, dpi);
        EXPECT_EQ(box.width, 4 * dpi);
        EXPECT_EQ(box.height, 3 * dpi);
    }
}

TEST(FillHistory, UndoRedoAndLimit)
{
    FillHistory h;
    EXPECT_FALSE(h.CanUndo());
    // The history keeps 20 entries, so the first push (colour 0) is dropped and undo runs from 20
    // down to 1.
    for (int i = 0; i < 21; ++i) h.Push({geo::Region(), uint32_t(i), uint32_t(i + 100)});
    EXPECT_EQ(h.Size(), 20);
    int undone = 0;
    while (const FillEntry* e = h.Undo()) {
        EXPECT_EQ(e->oldColour, uint32_t(20 - undone));
        ++undone;
    }
    EXPECT_EQ(undone, 20);
    ASSERT_TRUE(h.Redo());
    // After everything is undone, the first redo gives entry 1 and the second gives entry 2, with
    // new colour 102.
    EXPECT_EQ(h.Redo()->newColour, 102u);
    // A new fill after undoing drops the undone ones.
    h.Push({geo::Region(), 7, 8});
    EXPECT_FALSE(h.CanRedo());
    // The new push drops the redo tail, leaving entries 1 and 2 plus the new one.
    EXPECT_EQ(h.Size(), 3);
    EXPECT_EQ(h.Undo()->newColour, 8u);
}

TEST(PlacesFile, ParseAndErrors)
{
    std::vector<PlaceSeeds> places;
    ASSERT_TRUE(ParsePlaces(R"({"places": [{"seeds": [[1, 2], [3, 4]], "tolerance": 5}, {"seeds": []}]})", places));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].seeds[1], (geo::Point{3, 4}));
    EXPECT_EQ(places[0].tolerance, 5);
    std::vector<PlaceSeeds> again;
    // Formatting and reparsing must give back the same seeds.
    ASSERT_TRUE(ParsePlaces(FormatPlaces(places), again));
    EXPECT_EQ(again[0].seeds, places[0].seeds);
    const struct {
        const char* text;
        const char* error;
    } bad[] = {{R"({"places": [{"seeds": [[1]]}]})", "expected ','"},
        {R"({"places": [{"tolerance": 300}]})", "out of range"}, {R"({"place": []})", "expected \"places\""},
        {R"({"places": [{"colour": 1}]})", "unknown key"}};
    for (const auto& b : bad) {
        const FileResult r = ParsePlaces(b.text, places);
        EXPECT_FALSE(r) << b.text;
        EXPECT_NE(r.error.find(b.error), std::string::npos) << r.error;
    }
    geo::Image picture = Uniform(4, 4, 0);
    std::vector<geo::Region> areas;
    // Seed (9,0) lies outside the 4 x 4 picture, so areas cannot be made.
    EXPECT_FALSE(AreasOfPlaces(picture, {{{{9, 0}}, 0, {}, {}}}, areas));
}

TEST(PlacesFile, AnAreaIsEveryPixelOfItsRectanglesInWhateverOrder)
{
    // A file edited by hand may list overlapping rectangles or the lower first.
    std::vector<PlaceSeeds> places;
    ASSERT_TRUE(ParsePlaces(R"({"places": [{"area": [[0, 0, 10, 10], [5, 5, 15, 15]]}, )"
                            R"({"area": [[0, 12, 4, 16], [0, 2, 4, 6]]}]})",
        places));
    std::vector<geo::Region> areas;
    ASSERT_TRUE(AreasOfPlaces(Uniform(16, 16, 0), places, areas));
    EXPECT_EQ(areas[0], geo::Region(geo::Rect{0, 0, 10, 10}) | geo::Region(geo::Rect{5, 5, 15, 15}));
    // (12,7) lies only in the second rectangle, so the area is a true union and not just the first
    // rectangle.
    EXPECT_TRUE((areas[0] - geo::Region(geo::Rect{0, 0, 10, 10})).Contains({12, 7}));
    EXPECT_TRUE(areas[1].Contains({1, 3}));
    EXPECT_TRUE(areas[1].Contains({1, 13}));
}

TEST(PlacesFile, AByteOrderMarkIsNotPartOfTheText)
{
    // The process id in the name keeps concurrent runs from sharing the file.
    const std::string path = testing::TempDir() + "/bom-" + std::to_string(::getpid()) + ".places.json";
    // Writes the UTF-8 byte order mark before the JSON text.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF"
                                          << R"({"places": [{"seeds": [[1, 2]]}]})";
    std::vector<PlaceSeeds> places;
    const FileResult r = ReadPlacesFile(path, places);
    EXPECT_TRUE(r) << r.error;
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].seeds[0], (geo::Point{1, 2}));
    std::remove(path.c_str());
}

}  // namespace

namespace {

TEST(PreviewRules, HitsAndViewPlacement)
{
    // In a view 300 high, row 10 is the toolbar, where x picks the pan, fill or rotate button; row
    // 290 falls below the view and hits nothing.
    EXPECT_EQ(PreviewHitAt(10, 10, 300), PreviewHit::Pan);
    EXPECT_EQ(PreviewHitAt(90, 10, 300), PreviewHit::Fill);
    EXPECT_EQ(PreviewHitAt(400, 10, 300), PreviewHit::Rotate);
    EXPECT_EQ(PreviewHitAt(100, 100, 300), PreviewHit::View);
    EXPECT_EQ(PreviewHitAt(100, 290, 300), PreviewHit::None);

    // A small picture is centred; a large one at zoom 3 draws only what shows.
    const ViewPlacement small = PlaceView(400, 300, 100, 50, 10, 0, 0);
    EXPECT_EQ(small.offsetX, 150);
    EXPECT_EQ(small.offsetY, 125);
    EXPECT_EQ(small.srcWidth, 100);
    // At zoom 30 the picture is 12000 x 9000, so scroll 100000 is clamped to 9000-300. Source left
    // is 6000/3 = 2000, and about 400/3 source pixels fill the view.
    const ViewPlacement big = PlaceView(400, 300, 4000, 3000, 30, 6000, 100000);
    EXPECT_EQ(big.scrollY, 9000 - 300);
    EXPECT_EQ(big.destWidth, 400);
    EXPECT_EQ(big.srcLeft, 2000);
    EXPECT_LE(big.srcWidth, 134);
    int px = 0, py = 0;
    // View point (30,0) maps to 2000 + 30/3 = 2010 and 8700/3 = 2900.
    ASSERT_TRUE(big.PicturePoint(30, 0, 30, px, py));
    EXPECT_EQ(px, 2010);
    EXPECT_EQ(py, 2900);
    // (10,10) lies in the margin around the centred small picture.
    EXPECT_FALSE(small.PicturePoint(10, 10, 10, px, py));
}

}  // namespace

TEST(PreviewRules, ScrollBars)
{
    // 420 x 300 at 300% in a 460 x 340 view: 1260 x 900, both bars.
    const ViewPlacement v = PlaceView(460, 340, 420, 300, 30, 400, 280);
    const ScrollBar h = PlaceScrollBar(v, 460, 340, false), w = PlaceScrollBar(v, 460, 340, true);
    ASSERT_TRUE(h.shown);
    ASSERT_TRUE(w.shown);
    EXPECT_EQ(h.track.right, 460 - kScrollBarSize) << "the corner is left free";
    EXPECT_EQ(h.thumb.Width(), 448 * 460 / 1260);
    EXPECT_EQ(h.thumb.left, (448 - 163) * 400 / 800);
    EXPECT_EQ(w.thumb.top, (328 - 123) * 280 / 560);
    const struct {
        int start, delta, scroll;
    } drags[] = {{400, 0, 400}, {400, 10, 400 + 10 * 800 / 285}, {400, -1000, 0}, {400, 1000, 800}};
    for (const auto& d : drags) EXPECT_EQ(ScrollForThumbDrag(h, v, 460, 340, d.start, d.delta), d.scroll) << d.delta;
    // Only wider than the view: one bar, the whole edge long.
    const ViewPlacement wide = PlaceView(460, 340, 420, 300, 11, 0, 0);  // 462 x 330
    EXPECT_TRUE(PlaceScrollBar(wide, 460, 340, false).shown);
    EXPECT_EQ(PlaceScrollBar(wide, 460, 340, false).track.right, 460);
    EXPECT_FALSE(PlaceScrollBar(wide, 460, 340, true).shown);
    // At 100% the 420 x 300 picture fits, so no bar is shown.
    EXPECT_FALSE(PlaceScrollBar(PlaceView(460, 340, 420, 300, 10, 0, 0), 460, 340, false).shown);
}
