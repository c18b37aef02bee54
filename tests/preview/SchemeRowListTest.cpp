// The coloration-area popup's rules: its rows (ranking, colours, clicks) and
// the thumbnail's picker.
#include <gtest/gtest.h>

#include "AreaSelection.h"
#include "MonitorState.h"
#include "RegionOps.h"
#include "SchemeRowList.h"

namespace {

// Box wraps one rectangle with edges left, top, right, bottom; Box(0, 10, 50, 20) covers 50 x 10 =
// 500 pixels.
geo::Region Box(int l, int t, int r, int b) { return geo::Region(geo::Rect{l, t, r, b}); }

// Three areas of 100, 500 and 300 pixels in rows 0, 1 and 2.
void SetThreeAreas(SchemeRowList& rows)
{
    // Each row gets its own clicked colour, so ShownColour can tell the clicked colour from the
    // assigned one. The final false marks a fresh pick rather than an area restored from the
    // preview.
    rows.SetRow(0, Box(0, 0, 10, 10), {}, {}, geo::Rgb(1, 1, 1), false);
    rows.SetRow(1, Box(0, 10, 50, 20), {}, {}, geo::Rgb(2, 2, 2), false);
    rows.SetRow(2, Box(0, 20, 30, 30), {}, {}, geo::Rgb(3, 3, 3), false);
}

// Three grey levels in rising brightness, so that each order places them differently.
constexpr uint32_t kDark = 0x202020, kMid = 0x808080, kBright = 0xF0F0F0;

// Areas rank 500 (row 1), 300 (row 2), 100 (row 0). Order 1 gives the largest area the brightest
// colour and order 2 gives it the darkest. Order 0 expects the same result as order 1 for this
// three-colour scheme.
TEST(SchemeRowList, LargestAreaTakesTheFirstColourOfTheOrder)
{
    MonitorState monitor;
    const uint32_t scheme[] = {kDark, kBright, kMid};
    const struct {
        int order;
        uint32_t row0, row1, row2;  // areas 100, 500, 300
    } cases[] = {
        {1, kDark, kBright, kMid},  // brightest first: 500 bright, 300 mid
        {2, kBright, kDark, kMid},  // darkest first
        {0, kDark, kBright, kMid},  // three colours sort as one group
    };
    for (const auto& c : cases) {
        // A new list for each case, so areas and colours from an earlier case cannot carry over.
        SchemeRowList rows(monitor);
        rows.Load(scheme, 3);
        SetThreeAreas(rows);
        rows.Assign(c.order);
        EXPECT_EQ(rows.Ranking(), (std::vector<int>{1, 2, 0})) << c.order;
        EXPECT_EQ(rows.Row(0).display, c.row0) << c.order;
        EXPECT_EQ(rows.Row(1).display, c.row1) << c.order;
        EXPECT_EQ(rows.Row(2).display, c.row2) << c.order;
        // While auto-assign is off, ShownColour returns the colour passed to SetRow. After
        // SetAutoAssign(true, order) it returns the colour that the ranking assigned.
        EXPECT_EQ(rows.ShownColour(1), geo::Rgb(2, 2, 2)) << "auto-assign off: the clicked colour";
        rows.SetAutoAssign(true, c.order);
        EXPECT_EQ(rows.ShownColour(1), c.row1);
    }
}

TEST(SchemeRowList, RankingFollowsTheColourCount)
{
    MonitorState monitor;
    const uint32_t scheme[] = {kDark, kBright, kMid, kDark};
    SchemeRowList rows(monitor);
    rows.Load(scheme, 4);
    SetThreeAreas(rows);
    // Row 3's 100 x 100 box holds 10000 pixels, so it ranks ahead of the 500-pixel row 1.
    rows.SetRow(3, Box(100, 0, 200, 100), {}, {}, 0, false);
    EXPECT_EQ(rows.Ranking(), (std::vector<int>{3, 1, 2, 0}));
    // Loading two colours keeps only rows 0 and 1 enabled. The ranking then lists just those two,
    // 500 before 100.
    rows.Load(scheme, 2);  // rows 2 and 3 are disabled now
    EXPECT_EQ(rows.Ranking(), (std::vector<int>{1, 0}));
    EXPECT_FALSE(rows.Row(3).enabled);
    // Row 0's own area is left out, and disabled rows 2 and 3 are too, which leaves only row 1.
    EXPECT_EQ(rows.OtherAreas(0).size(), 1u) << "only enabled rows guard their areas";
    // A pick over a disabled row's area frees every disabled row.
    rows.SetRow(0, Box(150, 50, 160, 60), {}, {}, 0, false);
    // The pick at (150..160, 50..60) lies inside row 3's box. Row 2 loses its area as well even
    // though the pick does not touch it, while the enabled row 1 keeps its own.
    EXPECT_FALSE(rows.Row(3).HasArea());
    EXPECT_FALSE(rows.Row(2).HasArea());
    EXPECT_TRUE(rows.Row(1).HasArea());
    // Areas restored from the preview never free anything.
    rows.SetRow(2, Box(0, 0, 5, 5), {}, {}, 0, true);
    // Row 1's box overlaps row 2's new box, yet row 2 keeps its area because both were set with
    // the restored flag.
    rows.SetRow(1, Box(0, 0, 2, 2), {}, {}, 0, true);
    EXPECT_TRUE(rows.Row(2).HasArea());
    rows.ClearAll();
    EXPECT_TRUE(rows.Ranking().empty());
}

// A click on the current row deselects it. In the table, a click on a row past the three loaded
// ones, or at -1, also leaves no current row. RowAt uses 51-pixel cells on a 54-pixel pitch, so x
// 51 to 53 fall in the gap, 374 is the last pixel of cell 6, and y 51 is below the cells.
TEST(SchemeRowList, ClicksAndCells)
{
    MonitorState monitor;
    const uint32_t scheme[] = {kDark, kBright, kMid};
    SchemeRowList rows(monitor);
    rows.Load(scheme, 3);
    const struct {
        int start, clicked;
        bool selected;
        int current;
    } clicks[] = {
        {-1, 2, true, 2}, {0, 2, true, 2}, {2, 2, false, -1},  // the current row again
        {1, 5, false, -1},                                     // a disabled row
        {1, -1, false, -1},                                    // outside the cells
    };
    for (const auto& c : clicks) {
        rows.SetCurrent(c.start);
        EXPECT_EQ(rows.Click(c.clicked), c.selected) << c.start << " " << c.clicked;
        EXPECT_EQ(rows.Current(), c.current) << c.start << " " << c.clicked;
    }
    const struct {
        int x, y, row;
    } cells[] = {{0, 0, 0}, {50, 50, 0}, {51, 10, -1}, {53, 10, -1}, {54, 10, 1}, {374, 0, 6}, {375, 0, -1},
        {10, 51, -1}, {-1, 0, -1}};
    for (const auto& c : cells) EXPECT_EQ(SchemeRowList::RowAt(c.x, c.y, 51), c.row) << c.x << "," << c.y;
}

TEST(AreaPicker, ThumbnailAreasAndPicks)
{
    // 1000 x 100: left half dark, right half light with two dark squares.
    geo::Image picture(1000, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 1000; ++x) picture.SetPixel(x, y, x < 500 ? kDark : kBright);
    for (int y = 40; y < 60; ++y)
        for (int x = 600; x < 620; ++x) {
            picture.SetPixel(x, y, kDark);
            picture.SetPixel(x + 200, y, kDark);
        }
    // The thumbnail is 400 x 40 for a 1000 x 100 picture, so the left half (500 x 100) maps to 200
    // x 40.
    EXPECT_EQ(RegionOps::Area(ThumbnailRegion(Box(0, 0, 500, 100), 1000, 100, 400, 40)), 200 * 40);
    EXPECT_TRUE(ThumbnailRegion({}, 1000, 100, 400, 40).IsEmpty());

    AreaPicker picker;
    picker.SetPicture(&picture);
    EXPECT_EQ(picker.Thumb().p, 400);
    EXPECT_EQ(picker.Thumb().q, 40);
    // At 2.5 picture pixels per thumbnail pixel, (10, 10) lands in the dark left half. The
    // connected fill stops at the light half, which keeps the two dark squares out.
    AreaPicker::Pick pick = picker.Click(10, 10, {});
    EXPECT_EQ(pick.outcome, SelectionOutcome::Changed);
    EXPECT_EQ(pick.colour, kDark);
    EXPECT_EQ(RegionOps::Area(picker.Selection()), 500 * 100) << "connected: the squares stay out";
    EXPECT_EQ(RegionOps::Area(picker.ThumbSelection()), 200 * 40);
    // The outline is a one-pixel ring around the 200 x 40 thumbnail selection: 200 across the top
    // and the bottom, and 38 down each side between the corners.
    EXPECT_EQ(RegionOps::Area(picker.Outline()), 2 * 200 + 2 * 38);
    EXPECT_FALSE(picker.Click(10, 45, {}).onPicture) << "below the drawn picture";

    // In Add mode, a fill that is not connected takes every dark pixel, adding the two 20 x 20
    // squares of 400 each.
    picker.SetMode(SelectionMode::Add);
    picker.SetConnected(false);
    picker.Click(10, 10, {});
    EXPECT_EQ(RegionOps::Area(picker.Selection()), 500 * 100 + 2 * 400) << "add: every pixel of the colour";
    picker.SetMode(SelectionMode::Replace);
    // In Replace mode, clicking the colour that is already selected clears the selection, and the
    // next click selects it again.
    picker.Click(10, 10, {});
    EXPECT_TRUE(picker.Selection().IsEmpty()) << "a second click deselects";
    picker.Click(10, 10, {});
    EXPECT_EQ(RegionOps::Area(picker.Selection()), 500 * 100 + 2 * 400);
    picker.SetMode(SelectionMode::Subtract);
    picker.SetConnected(true);
    // (245, 20) scales to about (612, 50), inside the first dark square at x 600..620, y 40..60. A
    // connected subtract removes only that square.
    picker.Click(245, 20, {});
    EXPECT_EQ(RegionOps::Area(picker.Selection()), 500 * 100 + 400) << "one square taken away";

    // This box overlaps the dark half the click would select, so handing it in as a taken area
    // makes the pick Refused and leaves the selection empty.
    const geo::Region other = Box(0, 0, 10, 10);
    picker.Clear();
    EXPECT_EQ(picker.Click(10, 10, {&other}).outcome, SelectionOutcome::Refused);
    EXPECT_TRUE(picker.Selection().IsEmpty());
}

}  // namespace
