// The view's picture composed at the size it is shown against the full-size
// composition averaged down by hand and against the toolkit's smooth scaling
// the view used before; saves at full size; the row bands the work is shared
// out in.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <utility>

#include "MonitorState.h"
#include "PictureFiles.h"
#include "PreviewDocument.h"
#include "RegionOps.h"
#include "RowBands.h"
#include "ui/DeviceContext.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 900, kH = 600;  // large enough to be shared among cores

// Grain over three flat bands, so that boxes mix places, grain and edges.
geo::Image Photo()
{
    geo::Image p(kW, kH);
    uint32_t seed = 7;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int band = (y + int(40 * std::sin(x * 0.02))) / 150;
            p.SetPixel(x, y,
                band == 1 || band == 3 ? geo::Rgb(30 + band * 40, 90, 160)
                                       : geo::Rgb(int(seed >> 24), int((seed >> 16) & 0xFF), int((seed >> 8) & 0xFF)));
        }
    }
    return p;
}

// The composed picture averaged over width x height equal boxes, each
// picture pixel weighed by its share inside the box, in doubles: the
// reference the shown picture must match to the rounding.
geo::Image AveragedDown(const geo::Image& full, const geo::Rect& source, int width, int height)
{
    geo::Image out(width, height);
    const double rx = double(source.Width()) / width, ry = double(source.Height()) / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double x0 = x * rx, x1 = (x + 1) * rx, y0 = y * ry, y1 = (y + 1) * ry;
            double r = 0, g = 0, b = 0, total = 0;
            for (int sy = int(y0); sy < int(std::ceil(y1)); ++sy) {
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
                for (int sx = int(x0); sx < int(std::ceil(x1)); ++sx) {
                    const double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, double(sx)));
                    const geo::Colour c = full.GetPixel(source.left + sx, source.top + sy);
                    r += w * geo::RedOf(c);
                    g += w * geo::GreenOf(c);
                    b += w * geo::BlueOf(c);
                    total += w;
                }
            }
            out.SetPixel(
                x, y, geo::Rgb(int(std::lround(r / total)), int(std::lround(g / total)), int(std::lround(b / total))));
        }
    }
    return out;
}

// The full composition as the view showed it before: the toolkit's smooth
// scaling of the visible part.
geo::Image SmoothlyScaled(const geo::Image& full, const geo::Rect& source, int width, int height)
{
    geo::Image out(width, height);
    ui::DeviceContext dc(out);
    dc.StretchBlt(0, 0, width, height, full, source.left, source.top, source.Width(), source.Height());
    return out;
}

// The largest difference of any channel of any pixel; -1 for different sizes.
int Difference(const geo::Image& a, const geo::Image& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int most = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const geo::Colour p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            most = std::max({most, std::abs(geo::RedOf(p) - geo::RedOf(q)), std::abs(geo::GreenOf(p) - geo::GreenOf(q)),
                std::abs(geo::BlueOf(p) - geo::BlueOf(q))});
        }
    }
    return most;
}

class ShownPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tna-shown-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        photo_ = Photo();
        ASSERT_TRUE(SaveRasterPicture(Path("photo.bmp"), photo_));
        ASSERT_TRUE(doc_.Open(Path("photo.bmp")));
        // Two bands, and a block over part of the first: the later place
        // paints over the earlier one where they meet.
        ASSERT_TRUE(doc_.ApplyAreas({RegionOps::Flood(photo_, 10, 200), RegionOps::Flood(photo_, 10, 500),
            geo::Region(geo::Rect{300, 100, 700, 260})}));
        SetScheme({geo::Rgb(250, 40, 40), geo::Rgb(20, 20, 200), geo::Rgb(40, 200, 40)});
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void SetScheme(const std::vector<uint32_t>& colours) { doc_.SetSchemeColors(colours.data(), int(colours.size())); }

    fs::path dir_;
    MonitorState monitor_;
    PreviewDocument doc_{monitor_};
    geo::Image photo_;
};

// Views as the zoom and the scroll bars make them: the whole picture reduced
// evenly and unevenly, a scrolled part, and a part at 100 % or enlarged (shown
// at the source's own size).
TEST_F(ShownPictureTest, TheViewShowsTheComposedPictureAveragedDown)
{
    struct Case {
        const char* what;
        geo::Rect source;
        int width, height, shownWidth, shownHeight;
    } cases[] = {
        {"a tenth", {0, 0, kW, kH}, 90, 60, 90, 60},
        {"an uneven reduction", {0, 0, kW, kH}, 277, 131, 277, 131},
        {"a slight reduction", {0, 0, kW, kH}, 810, 540, 810, 540},
        {"a scrolled part", {150, 90, 830, 517}, 227, 143, 227, 143},
        {"at 100 %", {120, 50, 580, 390}, 460, 340, 460, 340},
        {"enlarged", {400, 150, 630, 320}, 460, 340, 230, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slider steps: new colours, then a place fewer shown (the block
        // uncovers the band under it again).
        const std::vector<std::vector<uint32_t>> schemes = {
            {geo::Rgb(250, 40, 40), geo::Rgb(20, 20, 200), geo::Rgb(40, 200, 40)},
            {geo::Rgb(90, 200, 250), geo::Rgb(255, 255, 0), geo::Rgb(128, 0, 128)},
            {geo::Rgb(10, 10, 10), geo::Rgb(240, 240, 240)}};
        for (size_t s = 0; s < schemes.size(); ++s) {
            SCOPED_TRACE("scheme " + std::to_string(s));
            SetScheme(schemes[s]);
            const geo::Image shown = doc_.Shown(c.source, c.width, c.height);
            ASSERT_EQ(shown.Width(), c.shownWidth);
            ASSERT_EQ(shown.Height(), c.shownHeight);
            // Box edges fall on 1/256 of a pixel: in boxes barely larger than
            // a pixel, an edge pixel of full contrast moves the average by up
            // to two levels.
            EXPECT_LE(Difference(shown, AveragedDown(doc_.Output(), c.source, c.shownWidth, c.shownHeight)), 2);
            // The toolkit weighs the same shares in coarser fixed point, a
            // few levels off where reductions are slight.
            if (c.shownWidth == c.width) {
                EXPECT_LE(Difference(shown, SmoothlyScaled(doc_.Output(), c.source, c.width, c.height)), 3);
            }
        }
    }
}

// Whatever changes the picture or the places reaches the view, not only colours.
TEST_F(ShownPictureTest, FillsUndoAndNewPlacesReachTheView)
{
    const geo::Rect all{0, 0, kW, kH};
    auto matches = [&] { return Difference(doc_.Shown(all, 100, 70), AveragedDown(doc_.Output(), all, 100, 70)); };
    ASSERT_LE(matches(), 1);
    const geo::Image before = doc_.Shown(all, 100, 70);
    // The lower band is taken from its place and filled on the picture.
    ASSERT_EQ(doc_.Fill(10, 500, geo::Rgb(255, 0, 255), true), PreviewDocument::FillOutcome::Painted);
    EXPECT_LE(matches(), 1) << "after a fill";
    EXPECT_GT(Difference(doc_.Shown(all, 100, 70), before), 100);
    ASSERT_TRUE(doc_.Undo());
    EXPECT_EQ(Difference(doc_.Shown(all, 100, 70), before), 0) << "after undo";
    ASSERT_TRUE(doc_.ApplyAreas({RegionOps::Flood(photo_, 10, 500)}));
    EXPECT_LE(matches(), 1) << "after new places";
    doc_.Rotate();
    EXPECT_LE(matches(), 1) << "after a rotation";
}

// A save writes the composition at the picture's own size, whatever the view showed.
TEST_F(ShownPictureTest, SavesAreWrittenAtFullSize)
{
    const geo::Image shown = doc_.Shown({0, 0, kW, kH}, 90, 60);
    ASSERT_EQ(shown.Width(), 90);
    SetScheme({geo::Rgb(1, 2, 3), geo::Rgb(200, 100, 50), geo::Rgb(60, 70, 80)});
    doc_.Shown({0, 0, kW, kH}, 90, 60);
    ASSERT_TRUE(doc_.Save(Path("saved.bmp")));
    RasterFile saved;
    ASSERT_TRUE(LoadRasterPicture(Path("saved.bmp"), saved));
    ASSERT_EQ(saved.image.Width(), kW);
    ASSERT_EQ(saved.image.Height(), kH);
    EXPECT_EQ(Difference(saved.image, doc_.Output()), 0);
    // The block, painted last, shows in its own colour at full size.
    const SchemePlaces& places = std::as_const(doc_).Places();
    EXPECT_EQ(saved.image.GetPixel(500, 200), places.Colours()[2]);
}

TEST(RowBands, EveryRowIsWorkedOnceWhateverTheSplit)
{
    for (const std::pair<int, int64_t>& job : {std::pair{1, int64_t(1) << 30}, std::pair{3, int64_t(1) << 20},
             std::pair{1000, int64_t(1000)}, std::pair{7, int64_t(1)}, std::pair{0, int64_t(1000)}}) {
        const int rows = job.first;
        const int64_t pixelsPerRow = job.second;
        SCOPED_TRACE(std::to_string(rows) + " rows");
        std::vector<std::atomic<int>> visits(size_t(rows) + 1);
        ForRowBands(rows, pixelsPerRow, [&](int top, int bottom) {
            EXPECT_LE(0, top);
            EXPECT_LE(top, bottom);
            EXPECT_LE(bottom, rows);
            for (int y = top; y < bottom; ++y) ++visits[size_t(y)];
        });
        for (int y = 0; y < rows; ++y) EXPECT_EQ(visits[size_t(y)].load(), 1) << "row " << y;
    }
}

}  // namespace
