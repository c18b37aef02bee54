/*
 * Tests how a picked region combines with the current selection, as the pure functions
 * CombineSelection, SelectionModeFor, ToleranceStep, AreaText and ThumbnailToPicture and then
 * through an AreaPicker on a noisy picture. Table-driven cases carry a label that is streamed into
 * each expectation so a failure names its row. Every case in the combine table starts from its own
 * copy of the start region, because CombineSelection changes the selection in place and reports
 * only whether it changed, stayed or was refused.
 */
#include <gtest/gtest.h>

#include "AreaSelection.h"
#include "RegionOps.h"

namespace {

// Edges are left, top, right, bottom with the right and bottom excluded, so Box(0, 0, 10, 10) has
// area 100, as the tables expect.
geo::Region Box(int l, int t, int r, int b) { return geo::Region(geo::Rect{l, t, r, b}); }

// Worked areas: adding (5,0)-(15,10) to (0,0)-(10,10) unites to 15 x 10 = 150, while subtracting
// it leaves 5 x 10 = 50. Replace with exactly the current selection deselects to 0. Replace with a
// region around the selection takes the new region (200), and replace inside it shrinks to the
// inner 2 x 2 = 4.
TEST(AreaSelection, ClicksByMode)
{
    const struct {
        const char* what;
        geo::Region start;
        geo::Region picked;
        SelectionMode mode;
        SelectionOutcome outcome;
        int64_t area;
    } cases[] = {
        {"replace on nothing", {}, Box(0, 0, 10, 10), SelectionMode::Replace, SelectionOutcome::Changed, 100},
        {"subtract on nothing", {}, Box(0, 0, 10, 10), SelectionMode::Subtract, SelectionOutcome::Unchanged, 0},
        {"add apart", Box(0, 0, 10, 10), Box(20, 0, 30, 10), SelectionMode::Add, SelectionOutcome::Changed, 200},
        {"add overlapping unites", Box(0, 0, 10, 10), Box(5, 0, 15, 10), SelectionMode::Add, SelectionOutcome::Changed,
            150},
        {"add what is selected", Box(0, 0, 10, 10), Box(0, 0, 10, 10), SelectionMode::Add, SelectionOutcome::Unchanged,
            100},
        {"subtract part", Box(0, 0, 10, 10), Box(5, 0, 15, 10), SelectionMode::Subtract, SelectionOutcome::Changed, 50},
        {"subtract all", Box(0, 0, 10, 10), Box(0, 0, 10, 10), SelectionMode::Subtract, SelectionOutcome::Changed, 0},
        {"replace the selection itself deselects", Box(0, 0, 10, 10), Box(0, 0, 10, 10), SelectionMode::Replace,
            SelectionOutcome::Changed, 0},
        {"replace from inside regrows", Box(0, 0, 10, 10), Box(0, 0, 20, 10), SelectionMode::Replace,
            SelectionOutcome::Changed, 200},
        {"replace from inside shrinks", Box(0, 0, 10, 10), Box(2, 2, 4, 4), SelectionMode::Replace,
            SelectionOutcome::Changed, 4},
        {"replace elsewhere", Box(0, 0, 10, 10), Box(20, 0, 25, 10), SelectionMode::Replace, SelectionOutcome::Changed,
            50},
    };
    for (const auto& c : cases) {
        geo::Region selection = c.start;
        // The empty last argument means no other place's area can refuse the pick.
        EXPECT_EQ(CombineSelection(selection, c.picked, c.mode, {}), c.outcome) << c.what;
        EXPECT_EQ(RegionOps::Area(selection), c.area) << c.what;
    }
}

// The pick (55,55)-(70,70) overlaps the other area (50,50)-(60,60), so each mode is refused and
// the selection keeps its 100.
TEST(AreaSelection, AnotherPlacesAreaIsRefusedInEveryMode)
{
    const geo::Region other = Box(50, 50, 60, 60);
    for (SelectionMode mode : {SelectionMode::Replace, SelectionMode::Add, SelectionMode::Subtract}) {
        geo::Region selection = Box(0, 0, 10, 10);
        EXPECT_EQ(CombineSelection(selection, Box(55, 55, 70, 70), mode, {&other}), SelectionOutcome::Refused);
        EXPECT_EQ(RegionOps::Area(selection), 100);
    }
    // The first key selects Add and the second Subtract; with both held, Add wins.
    EXPECT_EQ(SelectionModeFor(true, false), SelectionMode::Add);
    EXPECT_EQ(SelectionModeFor(false, true), SelectionMode::Subtract);
    EXPECT_EQ(SelectionModeFor(true, true), SelectionMode::Add);
    EXPECT_EQ(SelectionModeFor(false, false), SelectionMode::Replace);
    // The chosen mode applies to a plain click; the keys still win.
    EXPECT_EQ(SelectionModeFor(false, false, SelectionMode::Subtract), SelectionMode::Subtract);
    EXPECT_EQ(SelectionModeFor(false, false, SelectionMode::Add), SelectionMode::Add);
    EXPECT_EQ(SelectionModeFor(true, false, SelectionMode::Subtract), SelectionMode::Add);
    EXPECT_EQ(SelectionModeFor(false, true, SelectionMode::Add), SelectionMode::Subtract);
}

// The steps move by 4 within 0..255, snapping an off-step value to the next multiple of 4: 10 goes
// down to 8 and up to 12, and 3 goes down to 0. 252 up clamps to 255, and 255 down lands on 252.
// In the texts, 5 of 1000 shows one decimal (0.5 %), a tiny nonzero area shows 0.1 %, and 999 of
// 1000 rounds to 100 %.
TEST(AreaSelection, ToleranceStepsAndAreaText)
{
    const struct {
        int from, direction, to;
    } steps[] = {{0, 1, 4}, {4, 1, 8}, {8, 1, 12}, {12, -1, 8}, {0, -1, 0}, {10, -1, 8}, {10, 1, 12}, {128, 1, 132},
        {252, 1, 255}, {255, 1, 255}, {255, -1, 252}, {3, -1, 0}};
    for (const auto& s : steps) EXPECT_EQ(ToleranceStep(s.from, s.direction), s.to) << s.from << " " << s.direction;
    const struct {
        int64_t area, picture;
        const char* text;
    } texts[] = {{0, 100, "Area: nothing picked yet"}, {38, 100, "Area: 38 % of the picture"},
        {100, 100, "Area: 100 % of the picture"}, {5, 1000, "Area: 0.5 % of the picture"},
        {1, 1000000, "Area: 0.1 % of the picture"}, {999, 1000, "Area: 100 % of the picture"}};
    for (const auto& t : texts) EXPECT_EQ(AreaText(t.area, t.picture), t.text);
}

// A photo's sky is never one colour: a pick with no tolerance takes a speck,
// one with the command line's tolerance 12 the whole sky and nothing of the
// ground, connected or not.
TEST(AreaSelection, ToleranceTakesANoisySkyWhole)
{
    geo::Image photo(60, 40);
    uint32_t noise = 12345;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            // A fixed-seed linear congruential step makes the same noise on every run, so the test
            // is repeatable.
            noise = noise * 1103515245u + 12345u;
            const int d = int((noise >> 16) % 9) - 4;  // -4..4 on every channel
            photo.SetPixel(x, y, y < 25 ? geo::Rgb(74 + d, 144 + d, 217 + d) : geo::Rgb(60 + d, 110 + d, 40 + d));
        }
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "every pixel of the colour");
        AreaPicker picker;
        picker.SetPicture(&photo);
        picker.SetConnected(connected);
        // The first click has tolerance 0, so it takes only pixels matching the clicked one
        // exactly, far under a quarter of the 1500 sky pixels.
        ASSERT_TRUE(picker.Click(30, 10, {}).onPicture);
        EXPECT_LT(RegionOps::Area(picker.Selection()), 60 * 25 / 4) << "without tolerance only a speck";
        picker.Clear();
        // Sky pixels differ from each other by at most 8 per channel, within 12, while sky and
        // ground differ by at least 26 on green. The whole 60 x 25 band is taken, bounded by
        // (0,0)-(60,25).
        picker.SetTolerance(12);
        picker.Click(30, 10, {});
        EXPECT_EQ(RegionOps::Area(picker.Selection()), 60 * 25);
        EXPECT_EQ(picker.Selection().Bounds(), (geo::Rect{0, 0, 60, 25}));
        // Remove takes the ground's pick away again without touching the sky.
        picker.SetMode(SelectionMode::Add);
        // In Add mode, the ground pick adds the other 60 x 15 = 900 pixels, so the whole 60 x 40
        // picture is selected.
        picker.Click(30, 35, {});
        EXPECT_EQ(RegionOps::Area(picker.Selection()), 60 * 40);
        picker.SetMode(SelectionMode::Subtract);
        // A Subtract click anywhere on the ground removes all of it, leaving the sky's 1500.
        picker.Click(5, 30, {});
        EXPECT_EQ(RegionOps::Area(picker.Selection()), 60 * 25);
    }
}

// The scale is 1000 / 400 = 2.5. Point (399, 39) maps to 997.5 and 97.5, which the expectations
// show truncated to 997 and 97. A y of 40 equals the drawn height, so it lies below the drawing
// and the call returns false.
TEST(AreaSelection, ThumbnailPoints)
{
    int px = 0, py = 0;
    // A 1000 x 100 picture drawn at 400 x 40.
    ASSERT_TRUE(ThumbnailToPicture(399, 39, 1000, 100, 400, 40, px, py));
    EXPECT_EQ(px, 997);
    EXPECT_EQ(py, 97);
    EXPECT_FALSE(ThumbnailToPicture(100, 40, 1000, 100, 400, 40, px, py)) << "below the drawn picture";
}

}  // namespace
