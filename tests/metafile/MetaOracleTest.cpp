// tintonia-cli render checked against independent renderers on the same
// files: Windows metafiles through libwmf (wmf2gd), enhanced metafiles
// through Inkscape's EMF import. The pictures agree when at most a share of
// the pixels (5 % against libwmf, 1 % against Inkscape) differ by more than
// kColourTolerance (sum of the three channel differences): colours must
// match within the tolerance, coverage may differ only along edges
// (antialiasing; libwmf places wide pens a pixel or two off and draws no
// antialiasing, hence its larger share).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MetaFixtures.h"
#include "MetaReferenceDrawings.h"
#include "MetaPlayer.h"
#include "MetaRecordTables.h"
#include "MetaWriter.h"
#include "Oracle.h"
#include "PictureFiles.h"

using meta::Bytes;
using meta::Rgb;

namespace {

namespace fs = std::filesystem;

constexpr int kColourTolerance = 60;
constexpr double kMaxShareLibwmf = 0.05;
constexpr double kMaxShareInkscape = 0.01;

bool Have(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Comparison {
    int width = 0, height = 0;
    double differentShare = 1;
};

Comparison Compare(const std::string& ours, const std::string& theirs)
{
    RasterFile a, b;
    Comparison c;
    if (!LoadRasterPicture(ours, a) || !LoadRasterPicture(theirs, b))
        return c;
    c.width = a.image.Width();
    c.height = a.image.Height();
    if (b.image.Width() != c.width || b.image.Height() != c.height)
        return c;
    int different = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const geo::Colour p = a.image.GetPixel(x, y), q = b.image.GetPixel(x, y);
            if (std::abs(geo::RedOf(p) - geo::RedOf(q)) + std::abs(geo::GreenOf(p) - geo::GreenOf(q)) +
                    std::abs(geo::BlueOf(p) - geo::BlueOf(q)) >
                kColourTolerance)
                ++different;
        }
    c.differentShare = double(different) / (double(c.width) * c.height);
    return c;
}

class MetaOracleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("metaoracle-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = (dir_ / name).string();
        fixtures::WriteBytes(path, bytes);
        return path;
    }
    bool RenderOurs(const std::string& in, const std::string& out)
    {
        const std::string cmd =
            std::string(TINTONIA_BIN_DIR) + "/tintonia-cli render '" + in + "' '" + out + "' 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    }
    fs::path dir_;
};

}  // namespace

TEST_F(MetaOracleTest, WmfRenderingAgreesWithLibwmf)
{
    if (!Have("wmf2gd"))
        ORACLE_MISSING("wmf2gd (libwmf-bin) is not installed");
    for (const auto& [name, bytes] : fixtures::OracleWmfDrawings()) {
        SCOPED_TRACE(name);
        const std::string in = Write(name, bytes);
        const std::string ours = (dir_ / (name + ".ours.png")).string(),
                          theirs = (dir_ / (name + ".libwmf.png")).string();
        ASSERT_TRUE(RenderOurs(in, ours));
        RasterFile mine;
        ASSERT_TRUE(LoadRasterPicture(ours, mine));
        const std::string cmd = "wmf2gd -t png --maxsize --maxwidth=" + std::to_string(mine.image.Width()) +
            " --maxheight=" + std::to_string(mine.image.Height()) + " -o '" + theirs + "' '" + in + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const Comparison c = Compare(ours, theirs);
        EXPECT_LE(c.differentShare, kMaxShareLibwmf) << c.width << "x" << c.height;
        std::printf("%s: %.4f of the pixels differ from libwmf\n", name.c_str(), c.differentShare);
    }
}

TEST_F(MetaOracleTest, EmfRenderingAgreesWithInkscape)
{
    if (!Have("inkscape"))
        ORACLE_MISSING("inkscape is not installed");
    for (const auto& [name, bytes] : fixtures::OracleEmfDrawings()) {
        SCOPED_TRACE(name);
        const std::string in = Write(name, bytes);
        const std::string ours = (dir_ / (name + ".ours.png")).string(),
                          theirs = (dir_ / (name + ".inkscape.png")).string();
        ASSERT_TRUE(RenderOurs(in, ours));
        const std::string cmd = "inkscape '" + in + "' --export-type=png --export-filename='" + theirs +
            "' --export-background=white --export-background-opacity=1 >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const Comparison c = Compare(ours, theirs);
        EXPECT_LE(c.differentShare, kMaxShareInkscape) << c.width << "x" << c.height;
        std::printf("%s: %.4f of the pixels differ from Inkscape\n", name.c_str(), c.differentShare);
    }
}

// A drawing exported by a vector editor opens at its paper size on a 96-dpi
// screen, whether as EMF (bounds in the editor's 1200-dpi device pixels, size
// in the frame) or as WMF (placeable box at 1200 units per inch); the render
// command follows. Inkscape rounds an EMF's page up to whole millimetres
// (148 mm is written as 149 mm), so the two may differ by one millimetre.
TEST_F(MetaOracleTest, DrawingsFromAVectorEditorOpenAtTheirPaperSize)
{
    if (!Have("inkscape"))
        ORACLE_MISSING("inkscape is not installed");
    constexpr int kOneMillimetre = 4;  // 3.8 pixels at 96 dpi
    const std::string svg = (dir_ / "card.svg").string();
    std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"148mm\" height=\"119mm\" "
                          "viewBox=\"0 0 148 119\"><rect width=\"148\" height=\"119\" fill=\"#4a90d9\"/>"
                          "<rect x=\"10\" y=\"60\" width=\"128\" height=\"50\" fill=\"#3c7a2e\"/></svg>\n";
    for (const char* type : {"emf", "wmf"}) {
        SCOPED_TRACE(type);
        const std::string out = (dir_ / (std::string("card.") + type)).string();
        const std::string cmd =
            "inkscape '" + svg + "' --export-type=" + type + " --export-filename='" + out + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(out, std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int width = 0, height = 0;
        ASSERT_TRUE(meta::PictureSize(bytes, width, height));
        EXPECT_NEAR(width, 559, kOneMillimetre);
        EXPECT_NEAR(height, 450, kOneMillimetre);
        const std::string png = out + ".png";
        ASSERT_TRUE(RenderOurs(out, png));
        RasterFile rendered;
        ASSERT_TRUE(LoadRasterPicture(png, rendered));
        EXPECT_EQ(rendered.image.Width(), width);
        EXPECT_EQ(rendered.image.Height(), height);
        // The drawing fills the picture: the sky blue reaches the far corner.
        EXPECT_EQ(rendered.image.GetPixel(width - 6, 3), geo::Rgb(0x4a, 0x90, 0xd9)) << width << "x" << height;
    }
}
