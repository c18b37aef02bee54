// Scheme from a picture: flat colours found again, in the places' order, near
// duplicates taken as one, drawings weighed by their objects' visible areas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MetaDocument.h"
#include "MetaFixtures.h"
#include "MonitorState.h"
#include "SchemeExtraction.h"
#include "ui/MetaCanvas.h"
#include "TestToolkit.h"

namespace {

struct Band {
    geo::Colour colour;
    int rows;  // of 100
};

// A picture of horizontal bands, each a flat colour; `noise` adds a fixed
// pattern of up to ±noise a channel.
geo::Image Bands(const std::vector<Band>& bands, int width = 120, int noise = 0)
{
    int height = 0;
    for (const Band& b : bands) height += b.rows;
    geo::Image picture(width, height);
    int y = 0;
    for (const Band& b : bands)
        for (int r = 0; r < b.rows; ++r, ++y)
            for (int x = 0; x < width; ++x) {
                const int d = noise ? ((x * 7 + y * 13) % (2 * noise + 1)) - noise : 0;
                auto c = [&](int v) { return std::clamp(v + d, 0, 255); };
                picture.SetPixel(
                    x, y, geo::Rgb(c(geo::RedOf(b.colour)), c(geo::GreenOf(b.colour)), c(geo::BlueOf(b.colour))));
            }
    return picture;
}

double DeltaE(const MonitorState& m, uint32_t a, uint32_t b)
{
    const auto la = m.Lab(a), lb = m.Lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

constexpr geo::Colour kBlue = geo::Rgb(0, 48, 144), kYellow = geo::Rgb(240, 208, 64), kRed = geo::Rgb(192, 48, 48),
                     kWhite = geo::Rgb(232, 232, 232), kGreen = geo::Rgb(48, 160, 80);

struct Case {
    const char* name;
    std::vector<Band> bands;
    int count;
    int colourOrder;
    int width;
    int noise;
    std::vector<Band> expected;  // colours in order, share in hundredths
};

// Colours within ΔE 2 of the painted ones (the bins' means move noisy colours
// a little); shares within a hundredth.
TEST(SchemeExtraction, FindsTheFlatColoursInThePlacesOrder)
{
    const MonitorState monitor;
    const std::vector<Case> cases = {
        // Order 0: the four largest brightest first, then the fifth (green,
        // brighter than red and blue, stays last).
        {"five", {{kBlue, 40}, {kYellow, 25}, {kRed, 15}, {kWhite, 12}, {kGreen, 8}}, 5, 0, 120, 0,
            {{kWhite, 12}, {kYellow, 25}, {kRed, 15}, {kBlue, 40}, {kGreen, 8}}},
        {"five darkest first", {{kBlue, 40}, {kYellow, 25}, {kRed, 15}, {kWhite, 12}, {kGreen, 8}}, 5, 2, 120, 0,
            {{kBlue, 40}, {kRed, 15}, {kGreen, 8}, {kYellow, 25}, {kWhite, 12}}},
        {"two halves", {{kRed, 50}, {kYellow, 50}}, 2, 1, 120, 0, {{kYellow, 50}, {kRed, 50}}},
        {"fewer than asked", {{kRed, 30}, {kYellow, 70}}, 5, 1, 120, 0, {{kYellow, 70}, {kRed, 30}}},
        {"noisy", {{kBlue, 60}, {kWhite, 40}}, 3, 1, 120, 3, {{kWhite, 40}, {kBlue, 60}}},
        {"subsampled", {{kGreen, 20}, {kBlue, 30}, {kYellow, 50}}, 3, 1, 9000, 0,
            {{kYellow, 50}, {kGreen, 20}, {kBlue, 30}}},
    };
    for (const Case& c : cases) {
        const geo::Image picture = Bands(c.bands, c.width, c.noise);
        std::vector<ExtractedColour> taken = ClusterColours(PictureColours(picture), c.count, monitor);
        OrderAsPlaces(taken, c.colourOrder, monitor);
        ASSERT_EQ(taken.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < taken.size(); ++i) {
            EXPECT_LT(DeltaE(monitor, taken[i].colour, c.expected[i].colour), 2.0) << c.name << " colour " << i;
            EXPECT_NEAR(taken[i].share, c.expected[i].rows / 100.0, 0.01) << c.name << " colour " << i;
        }
        EXPECT_EQ(ClusterColours(PictureColours(picture), c.count, monitor).size(), taken.size()) << c.name;
    }
}

TEST(SchemeExtraction, NearDuplicatesAreOneColourAndDistinctOnesStayApart)
{
    const MonitorState monitor;
    const geo::Colour nearRed = geo::Rgb(198, 52, 50), farRed = geo::Rgb(220, 40, 90);
    ASSERT_LT(DeltaE(monitor, kRed, nearRed), kMergeDeltaE);
    ASSERT_GT(DeltaE(monitor, kRed, farRed), kMergeDeltaE + 4);

    // Asked for three, the near pair gives one colour with both shares.
    std::vector<ExtractedColour> merged = ClusterColours({{kRed, 30}, {nearRed, 20}, {kBlue, 50}}, 3, monitor);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_NEAR(merged[0].share + merged[1].share, 1.0, 1e-9);
    const ExtractedColour& red = merged[0].colour == kBlue ? merged[1] : merged[0];
    EXPECT_NEAR(red.share, 0.5, 1e-9);
    EXPECT_LT(DeltaE(monitor, red.colour, kRed), kMergeDeltaE);

    EXPECT_EQ(ClusterColours({{kRed, 30}, {farRed, 20}, {kBlue, 50}}, 3, monitor).size(), 3u);
    // One colour gives one; nothing gives nothing.
    EXPECT_EQ(ClusterColours({{kRed, 10}, {nearRed, 10}}, 5, monitor).size(), 1u);
    EXPECT_TRUE(ClusterColours({}, 5, monitor).empty());
    EXPECT_TRUE(PictureColours(geo::Image()).empty());
}

TEST(SchemeExtraction, ADrawingGivesItsObjectsColoursByVisibleArea)
{
    // A 200 x 100 drawing: white ground, a red square on its left half and a
    // blue square over the red one's top-left quarter.
    meta::WmfWriter w(200, 100);
    w.Select(w.CreateNullPen());
    const std::pair<meta::MetaColour, std::array<int, 4>> rects[] = {
        {meta::Rgb(255, 255, 255), {0, 0, 200, 100}},
        {meta::Rgb(192, 48, 48), {0, 0, 100, 100}},
        {meta::Rgb(0, 48, 144), {0, 0, 50, 50}},
    };
    for (const auto& [colour, r] : rects) {
        w.Select(w.CreateBrush(colour));
        w.Rectangle(r[0], r[1], r[2], r[3]);
    }
    const std::string path = ::testing::TempDir() + "extract-drawing.wmf";
    fixtures::WriteBytes(path, w.Finish());
    MetaDocument doc(ui::MakeRegionCanvas);
    ASSERT_TRUE(doc.Load(path, 0)) << doc.LastError();
    ASSERT_TRUE(doc.BuildRegions({}));
    ASSERT_EQ(doc.Objects().size(), 3u);

    const MonitorState monitor;
    std::vector<ExtractedColour> taken = ClusterColours(DrawingColours(doc), 3, monitor);
    OrderAsPlaces(taken, 1, monitor);
    // Null-pen rectangles may lose their last row and column: two hundredths.
    const std::pair<geo::Colour, double> expected[] = {{geo::Rgb(255, 255, 255), 0.5}, {kRed, 0.375}, {kBlue, 0.125}};
    ASSERT_EQ(taken.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(taken[i].colour, expected[i].first) << i;
        EXPECT_NEAR(taken[i].share, expected[i].second, 0.02) << i;
    }
}

}  // namespace
