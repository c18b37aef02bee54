/*
 * Tests PreviewDocument on a 20 x 10 BMP that SetUp writes: opening, flood fills with undo and
 * redo, places coloured from a scheme, places saved with the picture and read back on reopening,
 * and failures that leave the document as it was. Each test makes its own document on the
 * fixture's MonitorState. All files live in a directory named after the process id, which TearDown
 * removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "MonitorState.h"
#include "PreviewDocument.h"

namespace fs = std::filesystem;

namespace {

class PreviewDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tna-previewdoc-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Left half dark, right half light, one light pixel in the dark half.
        geo::Image picture(20, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                picture.SetPixel(x, y, x < 10 ? geo::Rgb(20, 20, 20) : geo::Rgb(200, 200, 200));
        // This light pixel is cut off from the light right half by dark pixels, so a fill started
        // at (15, 5) never reaches it.
        picture.SetPixel(3, 3, geo::Rgb(200, 200, 200));
        ASSERT_TRUE(SaveRasterPicture(Path("pic.bmp"), picture));
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    MonitorState monitor_;
};

TEST_F(PreviewDocumentTest, FillUndoRedo)
{
    PreviewDocument doc(monitor_);
    ASSERT_TRUE(doc.Open(Path("pic.bmp")));
    EXPECT_EQ(doc.PixelStatus(), "20x10x24b");
    EXPECT_EQ(doc.TypeStatus(), "bmp");
    // The flood from (15, 5) takes every connected light pixel, columns 10 to 19, so both (19, 9)
    // and (10, 0) turn blue.
    EXPECT_EQ(doc.Fill(15, 5, geo::Rgb(0, 0, 255), false), PreviewDocument::FillOutcome::Painted);
    EXPECT_EQ(doc.Output().GetPixel(19, 9), geo::Rgb(0, 0, 255));
    EXPECT_EQ(doc.Output().GetPixel(3, 3), geo::Rgb(200, 200, 200)) << "not connected";
    EXPECT_TRUE(doc.Modified());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Output().GetPixel(19, 9), geo::Rgb(200, 200, 200));
    // Only the one fill was done, so a second Undo has nothing left and returns false.
    EXPECT_FALSE(doc.Undo());
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Output().GetPixel(10, 0), geo::Rgb(0, 0, 255));
}

TEST_F(PreviewDocumentTest, FillOverAPlaceAsksFirst)
{
    PreviewDocument doc(monitor_);
    ASSERT_TRUE(doc.Open(Path("pic.bmp")));
    // One place seeded at (0, 0) with tolerance 0 covers the dark half except (3, 3); a one-colour
    // scheme paints it green, as (9, 9) shows.
    ASSERT_TRUE(doc.SetPlaces({{{{0, 0}}, 0, {}, {}}}));
    const uint32_t scheme[] = {geo::Rgb(0, 255, 0)};
    doc.SetSchemeColors(scheme, 1);
    EXPECT_EQ(doc.Output().GetPixel(9, 9), geo::Rgb(0, 255, 0));
    // A fill landing on a place's area is not done without confirmation: nothing changes and no
    // undo step is kept; the same call with true paints.
    EXPECT_EQ(doc.Fill(0, 0, geo::Rgb(255, 0, 0), false), PreviewDocument::FillOutcome::NeedsConfirm);
    EXPECT_EQ(doc.Output().GetPixel(9, 9), geo::Rgb(0, 255, 0));
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(doc.Fill(0, 0, geo::Rgb(255, 0, 0), true), PreviewDocument::FillOutcome::Painted);
    EXPECT_EQ(doc.Output().GetPixel(9, 9), geo::Rgb(255, 0, 0));
    // Undo paints the old colour, the place's, as part of the picture.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Output().GetPixel(9, 9), geo::Rgb(0, 255, 0));
    // Undo puts the green back as picture pixels and leaves the place without an area until
    // RefreshColoration rebuilds it, so (9, 9) is green either way.
    EXPECT_FALSE(doc.Places().At(0).HasArea());
    doc.RefreshColoration();
    EXPECT_TRUE(doc.Places().At(0).HasArea());
    EXPECT_EQ(doc.Output().GetPixel(9, 9), geo::Rgb(0, 255, 0));
}

TEST_F(PreviewDocumentTest, FillTakesTheAreaFromEveryPlaceItOverlaps)
{
    geo::Image flat(20, 10);
    flat.Fill(geo::Rgb(9, 9, 9));
    ASSERT_TRUE(SaveRasterPicture(Path("flat.bmp"), flat));
    PreviewDocument doc(monitor_);
    ASSERT_TRUE(doc.Open(Path("flat.bmp")));
    // On a flat picture the flood from (0, 0) covers all 20 x 10 pixels, so it overlaps both
    // rectangles and both places lose their areas.
    doc.Places().Apply({geo::Region(geo::Rect{0, 0, 10, 10}), geo::Region(geo::Rect{10, 0, 20, 10})}, {});
    const uint32_t scheme[] = {geo::Rgb(255, 0, 0), geo::Rgb(0, 255, 0)};
    doc.SetSchemeColors(scheme, 2);
    EXPECT_EQ(doc.Fill(0, 0, geo::Rgb(1, 2, 3), true), PreviewDocument::FillOutcome::Painted);
    EXPECT_FALSE(doc.Places().At(0).HasArea());
    EXPECT_FALSE(doc.Places().At(1).HasArea());
    EXPECT_EQ(doc.Output().GetPixel(19, 9), geo::Rgb(1, 2, 3));
}

TEST_F(PreviewDocumentTest, FillOnAPlaceTakesItsWholeAreaNotTheExactColour)
{
    // A photo's sky: no two neighbours share a colour, so an exact-colour
    // flood would take one pixel. The place (the left half, picked with a
    // tolerance) is what shows, and a fill on it takes that part whole.
    geo::Image noisy(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) noisy.SetPixel(x, y, geo::Rgb(100 + (x + y) % 2, 150, 200 + x % 3));
    ASSERT_TRUE(SaveRasterPicture(Path("noisy.bmp"), noisy));
    PreviewDocument doc(monitor_);
    ASSERT_TRUE(doc.Open(Path("noisy.bmp")));
    // Two separate parts in the one place: only the clicked one is taken.
    const geo::Region left(geo::Rect{0, 0, 8, 10}), island(geo::Rect{12, 2, 16, 6});
    // One place made of two separate parts, with tolerance 3; the fill at (4, 4) takes only the
    // left rectangle, so the place's applied area shrinks to the island.
    ASSERT_TRUE(doc.ApplyAreas({left | island}, 3));
    const uint32_t scheme[] = {geo::Rgb(0, 255, 0)};
    doc.SetSchemeColors(scheme, 1);
    ASSERT_EQ(doc.Fill(4, 4, geo::Rgb(255, 0, 0), false), PreviewDocument::FillOutcome::NeedsConfirm);
    ASSERT_EQ(doc.Fill(4, 4, geo::Rgb(255, 0, 0), true), PreviewDocument::FillOutcome::Painted);
    for (const geo::Point p : {geo::Point{0, 0}, geo::Point{7, 9}, geo::Point{3, 5}})
        EXPECT_EQ(doc.Output().GetPixel(p.x, p.y), geo::Rgb(255, 0, 0)) << p.x << "," << p.y;
    EXPECT_EQ(doc.Output().GetPixel(14, 4), geo::Rgb(0, 255, 0)) << "the other part keeps the scheme";
    // Column 9 lies outside the left part, which stops at x = 8, so it keeps its original colour.
    EXPECT_EQ(doc.Output().GetPixel(9, 4), noisy.GetPixel(9, 4)) << "nothing outside the place";
    EXPECT_TRUE(doc.Places().At(0).applied == island);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Output().GetPixel(7, 9), geo::Rgb(0, 255, 0));
}

TEST_F(PreviewDocumentTest, PlacesAreSavedWithThePictureAndReopened)
{
    PreviewDocument doc(monitor_);
    ASSERT_TRUE(doc.Open(Path("pic.bmp")));
    // Places are seeded at (0, 0) in the dark half and (19, 0) in the light half; with the
    // two-colour scheme the dark one shows green and the light one red after reopening.
    ASSERT_TRUE(doc.SetPlaces({{{{0, 0}}, 0, {}, {}}, {{{19, 0}}, 0, {}, {}}}));
    const uint32_t scheme[] = {geo::Rgb(255, 0, 0), geo::Rgb(0, 255, 0)};
    doc.SetSchemeColors(scheme, 2);
    EXPECT_TRUE(doc.Modified());
    ASSERT_TRUE(doc.Save(Path("out.png")));
    // A successful Save clears Modified, and the reopened document is not modified even after its
    // scheme is set.
    EXPECT_FALSE(doc.Modified());

    PreviewDocument again(monitor_);
    ASSERT_TRUE(again.Open(Path("out.png")));
    again.SetSchemeColors(scheme, 2);
    ASSERT_EQ(again.Seeds().size(), 2u);
    EXPECT_EQ(again.Output().GetPixel(0, 9), geo::Rgb(0, 255, 0)) << "brightest colour on the first place";
    EXPECT_EQ(again.Output().GetPixel(19, 9), geo::Rgb(255, 0, 0));
    EXPECT_FALSE(again.Modified());
}

TEST_F(PreviewDocumentTest, PickedAreasAreKeptWithTheirPixels)
{
    PreviewDocument doc(monitor_);
    ASSERT_TRUE(doc.Open(Path("pic.bmp")));
    // The dark half less a hole, as the popup's subtract makes it: no seed says that.
    const geo::Region dark = geo::Region(geo::Rect{0, 0, 10, 10}) - geo::Region(geo::Rect{2, 2, 5, 5});
    // The first place's picked colour is the dark grey of the pixels it covers, and the area with
    // its hole comes back unchanged after saving as BMP and reopening.
    ASSERT_TRUE(doc.ApplyAreas({dark, geo::Region(geo::Rect{10, 0, 20, 10})}));
    EXPECT_EQ(doc.Places().At(0).picked, geo::Rgb(20, 20, 20));
    ASSERT_TRUE(doc.Save(Path("picked.bmp")));
    PreviewDocument again(monitor_);
    ASSERT_TRUE(again.Open(Path("picked.bmp")));
    EXPECT_TRUE(again.Places().At(0).applied == dark);
    EXPECT_EQ(again.Seeds().size(), 2u);

    std::vector<PlaceSeeds> seeds;
    ASSERT_TRUE(ParsePlaces(FormatPlaces(again.Seeds()), seeds));
    EXPECT_EQ(seeds[0].area.size(), again.Seeds()[0].area.size());
    // A rectangle 30 wide goes past the 20-pixel picture; ParsePlaces accepts it, but SetPlaces
    // refuses it and names the place counting from 1.
    ASSERT_TRUE(ParsePlaces("{\"places\": [{\"seeds\": [], \"area\": [[0, 0, 30, 1]]}]}", seeds));
    const FileResult outside = again.SetPlaces(seeds);
    EXPECT_FALSE(outside);
    EXPECT_NE(outside.error.find("place 1: area (0, 0, 30, 1)"), std::string::npos) << outside.error;
    // A rectangle from x 5 to x 5 has no width, so the parser refuses it.
    EXPECT_FALSE(ParsePlaces("{\"places\": [{\"area\": [[5, 0, 5, 1]]}]}", seeds)) << "an empty rectangle";
}

TEST_F(PreviewDocumentTest, FailuresKeepTheDocument)
{
    PreviewDocument doc(monitor_);
    ASSERT_TRUE(doc.Open(Path("pic.bmp")));
    doc.Fill(15, 5, geo::Rgb(0, 0, 255), false);
    // A failed Open keeps the old path and undo history, and a failed Save keeps Modified set.
    const FileResult open = doc.Open(Path("missing.bmp"));
    EXPECT_FALSE(open);
    EXPECT_NE(open.error.find("missing.bmp"), std::string::npos);
    EXPECT_EQ(doc.Path(), Path("pic.bmp"));
    EXPECT_TRUE(doc.CanUndo());
    const FileResult save = doc.Save(Path("nowhere/x.bmp"));
    EXPECT_FALSE(save);
    EXPECT_TRUE(doc.Modified()) << "still modified after a failed save";
    EXPECT_EQ(doc.Path(), Path("pic.bmp"));
}

TEST_F(PreviewDocumentTest, ReadAndWriteErrorsNameTheFileOnce)
{
    std::ofstream(Path("garbage.emf")) << "no records here";
    std::ofstream(Path("garbage.wmf")) << "no records here";
    std::ofstream(Path("garbage.png")) << "no picture here";
    PreviewDocument doc(monitor_);
    for (const char* name :
        {"missing.emf", "missing.wmf", "garbage.emf", "garbage.wmf", "missing.bmp", "garbage.png", "missing.cmf"}) {
        const std::string path = Path(name);
        const FileResult r = doc.Open(path);
        EXPECT_FALSE(r) << name;
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
        // Matching first and last positions mean the path appears exactly once in the error,
        // whichever stage failed.
        EXPECT_EQ(r.error.find(path), r.error.rfind(path)) << "named twice: " << r.error;
    }
}

}  // namespace
