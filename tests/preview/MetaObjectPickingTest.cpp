// The drawing thumbnail's selection rules: which objects a click puts into
// or takes out of the current row's list, in single-object and whole-colour
// mode, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "DrawingPicture.h"
#include "MetaObjectPicking.h"
#include "MetaWriter.h"
#include "ui/MetaCanvas.h"
#include "TestToolkit.h"

namespace fs = std::filesystem;

namespace {

using Outcome = MetaObjectPicker::Outcome;

// Objects 0, 1 and 3 share a blue brush; object 2 is red; nothing at (100, 80).
class MetaObjectPickingTest : public ::testing::Test {
protected:
    // Objects are numbered in drawing order: 0 blue at x 10..50, 1 blue at 60..100, 2 red at
    // 110..150, 3 blue at 160..190, all at y 10..50 in a 200 x 100 drawing.
    void SetUp() override
    {
        // The process id in the file name keeps test processes running side by side from writing
        // the same file.
        const fs::path path = fs::temp_directory_path() / ("tna-metapick-" + std::to_string(::getpid()) + ".wmf");
        meta::WmfWriter w(200, 100);
        const int blue = w.CreateBrush(meta::Rgb(0, 0, 255));
        const int red = w.CreateBrush(meta::Rgb(255, 0, 0));
        // With a null pen the rectangles have no outline colour, so each object's colour is its
        // brush.
        const int pen = w.CreateNullPen();
        w.Select(pen);
        w.Select(blue);
        w.Rectangle(10, 10, 50, 50);
        w.Rectangle(60, 10, 100, 50);
        w.Select(red);
        w.Rectangle(110, 10, 150, 50);
        // Reselecting blue makes object 3 share the brush with 0 and 1, which is what whole-colour
        // mode groups.
        w.Select(blue);
        w.Rectangle(160, 10, 190, 50);
        const meta::Bytes bytes = w.Finish();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(drawing_.Load(path.string())) << drawing_.LastError();
        fs::remove(path);
        // Regions built over the whole drawing are what Click and Selection test points against.
        ASSERT_TRUE(drawing_.BuildRegions({0, 0, drawing_.Width(), drawing_.Height()}));
        ASSERT_EQ(drawing_.Objects().size(), 4u);
        picker_.SetDrawing(&drawing_);
        ASSERT_EQ(picker_.Thumb().p, 200);
    }

    // drawing_ is declared before picker_, so it is built first and destroyed last; picker_ keeps
    // the pointer given in SetUp.
    MetaDocument drawing_{ui::MakeRegionCanvas};
    MetaObjectPicker picker_{DrawingPicture};
};

// Each point lies inside one rectangle; kNothing is below them all, since the rectangles end at y
// 50.
constexpr geo::Point kAt[4] = {{30, 30}, {80, 30}, {130, 30}, {175, 30}};
constexpr geo::Point kNothing{100, 80};

// The steps run in order on row 0, each starting from the list the previous one left. Add appends
// in click order ({2, 0}), adding a listed object or subtracting an unlisted one is Unchanged, and
// Replace on the only listed object empties the list. Whole-colour Replace on object 1 takes all
// blue objects {0, 1, 3}, and whole-colour Subtract on 3 removes them all again. A click on no
// object reports NoObject and keeps the list.
TEST_F(MetaObjectPickingTest, ClicksBuildTheCurrentRowsList)
{
    struct Step {
        bool single;
        SelectionMode mode;
        geo::Point at;
        Outcome outcome;
        std::vector<int> list;
    };
    using M = SelectionMode;
    const std::vector<Step> steps = {
        {true, M::Replace, kAt[1], Outcome::Changed, {1}},
        {true, M::Replace, kAt[2], Outcome::Changed, {2}},
        {true, M::Add, kAt[0], Outcome::Changed, {2, 0}},
        {true, M::Add, kAt[0], Outcome::Unchanged, {2, 0}},
        {true, M::Subtract, kAt[2], Outcome::Changed, {0}},
        {true, M::Subtract, kAt[3], Outcome::Unchanged, {0}},
        {true, M::Replace, kAt[0], Outcome::Changed, {}},  // a second click deselects
        {false, M::Replace, kAt[1], Outcome::Changed, {0, 1, 3}},
        {false, M::Subtract, kAt[3], Outcome::Changed, {}},
        {false, M::Add, kAt[2], Outcome::Changed, {2}},
        {true, M::Replace, kNothing, Outcome::NoObject, {2}},
    };
    picker_.SetRow(0);
    for (size_t i = 0; i < steps.size(); ++i) {
        picker_.SetSingle(steps[i].single);
        picker_.SetMode(steps[i].mode);
        const MetaObjectPicker::Pick pick = picker_.Click(steps[i].at.x, steps[i].at.y);
        EXPECT_TRUE(pick.onPicture) << "step " << i;
        EXPECT_EQ(pick.outcome, steps[i].outcome) << "step " << i;
        EXPECT_EQ(picker_.Objects(0), steps[i].list) << "step " << i;
    }
    // x 250 is past the 200-wide drawing, so the click is not on the picture.
    EXPECT_FALSE(picker_.Click(250, 30).onPicture);
}

// Row 1 holds object 1, so on row 0 a click on it is Taken in both modes and row 0 stays empty.
TEST_F(MetaObjectPickingTest, AnObjectOfAnotherEnabledRowIsRefusedAndNeverShared)
{
    picker_.SetRow(1);
    ASSERT_EQ(picker_.Click(kAt[1].x, kAt[1].y).outcome, Outcome::Changed);
    picker_.SetRow(0);
    // Whole-colour mode too: only the clicked object is checked for refusal.
    for (bool single : {true, false}) {
        picker_.SetSingle(single);
        const MetaObjectPicker::Pick pick = picker_.Click(kAt[1].x, kAt[1].y);
        EXPECT_EQ(pick.outcome, Outcome::Taken) << single;
        EXPECT_TRUE(picker_.Objects(0).empty());
    }
    // The rest of the colour is picked without row 1's object.
    EXPECT_EQ(picker_.Click(kAt[0].x, kAt[0].y).outcome, Outcome::Changed);
    EXPECT_EQ(picker_.Objects(0), (std::vector<int>{0, 3}));
    // A row past the colour count does not hold objects back.
    picker_.SetEnabledRows(1);
    picker_.SetSingle(true);
    picker_.SetMode(SelectionMode::Add);
    EXPECT_EQ(picker_.Click(kAt[1].x, kAt[1].y).outcome, Outcome::Changed);
}

// Rows are filled directly, including row -1. Selection is the union of the current row's objects'
// regions. Frames covers x 10 and 11 at y 30 but not x 12 or the inside point, a two-pixel band at
// object 0's left edge.
TEST_F(MetaObjectPickingTest, TheSelectionIsTheUnionOfTheRowsObjects)
{
    picker_.SetObjects(2, {0, 2});
    picker_.SetObjects(-1, {1});
    picker_.SetRow(2);
    EXPECT_TRUE(picker_.Selection().Contains(kAt[0]));
    EXPECT_TRUE(picker_.Selection().Contains(kAt[2]));
    EXPECT_FALSE(picker_.Selection().Contains(kAt[1]));
    EXPECT_TRUE(picker_.Frames().Contains({10, 30}));
    EXPECT_TRUE(picker_.Frames().Contains({11, 30}));
    EXPECT_FALSE(picker_.Frames().Contains({12, 30}));
    EXPECT_FALSE(picker_.Frames().Contains(kAt[0]));
    picker_.SetRow(-1);
    EXPECT_TRUE(picker_.Selection().Contains(kAt[1]));
    // Clear empties the selection and also the row lists, as row 2's empty list shows.
    picker_.Clear();
    EXPECT_TRUE(picker_.Selection().IsEmpty());
    EXPECT_TRUE(picker_.Objects(2).empty());
}

}  // namespace
