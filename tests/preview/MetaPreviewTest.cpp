// The preview's document with a drawing: opening and its status texts, a
// failed open keeping the picture, places of drawing objects recoloured with
// the scheme and saved as EMF and WMF, fills of single objects with undo, and
// Save As to pixels turning the picture into a raster picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "DrawingPicture.h"
#include "MetaContainer.h"
#include "MetaDocument.h"
#include "MetaFixtures.h"
#include "MetaWriter.h"
#include "MonitorState.h"
#include "PreviewDocument.h"
#include "ui/MetaCanvas.h"
#include "TestToolkit.h"

namespace fs = std::filesystem;

namespace {

// kGreen matches the fill used for the collection's drawings below.
constexpr geo::Colour kBlue = geo::Rgb(0, 0, 255), kRed = geo::Rgb(255, 0, 0), kGreen = geo::Rgb(0, 160, 0);
// Inside each of the three rectangles.
constexpr geo::Point kInside[3] = {{30, 30}, {90, 30}, {150, 30}};

// Each test gets its own temporary folder holding three.wmf, removed again in TearDown.
class MetaPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tna-metapreview-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fixtures::WriteBytes(Path("three.wmf"), fixtures::ThreeRectanglesWmf());
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Opens three.wmf and makes objects 0 and 2 the two places of a red and green scheme.
    void OpenWithPlaces(PreviewDocument& doc)
    {
        // Places are set as object lists, object 0 for the first place and 2 for the second. Tests
        // read the resulting colours from Places().Colours() instead of assuming red and green.
        ASSERT_TRUE(doc.Open(Path("three.wmf")));
        ASSERT_EQ(doc.Drawing().Objects().size(), 3u);
        ASSERT_TRUE(doc.ApplyObjectPlaces({{0}, {2}}));
        const uint32_t scheme[2] = {kRed, kGreen};
        doc.SetSchemeColors(scheme, 2);
    }

    fs::path dir_;
    MonitorState monitor_;
};

// Kind 2 marks a drawing (a raster picture is 1 below). The size text is built from the file's
// byte size. Point (60, 80) lies outside every object and shows white.
TEST_F(MetaPreviewTest, OpensADrawingWithItsStatusTexts)
{
    PreviewDocument doc(monitor_, kWindowPainters);
    ASSERT_TRUE(doc.Open(Path("three.wmf")));
    EXPECT_EQ(doc.Kind(), 2);
    EXPECT_EQ(doc.PixelStatus(), "200x100x24b");
    EXPECT_EQ(doc.SizeStatus(), SizeText(int64_t(fs::file_size(Path("three.wmf")))));
    EXPECT_EQ(doc.TypeStatus(), "wmf");
    EXPECT_EQ(doc.Output().GetPixel(kInside[1].x, kInside[1].y), kBlue);
    EXPECT_EQ(doc.Output().GetPixel(60, 80), geo::Rgb(255, 255, 255));
    EXPECT_FALSE(doc.Modified());
}

TEST_F(MetaPreviewTest, WithoutARendererADrawingIsRefusedAndTheDocumentKept)
{
    // Built without the window painters, the document cannot open a drawing: Open fails with the
    // file named in its error, and no picture is held.
    PreviewDocument doc(monitor_);
    const FileResult r = doc.Open(Path("three.wmf"));
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("three.wmf"), std::string::npos) << r.error;
    EXPECT_FALSE(doc.HasPicture());
}

TEST_F(MetaPreviewTest, ACollectionOpensAtItsFirstDrawing)
{
    std::vector<meta::Bytes> entries;
    // The two drawings differ in width, so the 120x60 status shows it was the first one that
    // opened.
    for (int width : {120, 240}) {
        meta::WmfWriter w(width, 60);
        w.FillRect(0, 0, width, 60, meta::Rgb(0, 160, 0));
        entries.push_back(w.Finish());
    }
    const meta::Bytes bytes = meta::WriteContainer(entries);
    std::ofstream(Path("two.cmf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    PreviewDocument doc(monitor_, kWindowPainters);
    ASSERT_TRUE(doc.Open(Path("two.cmf")));
    EXPECT_EQ(doc.PixelStatus(), "120x60x24b");
    EXPECT_EQ(doc.TypeStatus(), "cmf");
    EXPECT_EQ(doc.Output().GetPixel(60, 30), kGreen);
}

TEST_F(MetaPreviewTest, AFileThatCannotBeReadNamesItselfAndKeepsThePicture)
{
    // Four failures: text that is no metafile, an empty file, a missing file and a 30000 x 30000
    // drawing refused as too large. Each error names the full path, and the open three.wmf keeps
    // its path, kind and pixels.
    std::ofstream(Path("broken.emf"), std::ios::binary) << "not a metafile at all, just some words";
    std::ofstream(Path("empty.wmf"), std::ios::binary);
    PreviewDocument doc(monitor_, kWindowPainters);
    ASSERT_TRUE(doc.Open(Path("three.wmf")));
    meta::WmfWriter huge(30000, 30000);
    huge.Rectangle(0, 0, 100, 100);
    const meta::Bytes bytes = huge.Finish();
    std::ofstream(Path("huge.wmf"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (const char* name : {"broken.emf", "empty.wmf", "missing.cmf", "huge.wmf"}) {
        const FileResult r = doc.Open(Path(name));
        EXPECT_FALSE(r) << name;
        EXPECT_NE(r.error.find(Path(name)), std::string::npos) << r.error;
        if (std::string(name) == "huge.wmf") {
            EXPECT_NE(r.error.find("too large (30000 x 30000"), std::string::npos) << r.error;
        }
        EXPECT_EQ(doc.Path(), Path("three.wmf"));
        EXPECT_EQ(doc.Kind(), 2);
        EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), kBlue);
    }
}

TEST_F(MetaPreviewTest, PlacesRecolourTheirObjectsAndSurviveSavingAsEmfAndWmf)
{
    PreviewDocument doc(monitor_, kWindowPainters);
    OpenWithPlaces(doc);
    const geo::Colour first = doc.Places().Colours()[0], second = doc.Places().Colours()[1];
    ASSERT_NE(first, second);
    EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), first);
    // Object 1 is no place, so its blue brush is left as it was.
    EXPECT_EQ(doc.Output().GetPixel(kInside[1].x, kInside[1].y), kBlue) << "the shared brush is kept for object 1";
    EXPECT_EQ(doc.Output().GetPixel(kInside[2].x, kInside[2].y), second);
    EXPECT_TRUE(doc.Modified());

    // A failed write leaves the picture modified; a collection is not written to.
    EXPECT_FALSE(doc.Save(Path("no-such-folder/out.emf")));
    EXPECT_TRUE(doc.Modified());
    const FileResult collection = doc.Save(Path("out.cmf"));
    EXPECT_FALSE(collection);
    EXPECT_NE(collection.error.find(".emf or .wmf"), std::string::npos) << collection.error;
    EXPECT_FALSE(fs::exists(Path("out.cmf")));
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.Kind(), 2);
    // Each format clears Modified and keeps Kind 2. Reading the file back with a bare MetaDocument
    // shows the three objects kept their colours, object 1 still blue.
    for (const char* name : {"out.emf", "out.wmf"}) {
        ASSERT_TRUE(doc.Save(Path(name))) << name;
        EXPECT_FALSE(doc.Modified());
        EXPECT_EQ(doc.Kind(), 2);
        MetaDocument saved(ui::MakeRegionCanvas);
        ASSERT_TRUE(saved.Load(Path(name))) << saved.LastError();
        ASSERT_TRUE(saved.BuildRegions({}));
        ASSERT_EQ(saved.Objects().size(), 3u) << name;
        EXPECT_EQ(saved.CurrentColourOf(0), first) << name;
        EXPECT_EQ(saved.CurrentColourOf(1), kBlue) << name;
        EXPECT_EQ(saved.CurrentColourOf(2), second) << name;
        // Reopened in the preview, the drawing shows the saved colours.
        PreviewDocument again(monitor_, kWindowPainters);
        ASSERT_TRUE(again.Open(Path(name)));
        EXPECT_EQ(again.Output().GetPixel(kInside[2].x, kInside[2].y), second) << name;
    }

    // The scheme turning recolours the same objects.
    doc.Rotate();
    EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), second);
    EXPECT_EQ(doc.Output().GetPixel(kInside[2].x, kInside[2].y), first);
}

// Object 1 is no place and is painted at once, while the background has no object to fill. Object
// 0 belongs to place 0, so without confirmation the fill asks and changes nothing. Confirmed, it
// paints and takes the object out of the place.
TEST_F(MetaPreviewTest, FillRecoloursTheObjectUnderThePointWithUndo)
{
    PreviewDocument doc(monitor_, kWindowPainters);
    OpenWithPlaces(doc);
    const geo::Colour first = doc.Places().Colours()[0];
    const geo::Colour paint = geo::Rgb(250, 200, 0);
    using Outcome = PreviewDocument::FillOutcome;
    EXPECT_EQ(doc.Fill(kInside[1].x, kInside[1].y, paint, false), Outcome::Painted);
    EXPECT_EQ(doc.Output().GetPixel(kInside[1].x, kInside[1].y), paint);
    EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), first);
    EXPECT_EQ(doc.Fill(60, 80, paint, false), Outcome::Nothing) << "no object on the background";
    EXPECT_EQ(doc.Fill(kInside[0].x, kInside[0].y, paint, false), Outcome::NeedsConfirm);
    EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), first);
    EXPECT_EQ(doc.Fill(kInside[0].x, kInside[0].y, paint, true), Outcome::Painted);
    EXPECT_TRUE(doc.PlaceObjects(0).empty());
    EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), paint);
    // A second fill of the same object, then undo steps back through both.
    EXPECT_EQ(doc.Fill(kInside[1].x, kInside[1].y, kRed, false), Outcome::Painted);
    EXPECT_EQ(doc.Output().GetPixel(kInside[1].x, kInside[1].y), kRed);
    // Three fills were made: object 1 yellow, object 0 yellow, object 1 red. The first Undo
    // restores yellow, and two more undo object 0's fill and then object 1's first, back to blue.
    // Redo reapplies that first fill.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Output().GetPixel(kInside[1].x, kInside[1].y), paint);
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Output().GetPixel(kInside[1].x, kInside[1].y), kBlue);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Output().GetPixel(kInside[1].x, kInside[1].y), paint);
    // Refresh gives the places their objects back and forgets the fills.
    doc.RefreshColoration();
    EXPECT_EQ(doc.PlaceObjects(0), std::vector<int>{0});
    EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), first);
    EXPECT_EQ(doc.Output().GetPixel(kInside[1].x, kInside[1].y), kBlue);
}

// Scheme changes one after another recolour the places' objects each time,
// and the object that shares their brush keeps its own colour throughout.
TEST_F(MetaPreviewTest, SchemeChangesFollowEachOtherAndSpareTheSharedBrush)
{
    PreviewDocument doc(monitor_, kWindowPainters);
    OpenWithPlaces(doc);
    const uint32_t schemes[3][2] = {{kGreen, kRed}, {geo::Rgb(10, 20, 30), geo::Rgb(200, 100, 50)}, {kRed, kGreen}};
    // Colours are compared with what Places() reports after each change, so the test holds however
    // the scheme maps onto the places.
    for (const auto& scheme : schemes) {
        doc.SetSchemeColors(scheme, 2);
        const auto& colours = doc.Places().Colours();
        EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), colours[0]);
        EXPECT_EQ(doc.Output().GetPixel(kInside[2].x, kInside[2].y), colours[1]);
        EXPECT_EQ(doc.Output().GetPixel(kInside[1].x, kInside[1].y), kBlue);
    }
}

TEST_F(MetaPreviewTest, PlacesAddedAndRemovedByPoint)
{
    PreviewDocument doc(monitor_, kWindowPainters);
    OpenWithPlaces(doc);
    // Object 0 is already a place and the background has no object, so both adds fail. Object 1
    // then becomes place 2.
    EXPECT_FALSE(doc.AddPlaceAt(kInside[0].x, kInside[0].y)) << "already a place";
    EXPECT_FALSE(doc.AddPlaceAt(60, 80)) << "no object there";
    ASSERT_TRUE(doc.AddPlaceAt(kInside[1].x, kInside[1].y));
    EXPECT_EQ(doc.PlaceObjects(2), std::vector<int>{1});
    // Removing place 0 shifts the later places down by one: {2} becomes place 0, {1} becomes place
    // 1, and object 0 shows its own blue again.
    ASSERT_TRUE(doc.RemovePlaceAt(kInside[0].x, kInside[0].y));
    EXPECT_EQ(doc.PlaceObjects(0), std::vector<int>{2});
    EXPECT_EQ(doc.PlaceObjects(1), std::vector<int>{1});
    EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), kBlue);
    EXPECT_FALSE(doc.RemovePlaceAt(60, 80));
}

TEST_F(MetaPreviewTest, PlacesAreKeptBesideTheDrawingAsObjects)
{
    PreviewDocument doc(monitor_, kWindowPainters);
    OpenWithPlaces(doc);
    // Saving writes the places beside the file as kept.emf.places.json. Reopening reads them back,
    // and the reopened picture is not Modified.
    ASSERT_TRUE(doc.Save(Path("kept.emf")));
    std::vector<PlaceSeeds> places;
    ASSERT_TRUE(ReadPlacesFile(Path("kept.emf.places.json"), places));
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[1].objects, std::vector<int>{2});
    PreviewDocument again(monitor_, kWindowPainters);
    ASSERT_TRUE(again.Open(Path("kept.emf")));
    EXPECT_EQ(again.PlaceObjects(0), std::vector<int>{0});
    EXPECT_EQ(again.PlaceObjects(1), std::vector<int>{2});
    EXPECT_FALSE(again.Modified());

    // Seeds stand for the objects under them; a seed on no object or an
    // object the drawing lacks leaves the drawing without places.
    const struct {
        const char* json;
        bool used;
    } cases[] = {
        {R"({"places": [{"seeds": [[90, 30]]}, {"seeds": [], "objects": [0, 2]}]})", true},
        {R"({"places": [{"seeds": [[60, 80]]}]})", false},
        {R"({"places": [{"seeds": [], "objects": [3]}]})", false},
    };
    for (const auto& c : cases) {
        std::ofstream(Path("three.wmf.places.json"), std::ios::trunc) << c.json;
        PreviewDocument seeded(monitor_, kWindowPainters);
        const FileResult r = seeded.Open(Path("three.wmf"));
        ASSERT_TRUE(r) << c.json;
        EXPECT_EQ(r.note.empty(), c.used) << c.json;
        EXPECT_EQ(seeded.Places().AnyArea(), c.used) << c.json;
        if (c.used) {
            EXPECT_EQ(seeded.PlaceObjects(0), std::vector<int>{1});
            EXPECT_EQ(seeded.PlaceObjects(1), (std::vector<int>{0, 2}));
        }
    }
    // A FIFO under the places file's name is not waited on: the drawing opens without places.
    std::filesystem::remove(Path("three.wmf.places.json"));
    // Opening must not block on the FIFO: it succeeds, names the FIFO in its note and loads no
    // places.
    ASSERT_EQ(::mkfifo(Path("three.wmf.places.json").c_str(), 0600), 0);
    PreviewDocument piped(monitor_, kWindowPainters);
    const FileResult r = piped.Open(Path("three.wmf"));
    ASSERT_TRUE(r) << r.error;
    EXPECT_NE(r.note.find("is a FIFO, not a regular file"), std::string::npos) << r.note;
    std::filesystem::remove(Path("three.wmf.places.json"));
}

TEST_F(MetaPreviewTest, SavedAsPixelsTheDrawingBecomesARasterPicture)
{
    PreviewDocument doc(monitor_, kWindowPainters);
    OpenWithPlaces(doc);
    const geo::Colour first = doc.Places().Colours()[0];
    // Saving to .bmp turns the document into a raster picture (Kind 1) at the new path and type,
    // unmodified, with the place colours baked into its pixels.
    ASSERT_TRUE(doc.Save(Path("out.bmp")));
    EXPECT_EQ(doc.Kind(), 1);
    EXPECT_EQ(doc.Path(), Path("out.bmp"));
    EXPECT_EQ(doc.TypeStatus(), "bmp");
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), first);
    PreviewDocument reread(monitor_, kWindowPainters);
    ASSERT_TRUE(reread.Open(Path("out.bmp")));
    EXPECT_EQ(reread.Kind(), 1);
    EXPECT_EQ(reread.Output().GetPixel(kInside[0].x, kInside[0].y), first);
    EXPECT_EQ(reread.Output().GetPixel(kInside[1].x, kInside[1].y), kBlue);
    // The reread bitmap has place 1's same applied value, so the places travel with the pixels.
    EXPECT_EQ(reread.Places().At(1).applied, doc.Places().At(1).applied) << "the places are kept as pixels";
    // The places stay and follow the scheme as areas of pixels.
    doc.Rotate();
    EXPECT_EQ(doc.Output().GetPixel(kInside[0].x, kInside[0].y), doc.Places().Colours()[0]);
}

}  // namespace
