#include <gtest/gtest.h>

#include "AreaSelection.h"
#include "RegionOps.h"

namespace {

ui::Region Box(int l, int t, int r, int b) { return ui::Region(ui::Rect{l, t, r, b}); }

TEST(AreaSelection, ClicksByMode)
{
    const struct {
        const char* what;
        ui::Region start;
        ui::Region picked;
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
        {"replace selected deselects", Box(0, 0, 10, 10), Box(2, 2, 4, 4), SelectionMode::Replace,
            SelectionOutcome::Changed, 0},
        {"replace elsewhere", Box(0, 0, 10, 10), Box(20, 0, 25, 10), SelectionMode::Replace, SelectionOutcome::Changed,
            50},
    };
    for (const auto& c : cases) {
        ui::Region selection = c.start;
        EXPECT_EQ(CombineSelection(selection, c.picked, c.mode, {}), c.outcome) << c.what;
        EXPECT_EQ(RegionOps::Area(selection), c.area) << c.what;
    }
}

TEST(AreaSelection, AnotherPlacesAreaIsRefusedInEveryMode)
{
    const ui::Region other = Box(50, 50, 60, 60);
    for (SelectionMode mode : {SelectionMode::Replace, SelectionMode::Add, SelectionMode::Subtract}) {
        ui::Region selection = Box(0, 0, 10, 10);
        EXPECT_EQ(CombineSelection(selection, Box(55, 55, 70, 70), mode, {&other}), SelectionOutcome::Refused);
        EXPECT_EQ(RegionOps::Area(selection), 100);
    }
    EXPECT_EQ(SelectionModeFor(true, false), SelectionMode::Add);
    EXPECT_EQ(SelectionModeFor(false, true), SelectionMode::Subtract);
    EXPECT_EQ(SelectionModeFor(true, true), SelectionMode::Add);
    EXPECT_EQ(SelectionModeFor(false, false), SelectionMode::Replace);
}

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
