// The metafile document: loading and its failures, the objects and their
// colours, hit testing, recolouring one object among several sharing a colour
// (checked by rendering before and after), and saving across EMF and WMF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MetaContainer.h"
#include "MetaDocument.h"
#include "MetaFiles.h"
#include "MetaFixtures.h"
#include "MetaPlayer.h"
#include "MetaRecordTables.h"
#include "MetaWriter.h"
#include "ui/DeviceContext.h"
#include "ui/MetaCanvas.h"
#include "TestToolkit.h"

using meta::Bytes;
using meta::Rgb;

namespace {

namespace fs = std::filesystem;

// Each test gets a folder named by process id and test name, and TearDown deletes it, files and
// all.
class MetaDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
            ("metadoc-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = (dir_ / name).string();
        fixtures::WriteBytes(path, bytes);
        return path;
    }
    Bytes Read(const std::string& name)
    {
        std::ifstream in(dir_ / name, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
};

// The document's EMF is drawn on a white image the size of the document. A failed draw is reported
// but the test goes on.
ui::Image Render(const MetaDocument& doc)
{
    ui::Image image(doc.Width(), doc.Height());
    image.Fill(ui::Rgb(255, 255, 255));
    EXPECT_TRUE(ui::DrawMetafile(doc.EmfBits(), image, doc.Frame({})));
    return image;
}

// Pixels whose colour differs by more than a little (antialiased edges aside).
int Changed(const ui::Image& a, const ui::Image& b, const ui::Region* inside, bool wantInside)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            // With a region, only pixels inside it (wantInside true) or outside it (false) are
            // compared.
            if (inside && inside->Contains({x, y}) != wantInside)
                continue;
            const ui::Colour p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            // A pixel counts as changed only when the three channel differences add up to more
            // than 6, so slight edge shading is not counted.
            if (std::abs(ui::RedOf(p) - ui::RedOf(q)) + std::abs(ui::GreenOf(p) - ui::GreenOf(q)) +
                    std::abs(ui::BlueOf(p) - ui::BlueOf(q)) >
                6)
                ++n;
        }
    return n;
}

// Three rectangles filled with one brush, a pen around them, and a text colour shared by two texts.
Bytes SharedBrushEmf()
{
    // Later tests rely on this making five objects: three rectangles first, then the texts "Left"
    // and "Right".
    meta::EmfWriter w(200, 100);
    fixtures::ThreeRectanglesSharingABrush(w);
    w.SetTextColor(Rgb(200, 0, 0));
    w.SetBkMode(true);
    const int font = w.CreateFont("Arial", 16);
    w.Select(font);
    w.ExtTextOutW(10, 60, u"Left");
    w.ExtTextOutW(110, 60, u"Right");
    return w.Finish();
}

Bytes SharedBrushWmf() { return fixtures::ThreeRectanglesWmf(); }

}  // namespace

TEST_F(MetaDocumentTest, LoadFailuresAreFalseAndSayWhichFile)
{
    Bytes wrongKey = SharedBrushWmf();
    // Flipping the first byte spoils the file's leading key.
    wrongKey[0] ^= 0xFF;
    Bytes sizeZero = SharedBrushEmf();
    meta::Put32(sizeZero.data() + 108 + 4, 0);
    Bytes cut = SharedBrushEmf();
    cut.resize(cut.size() - 20);
    Bytes zeroInch = SharedBrushWmf();
    meta::Put16(zeroInch.data() + 14, 0);
    // The checksum is computed again after zeroing, so the zero units per inch is the only fault
    // Load finds.
    meta::Put16(zeroInch.data() + 20, meta::PlaceableChecksum(zeroInch.data()));
    struct Case {
        const char* name;
        Bytes bytes;
        const char* words;
    } cases[] = {
        {"key.wmf", wrongKey, "not a placeable"},
        {"zero.emf", sizeZero, "has size 0"},
        {"cut.emf", cut, "end-of-file"},
        {"inch.wmf", zeroInch, "0 units per inch"},
        {"picture.png", SharedBrushEmf(), "not a metafile name"},
    };
    // One document is reused for every case, so each failed Load must also leave it without data.
    MetaDocument doc(ui::MakeRegionCanvas);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        EXPECT_FALSE(doc.Load(path));
        EXPECT_FALSE(doc.HasData());
        EXPECT_NE(doc.LastError().find(c.name), std::string::npos) << doc.LastError();
        EXPECT_NE(doc.LastError().find(c.words), std::string::npos) << doc.LastError();
    }
    EXPECT_FALSE(doc.Load((dir_ / "missing.emf").string()));
    EXPECT_NE(doc.LastError().find("missing.emf"), std::string::npos);
}

TEST_F(MetaDocumentTest, ContainerEntryTwoOfThreeLoadsAndThreeFails)
{
    std::vector<Bytes> entries;
    for (int i = 0; i < 3; ++i) {
        // The entries are 100, 150 and 200 wide. Load(path, 2) must give 200, which makes the
        // entry number zero-based, so entry 3 does not exist.
        meta::WmfWriter w(100 + 50 * i, 80);
        w.FillRect(0, 0, 20, 20, Rgb(0, 0, 40 * i));
        entries.push_back(w.Finish());
    }
    const std::string path = Write("pages.cmf", meta::WriteContainer(entries));
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(path, 2)) << doc.LastError();
    EXPECT_TRUE(doc.IsContainer());
    EXPECT_TRUE(doc.FromWmf());
    EXPECT_EQ(doc.Width(), 200);
    EXPECT_EQ(doc.Height(), 80);
    // FileSize is the size of the chosen entry and not of the whole container.
    EXPECT_EQ(doc.FileSize(), int(entries[2].size()));
    EXPECT_FALSE(doc.Load(path, 3));
    EXPECT_NE(doc.LastError().find("no entry 3"), std::string::npos) << doc.LastError();
    EXPECT_FALSE(doc.HasData());
}

TEST_F(MetaDocumentTest, WmfSavedFromEmfCarriesTheExactPlaceableHeader)
{
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(Write("in.emf", SharedBrushEmf())));
    ASSERT_TRUE(doc.Save((dir_ / "out.wmf").string()));
    const Bytes out = Read("out.wmf");
    const Bytes expected = {0xd7, 0xcd, 0xc6, 0x9a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x58, 0x02, 0x2c, 0x01, 0x20,
        0x01, 0x00, 0x00, 0x00, 0x00, 0x45, 0x55};
    ASSERT_GE(out.size(), 22u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 22), expected);
    // An extension Save does not know makes it fail and write nothing.
    EXPECT_FALSE(doc.Save((dir_ / "out.bmp").string()));
    EXPECT_FALSE(fs::exists(dir_ / "out.bmp"));
}

TEST_F(MetaDocumentTest, WidePicturesGetA16BitBoxOnWmfSave)
{
    meta::EmfWriter w(12000, 50);
    w.Rectangle(0, 0, 12000, 50);
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(Write("wide.emf", w.Finish())));
    ASSERT_TRUE(doc.Save((dir_ / "wide.wmf").string()));
    meta::WmfFile file;
    ASSERT_TRUE(meta::ReadWmf(Read("wide.wmf"), file));
    EXPECT_GT(file.place.right, 0);
    // Whatever units per inch the save picks, right * 96 / unitsPerInch must come back to 12000
    // pixels.
    EXPECT_EQ(file.place.right * 96 / file.place.unitsPerInch, 12000);
}

// A drawing program records for a printer: the bounds count 1200-dpi device
// pixels, the frame says 148 x 119 mm. The picture opens at its paper size on
// a 96-dpi screen (559 x 450), its drawing fills that size, and a WMF saved
// from it keeps the size.
TEST_F(MetaDocumentTest, AnEmfRecordedForAPrinterOpensAtItsPaperSize)
{
    meta::EmfWriter w(6991, 5621);
    w.Select(w.CreateBrush(Rgb(30, 90, 200)));
    w.Rectangle(0, 0, 6991, 5621);
    Bytes emf = w.Finish();
    meta::Put32(emf.data() + 32, 14800);  // the frame's right and bottom, hundredths of a millimetre
    meta::Put32(emf.data() + 36, 11900);
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(Write("printer.emf", emf))) << doc.LastError();
    // 14800 hundredths of a millimetre is 148 mm, or 5.827 inches, which is 559 pixels at 96 dpi.
    // 119 mm is 4.685 inches, or 450 pixels.
    EXPECT_EQ(doc.Width(), 559);
    EXPECT_EQ(doc.Height(), 450);
    ASSERT_TRUE(doc.BuildRegions({}));
    ASSERT_EQ(doc.Objects().size(), 1u);
    // The one rectangle spans all 6991 x 5621 recorded units, so its region must fill the whole
    // 559 x 450 picture.
    EXPECT_EQ(doc.RegionOf(0)->Bounds(), (ui::Rect{0, 0, 559, 450}));
    int width = 0, height = 0;
    ASSERT_TRUE(meta::PictureSize(emf, width, height));
    EXPECT_EQ(width, 559);
    EXPECT_EQ(height, 450);
    ASSERT_TRUE(doc.Save((dir_ / "printer.wmf").string()));
    ASSERT_TRUE(meta::PictureSize(Read("printer.wmf"), width, height));
    EXPECT_EQ(width, 559);
    EXPECT_EQ(height, 450);
    MetaDocument again(ui::MakeRegionCanvas);
    ASSERT_TRUE(again.Load((dir_ / "printer.wmf").string()));
    ASSERT_TRUE(again.BuildRegions({}));
    ASSERT_EQ(again.Objects().size(), 1u);
    EXPECT_EQ(again.RegionOf(0)->Bounds(), (ui::Rect{0, 0, 559, 450}));
}

TEST_F(MetaDocumentTest, ObjectsAndTheirColours)
{
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(Write("in.emf", SharedBrushEmf())));
    ASSERT_TRUE(doc.BuildRegions({0, 0, 200, 100}));
    doc.RecordInitialColours();
    // There are three rectangles and two texts. The brush, pen and selections are not objects.
    ASSERT_EQ(doc.Objects().size(), 5u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(doc.ColourOf(i), Rgb(0, 0, 255));
    // Texts are objects coloured by the text colour, covering their text's box.
    EXPECT_EQ(doc.ColourOf(3), Rgb(200, 0, 0));
    EXPECT_TRUE(doc.RegionOf(3)->Contains({14, 68}));
    // Index 5 is past the last object and gives an invalid colour and no region, not an error.
    EXPECT_EQ(doc.ColourOf(5), ui::kInvalidColour);
    EXPECT_EQ(doc.RegionOf(5), nullptr);
    EXPECT_EQ(doc.Objects()[1].emfRecord, 5);  // brush, pen, 2 selections, rectangle 0 come first
    std::vector<int> blue;
    doc.ObjectsOfColour(Rgb(0, 0, 255), blue);
    EXPECT_EQ(blue, (std::vector<int>{0, 1, 2}));
    // The point must lie in an object and the colour must match that object. A wrong colour at the
    // same point gives -1, as a miss does.
    EXPECT_EQ(doc.HitTest({80, 20}, Rgb(0, 0, 255)), 1);
    EXPECT_EQ(doc.HitTest({80, 20}, Rgb(0, 255, 0)), -1);
    EXPECT_EQ(doc.HitTest({60, 20}, Rgb(0, 0, 255)), -1);
}

TEST_F(MetaDocumentTest, HitTestFindsTheUpperOfOverlappingObjects)
{
    meta::EmfWriter w(100, 100);
    const int red = w.CreateBrush(Rgb(255, 0, 0)), green = w.CreateBrush(Rgb(0, 255, 0));
    w.Select(red);
    w.Rectangle(10, 10, 60, 60);
    w.Select(green);
    w.Ellipse(30, 30, 90, 90);
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(Write("o.emf", w.Finish())));
    ASSERT_TRUE(doc.BuildRegions({}));
    const ui::Image picture = Render(doc);
    const ui::Point both{50, 50};
    // The ellipse is drawn after the rectangle. Where they overlap, the upper one, index 1, is
    // chosen.
    EXPECT_EQ(doc.HitTest(both, picture.GetPixel(both.x, both.y)), 1);
    EXPECT_EQ(doc.HitTest({15, 15}, picture.GetPixel(15, 15)), 0);
}

TEST_F(MetaDocumentTest, RecolouringOneOfThreeSharingABrushChangesThatObjectOnly)
{
    for (const bool wmf : {false, true}) {
        for (int object = 0; object < 3; ++object) {
            SCOPED_TRACE(std::string(wmf ? "wmf" : "emf") + " object " + std::to_string(object));
            MetaDocument doc(ui::MakeRegionCanvas);
            ASSERT_TRUE(doc.Load(wmf ? Write("s.wmf", SharedBrushWmf()) : Write("s.emf", SharedBrushEmf())));
            ASSERT_TRUE(doc.BuildRegions({}));
            doc.RecordInitialColours();
            const size_t objects = doc.Objects().size();
            const ui::Image before = Render(doc);
            ASSERT_TRUE(doc.Recolour(object, Rgb(255, 128, 0))) << doc.LastError();
            const ui::Image after = Render(doc);
            // Recolouring never adds or removes objects, even though a shared brush has to be
            // split.
            ASSERT_EQ(doc.Objects().size(), objects);
            const ui::Region* region = doc.RegionOf(object);
            // More than 1200 pixels must change inside the object's region, and none outside it.
            EXPECT_GT(Changed(before, after, region, true), 1200);
            EXPECT_EQ(Changed(before, after, region, false), 0);
            for (int other = 0; other < 3; ++other)
                EXPECT_EQ(doc.CurrentColourOf(other), other == object ? Rgb(255, 128, 0) : Rgb(0, 0, 255));
            // Again: the object now has a colour of its own, patched in place.
            const size_t bytes = wmf ? doc.WmfData().size() : doc.EmfBits().size();
            ASSERT_TRUE(doc.Recolour(object, Rgb(0, 160, 0)));
            EXPECT_EQ(wmf ? doc.WmfData().size() : doc.EmfBits().size(), bytes);
            EXPECT_EQ(Changed(before, Render(doc), region, false), 0);
            // The colours survive saving as either kind and reading back.
            for (const char* name : {"saved.emf", "saved.wmf"}) {
                // Saving and reading back in each format checks that the split brush survives in
                // both EMF and WMF.
                ASSERT_TRUE(doc.Save((dir_ / name).string()));
                MetaDocument back(ui::MakeRegionCanvas);
                ASSERT_TRUE(back.Load((dir_ / name).string())) << back.LastError();
                ASSERT_TRUE(back.BuildRegions({}));
                ASSERT_EQ(back.Objects().size(), objects);
                for (int other = 0; other < 3; ++other)
                    EXPECT_EQ(back.CurrentColourOf(other), other == object ? Rgb(0, 160, 0) : Rgb(0, 0, 255)) << name;
            }
        }
    }
}

TEST_F(MetaDocumentTest, SharedTextColourIsRecolouredForOneTextOnly)
{
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(Write("t.emf", SharedBrushEmf())));
    ASSERT_TRUE(doc.BuildRegions({}));
    // Texts 3 and 4 share one text colour, and only text 4 may take the new one.
    ASSERT_TRUE(doc.Recolour(4, Rgb(0, 128, 0)));
    EXPECT_EQ(doc.CurrentColourOf(3), Rgb(200, 0, 0));
    EXPECT_EQ(doc.CurrentColourOf(4), Rgb(0, 128, 0));
}

TEST_F(MetaDocumentTest, SelectionRulesKeepEachObjectsOwnColour)
{
    // Deleting another brush keeps the selected one; a stock brush selects no entry.
    meta::EmfWriter w(100, 100);
    const int a = w.CreateBrush(Rgb(255, 0, 0));
    const int b = w.CreateBrush(Rgb(0, 255, 0));
    const int pen = w.CreatePen(Rgb(0, 0, 255), 3);
    w.Select(a);
    w.Select(pen);
    w.Delete(b);
    w.Rectangle(10, 10, 40, 40);
    w.SelectStock(meta::stock::NullBrush);
    w.Rectangle(50, 50, 90, 90);
    w.SelectStock(meta::stock::BlackPen);
    w.Polyline16({{10, 95}, {90, 95}});
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(Write("sel.emf", w.Finish())));
    ASSERT_TRUE(doc.BuildRegions({}));
    doc.RecordInitialColours();
    ASSERT_EQ(doc.Objects().size(), 3u);
    EXPECT_EQ(doc.ColourOf(0), Rgb(255, 0, 0));
    EXPECT_EQ(doc.ColourOf(1), Rgb(0, 0, 255));  // outline only: the pen's colour
    // The polyline is drawn with a stock pen, so it has no colour entry and Recolour refuses it.
    EXPECT_EQ(doc.ColourOf(2), ui::kInvalidColour);
    EXPECT_FALSE(doc.Recolour(2, Rgb(1, 2, 3)));
}

TEST_F(MetaDocumentTest, ObjectsTakeTheBrushThePictureIsDrawnWith)
{
    // A restored state brings its brush back; a pattern brush (drawn grey) has no colour of its own.
    meta::EmfWriter w(100, 100);
    const int red = w.CreateBrush(Rgb(255, 0, 0));
    w.Select(red);
    w.SelectStock(meta::stock::NullPen);
    w.SaveDc();
    const int green = w.CreateBrush(Rgb(0, 255, 0));
    w.Select(green);
    w.Rectangle(10, 10, 40, 40);
    w.RestoreDc();
    w.Rectangle(50, 10, 90, 40);
    Bytes pattern;  // handle, usage, then an empty bitmap's offsets and sizes
    for (uint32_t v : {9u, 0u, 0u, 0u, 0u, 0u}) meta::Append32(pattern, v);
    w.Raw(meta::emr::CreateMonoBrush, pattern);
    // 9 is the handle given as the first word of the pattern brush's parameters.
    w.Select(9);
    w.Rectangle(10, 50, 40, 90);
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(Write("state.emf", w.Finish())));
    ASSERT_TRUE(doc.BuildRegions({}));
    doc.RecordInitialColours();
    ASSERT_EQ(doc.Objects().size(), 3u);
    // Rectangle 0 is drawn while green is selected after SaveDc. Rectangle 1 comes after RestoreDc
    // and so gets red back.
    EXPECT_EQ(doc.ColourOf(0), Rgb(0, 255, 0));
    EXPECT_EQ(doc.ColourOf(1), Rgb(255, 0, 0));
    EXPECT_EQ(doc.ColourOf(2), ui::kInvalidColour);
    EXPECT_FALSE(doc.Recolour(2, Rgb(1, 2, 3)));
    ASSERT_TRUE(doc.Recolour(1, Rgb(0, 0, 255))) << doc.LastError();
    EXPECT_EQ(doc.CurrentColourOf(1), Rgb(0, 0, 255));
    EXPECT_EQ(doc.CurrentColourOf(0), Rgb(0, 255, 0));
    MetaDocument back(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Save((dir_ / "state-out.emf").string()));
    ASSERT_TRUE(back.Load((dir_ / "state-out.emf").string()));
    ASSERT_TRUE(back.BuildRegions({}));
    EXPECT_EQ(back.CurrentColourOf(1), Rgb(0, 0, 255)) << "the restored brush's own record was patched";
}

TEST_F(MetaDocumentTest, EmfToWmfToEmfKeepsEveryObjectsColour)
{
    meta::EmfWriter w(300, 200);
    const int b1 = w.CreateBrush(Rgb(10, 20, 30));
    const int b2 = w.CreateBrush(Rgb(200, 100, 50));
    const int p1 = w.CreatePen(Rgb(0, 128, 255), 2);
    const int p2 = w.ExtCreatePen(Rgb(255, 0, 128), 4);
    w.Select(b1);
    w.Select(p1);
    w.Rectangle(10, 10, 100, 80);
    w.Ellipse(120, 10, 200, 80);
    w.Select(b2);
    w.Polygon16({{220, 10}, {290, 40}, {230, 90}});
    w.Select(p2);
    w.Polyline16({{10, 120}, {150, 180}, {290, 120}});
    w.RoundRect(20, 130, 120, 190, 20, 20);
    w.BeginPath();
    w.MoveTo(200, 120);
    w.LineTo(280, 120);
    w.LineTo(240, 190);
    w.CloseFigure();
    w.EndPath();
    w.StrokeAndFillPath();
    w.SetTextColor(Rgb(90, 0, 90));
    w.ExtTextOutW(130, 100, u"text");
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(Write("round.emf", w.Finish())));
    ASSERT_TRUE(doc.BuildRegions({}));
    doc.RecordInitialColours();
    const std::vector<ui::Colour> colours = doc.InitialColours();
    // There are seven objects: the rectangle, ellipse, polygon, polyline, rounded rectangle, path
    // and text.
    ASSERT_EQ(colours.size(), 7u);
    ASSERT_TRUE(doc.Save((dir_ / "round.wmf").string()));
    MetaDocument viaWmf(ui::MakeRegionCanvas);
    ASSERT_TRUE(viaWmf.Load((dir_ / "round.wmf").string())) << viaWmf.LastError();
    ASSERT_TRUE(viaWmf.Save((dir_ / "back.emf").string()));
    MetaDocument back(ui::MakeRegionCanvas);
    ASSERT_TRUE(back.Load((dir_ / "back.emf").string()));
    ASSERT_TRUE(back.BuildRegions({}));
    back.RecordInitialColours();
    // The colours must come back in the same order after EMF to WMF to EMF, and so must the size.
    EXPECT_EQ(back.InitialColours(), colours);
    EXPECT_EQ(back.Width(), 300);
    EXPECT_EQ(back.Height(), 200);
}

TEST_F(MetaDocumentTest, ResetEmptiesEverything)
{
    // The second argument is the tag, which Reset keeps while it clears everything else.
    MetaDocument doc(ui::MakeRegionCanvas, 2);
    ASSERT_TRUE(doc.Load(Write("r.emf", SharedBrushEmf())));
    ASSERT_TRUE(doc.BuildRegions({}));
    doc.SetApplied(true);
    doc.SetModified(true);
    doc.Reset();
    EXPECT_FALSE(doc.HasData());
    EXPECT_TRUE(doc.Objects().empty());
    EXPECT_FALSE(doc.Applied());
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.Tag(), 2);
    EXPECT_FALSE(doc.Recolour(0, 0));
}

TEST_F(MetaDocumentTest, RecolourCommandPaintsObjectsOfPlaces)
{
    const std::string in = Write("three.wmf", SharedBrushWmf());
    // Each place has one seed point in the picture. The scheme's two colours go to the objects
    // under those seeds.
    std::ofstream(dir_ / "places.json") << R"({"places": [{"seeds": [[20, 20]]}, {"seeds": [[150, 30]]}]})";
    const std::string out = (dir_ / "out.wmf").string();
    const std::string command = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli recolour '" + in + "' --places '" +
        (dir_ / "places.json").string() + "' --scheme '#FF0000,#00FF00' '" + out + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(out)) << doc.LastError();
    ASSERT_TRUE(doc.BuildRegions({}));
    ASSERT_EQ(doc.Objects().size(), 3u);
    const ui::Colour first = doc.CurrentColourOf(0), last = doc.CurrentColourOf(2);
    EXPECT_TRUE(
        (first == Rgb(255, 0, 0) && last == Rgb(0, 255, 0)) || (first == Rgb(0, 255, 0) && last == Rgb(255, 0, 0)));
    // No seed is on the middle rectangle, so it keeps its blue.
    EXPECT_EQ(doc.CurrentColourOf(1), Rgb(0, 0, 255));
    std::ofstream(dir_ / "miss.json") << R"({"places": [{"seeds": [[60, 80]]}]})";
    const std::string miss = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli recolour '" + in + "' --places '" +
        (dir_ / "miss.json").string() + "' --scheme '#FF0000' '" + out + "' >/dev/null 2>&1";
    // When the only seed falls on no object, the command must exit with a non-zero code.
    EXPECT_NE(std::system(miss.c_str()), 0);
}

TEST_F(MetaDocumentTest, RecolourCommandRefusesADrawingTooLargeToDraw)
{
    meta::EmfWriter emf(60000, 60000);
    emf.Rectangle(0, 0, 100, 100);
    meta::WmfWriter wmf(100, 100, 1);  // one unit an inch: 9600 pixels a side
    wmf.Rectangle(0, 0, 100, 100);
    const struct {
        const char* name;
        Bytes bytes;
        const char* says;
    } cases[] = {
        {"huge.emf", emf.Finish(), "the drawing is too large (60000 x 60000 pixels)"},
        {"inches.wmf", wmf.Finish(), "the drawing is too large (9600 x 9600 pixels)"},
    };
    std::ofstream(dir_ / "places.json") << R"({"places": [{"seeds": [[5, 5]]}]})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = Write(c.name, c.bytes);
        const std::string command = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli recolour '" + in + "' --places '" +
            (dir_ / "places.json").string() + "' --scheme '#FF0000' '" + (dir_ / "out.wmf").string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        EXPECT_NE(pclose(pipe), 0);
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        // A refused drawing leaves no output file behind.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out.wmf"));
    }
}

namespace {

void Put(Bytes& b, size_t at, uint32_t v, int bytes)
{
    // The value is written little-endian, low byte first, over the given number of bytes.
    for (int i = 0; i < bytes; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// 46 bytes: a placeable WMF of 20000 x 20000 inches with no drawing records.
Bytes WmfOfTwentyThousandInches()
{
    // The 46 bytes are the 22 placeable bytes, an 18-byte header of 9 words and a 6-byte end
    // record of 3 words. The 12 file words at byte 28 count the last two: 24 bytes.
    Bytes b(46, 0);
    Put(b, 0, 0x9AC6CDD7u, 4);
    Put(b, 10, 20000, 2);  // right
    Put(b, 12, 20000, 2);  // bottom
    Put(b, 14, 1, 2);      // one unit an inch
    uint16_t sum = 0;
    // The checksum is the XOR of the first ten 16-bit little-endian words, which covers bytes 0 to
    // 19.
    for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(b[i] | b[i + 1] << 8);
    Put(b, 20, sum, 2);
    Put(b, 22, 1, 2);       // in memory
    Put(b, 24, 9, 2);       // header words
    Put(b, 26, 0x0300, 2);  // version
    Put(b, 28, 12, 4);      // file words
    Put(b, 34, 3, 4);       // largest record
    Put(b, 40, 3, 4);       // end record
    return b;
}

// 108 bytes: an EMF whose frame is 20000 inches a side, header and end only.
Bytes EmfOfTwentyThousandInches()
{
    // The 88-byte header plus the 20-byte end record make 108 bytes, the length written at byte
    // 48.
    Bytes b(108, 0);
    Put(b, 0, 1, 4);
    Put(b, 4, 88, 4);
    Put(b, 16, 100, 4), Put(b, 20, 100, 4);            // bounds
    // 50800000 hundredths of a millimetre is 508000 mm, and at 25.4 mm an inch that is 20000
    // inches.
    Put(b, 32, 50800000, 4), Put(b, 36, 50800000, 4);  // frame, 0.01 mm
    Put(b, 40, 0x464D4520, 4);
    Put(b, 44, 0x10000, 4);
    Put(b, 48, 108, 4);
    Put(b, 52, 2, 4);
    Put(b, 56, 1, 2);
    Put(b, 72, 1920, 4), Put(b, 76, 1080, 4);  // device, pixels
    Put(b, 80, 508, 4), Put(b, 84, 286, 4);    // device, mm
    Put(b, 88, 14, 4);                         // end record
    Put(b, 92, 20, 4);
    Put(b, 100, 16, 4);
    Put(b, 104, 20, 4);
    return b;
}

}  // namespace

// A few header bytes that declare a drawing of 20000 inches are refused at
// once, with the budget named, unless --width asks for a size within it.
TEST_F(MetaDocumentTest, RenderKeepsToThePictureBudget)
{
    const struct {
        const char* name;
        Bytes bytes;
        const char* options;
        bool renders;
        const char* says;
    } cases[] = {
        {"inches.wmf", WmfOfTwentyThousandInches(), "", false,
            "20000 x 20000 pixels is more than the 100-megapixel limit; --width draws it smaller"},
        {"inches.wmf", WmfOfTwentyThousandInches(), "--width 20000", false, "100-megapixel limit\n"},
        {"inches.wmf", WmfOfTwentyThousandInches(), "--width 300", true, ""},
        {"inches.emf", EmfOfTwentyThousandInches(), "", false, "20000 x 20000 pixels is more than"},
        {"inches.emf", EmfOfTwentyThousandInches(), "--width 300", true, ""},
    };
    // At 20000 x 20000, which is 400 megapixels, a render goes over the 100-megapixel limit with
    // or without --width 20000. With --width 300 it fits.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.options);
        // The size check makes sure the hand-built header bytes are intact before the tool reads
        // them.
        ASSERT_EQ(c.bytes.size(), std::string(c.name).ends_with("wmf") ? 46u : 108u);
        const std::string in = Write(c.name, c.bytes);
        const fs::path out = dir_ / "out.png";
        // Any old output is deleted, so the existence check below reflects only this run.
        fs::remove(out);
        const std::string command = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli render '" + in + "' '" +
            out.string() + "' " + c.options + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        // An exit code of 0 must match whether the case is expected to render.
        EXPECT_EQ(pclose(pipe) == 0, c.renders) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_EQ(fs::exists(out), c.renders);
    }
}
