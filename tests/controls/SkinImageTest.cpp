/*
 * Tests SkinImage drawing and cutting, and the control image table that LoadControlImages fills
 * from a layout file and a sheet in an archive. Patterned gives every pixel a distinct colour
 * except a diagonal pattern of the skin key colour, so a transparent draw can be checked pixel by
 * pixel against a copy of the destination taken before drawing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "ArchiveBuilder.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "SkinImage.h"
#include "ui/Palette.h"

namespace {

using ui::Rgb;

// A picture whose pixels are all different, with a pure blue pattern in it.
SkinImage Patterned(int w, int h)
{
    // Pixels where x + 2y is a multiple of 3 take the key colour, e.g. (0, 0) and (1, 1); the
    // others get Rgb(10x, 20y, 7), so (1, 0) is Rgb(10, 0, 7).
    SkinImage img;
    img.Create(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Dc().SetPixel(x, y, (x + 2 * y) % 3 == 0 ? ui::Palette::kSkinKey : Rgb(10 * x, 20 * y, 7));
    return img;
}

TEST(SkinImage, DrawTransparentLeavesTheDestinationUnderPureBlue)
{
    const SkinImage picture = Patterned(9, 7);
    const ui::Rect window{2, 1, 8, 6};
    // The loop runs once with the whole picture and once with only window, a 6 by 5 part starting
    // at (2, 1).
    for (const ui::Rect* part : {static_cast<const ui::Rect*>(nullptr), &window}) {
        ui::Image dest(12, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) dest.SetPixel(x, y, Rgb(200, 3 * x, 5 * y));
        const ui::Image before = dest;
        ui::DeviceContext dc(dest);
        ASSERT_TRUE(
            picture.DrawTransparent(dc, ui::Palette::kSkinKey, 5, 4, part));  // runs past the right and bottom edges
        const ui::Rect r = part ? *part : ui::Rect{0, 0, 9, 7};
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 12; ++x) {
                // Maps each destination pixel back to the source: with window, destination (5, 4)
                // is source (2, 1); anything outside the drawn part or under the key colour must
                // keep its old value.
                const int sx = x - 5 + r.left, sy = y - 4 + r.top;
                const bool inside = sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom;
                const ui::Colour src = inside ? picture.Picture().GetPixel(sx, sy) : ui::Palette::kSkinKey;
                EXPECT_EQ(dest.GetPixel(x, y), src == ui::Palette::kSkinKey ? before.GetPixel(x, y) : src)
                    << x << "," << y;
            }
    }
}

TEST(SkinImage, InvalidImagesDrawNothing)
{
    SkinImage none;
    ui::Image dest(4, 4);
    dest.Fill(Rgb(1, 2, 3));
    ui::DeviceContext dc(dest);
    // A default SkinImage holds no picture, so every draw reports false and the destination keeps
    // its fill.
    EXPECT_FALSE(none.Draw(dc, 0, 0));
    EXPECT_FALSE(none.DrawTransparent(dc, ui::Palette::kSkinKey, 0, 0));
    EXPECT_FALSE(none.StretchDraw(dc, 0, 0, 4, 4));
    EXPECT_EQ(dest.GetPixel(0, 0), Rgb(1, 2, 3));
    EXPECT_FALSE(none.CopyBitmap(nullptr));
    EXPECT_FALSE(none.IsValid());
    SkinImage cut;
    // An empty rectangle is refused, while {1, 1, 3, 4} cuts a 2 by 3 piece whose first pixel is
    // the source's (1, 1).
    EXPECT_FALSE(cut.CutFrom(Patterned(4, 4), {}));
    EXPECT_TRUE(cut.CutFrom(Patterned(4, 4), {1, 1, 3, 4}));
    EXPECT_EQ(cut.Width(), 2);
    EXPECT_EQ(cut.Height(), 3);
    EXPECT_EQ(cut.Picture().GetPixel(0, 0), Patterned(4, 4).Picture().GetPixel(1, 1));
    // Copying a bitmap releases what the image held.
    ui::Image small(2, 1);
    EXPECT_TRUE(cut.CopyBitmap(&small));
    EXPECT_EQ(cut.Width(), 2);
    EXPECT_EQ(cut.Height(), 1);
}

TEST(SkinImage, ControlImagesFollowTheLayout)
{
    const std::string dir = ::testing::TempDir();
    const std::string layout = dir + "/ci-layout.ini", archive = dir + "/ci-archive.cif";
    // OK_ON is a rectangle on the sheet and OK_OFF a plain integer, which the table does not turn
    // into an image.
    std::ofstream(layout, std::ios::binary) << "[CONTROL]\r\nOK_ON = (1, 0, 3, 2)\r\nOK_OFF = 1000\r\n";
    BmpFields sheet;
    sheet.width = 4;
    sheet.height = 2;
    // The first four values form the top row; 0x0000FF is the key colour and 0x00FF00 green.
    sheet.pixels = {0, 0x0000FF, 0x00FF00, 0, 0, 0, 0, 0};
    const auto bytes = MakeArchive({{"ConsonaIcon", MakeBmp(sheet)}});
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    // A missing layout makes the load fail and leaves OK_ON invalid.
    EXPECT_FALSE(LoadControlImages((dir + "/missing.ini").c_str(), archive.c_str()));
    EXPECT_FALSE(ControlImage("OK_ON").IsValid());
    ASSERT_TRUE(LoadControlImages(layout.c_str(), archive.c_str()));
    const SkinImage& ok = ControlImage("OK_ON");
    ASSERT_TRUE(ok.IsValid());
    // Width 2 is right minus left of (1, 0, 3, 2), and the image's first pixel is the sheet's (1,
    // 0).
    EXPECT_EQ(ok.Width(), 2);
    EXPECT_EQ(ok.Picture().GetPixel(0, 0), ui::Palette::kSkinKey);
    EXPECT_EQ(ok.Picture().GetPixel(1, 0), Rgb(0, 255, 0));
    EXPECT_FALSE(ControlImage("OK_OFF").IsValid());
    // A key the layout does not name gives an invalid image rather than an error.
    EXPECT_FALSE(ControlImage("CHECK_ON").IsValid());
    std::remove(layout.c_str());
    std::remove(archive.c_str());
}

}  // namespace
