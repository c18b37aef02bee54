// Picture files written by us and read back by ImageMagick (the independent
// decoder), and pictures ImageMagick writes read by us.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GifCodec.h"
#include "PictureFiles.h"
#include "ui/UiTypes.h"

namespace fs = std::filesystem;

namespace {

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tna-pictures-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// Pixels of a picture file as ImageMagick decodes them: R, G, B bytes, top row first.
std::vector<uint8_t> MagickPixels(const std::string& path)
{
    const std::string raw = path + ".rgb";
    const std::string command = "convert '" + path + "' -depth 8 rgb:'" + raw + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return {};
    std::ifstream in(raw, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Blocks of `colours` across a 37 x 23 picture, so that the width is odd.
geo::Image Bands(const std::vector<uint32_t>& colours, int block = 8)
{
    geo::Image image(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            image.SetPixel(x, y, colours[size_t((x / block + 3 * (y / block)) % int(colours.size()))]);
    return image;
}

int MaxDifference(const geo::Image& image, const std::vector<uint8_t>& rgb)
{
    if (rgb.size() != size_t(image.Width()) * image.Height() * 3)
        return 1000;
    int worst = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t c = image.GetPixel(x, y);
            const uint8_t* p = rgb.data() + (size_t(y) * image.Width() + x) * 3;
            worst = std::max({worst, std::abs(p[0] - geo::RedOf(c)), std::abs(p[1] - geo::GreenOf(c)),
                std::abs(p[2] - geo::BlueOf(c))});
        }
    return worst;
}

TEST_F(PictureFiles, WrittenFilesReadBackByImageMagick)
{
    const geo::Image picture = Bands(
        {geo::Rgb(200, 30, 40), geo::Rgb(20, 180, 90), geo::Rgb(250, 250, 10), geo::Rgb(0, 0, 0), geo::Rgb(255, 255, 255)});
    // JPEG is lossy; flat bands of saturated colours stay within this.
    const struct {
        const char* name;
        int tolerance;
    } cases[] = {{"a.bmp", 0}, {"a.gif", 0}, {"a.tga", 0}, {"a.tif", 0}, {"a.png", 0}, {"A.BMP", 0}, {"a.jpg", 140}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SaveRasterPicture(Path(c.name), picture)) << c.name;
        EXPECT_LE(MaxDifference(picture, MagickPixels(Path(c.name))), c.tolerance) << c.name;
        RasterFile back;
        ASSERT_TRUE(LoadRasterPicture(Path(c.name), back)) << c.name;
        ASSERT_EQ(back.image.Width(), 37);
        if (c.tolerance == 0) {
            EXPECT_EQ(back.image.GetPixel(5, 7), picture.GetPixel(5, 7)) << c.name;
            EXPECT_EQ(back.image.Row(22)[36] >> 24, 0u) << "alpha is cleared on load";
        }
    }
}

TEST_F(PictureFiles, GifBitsFollowTheColourCount)
{
    const struct {
        int colours, bits;
    } cases[] = {{2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(GifBitDepth(c.colours), c.bits);
        std::vector<uint32_t> colours;
        for (int i = 0; i < c.colours; ++i) colours.push_back(geo::Rgb(i * 13, 255 - i * 7, i * 5));
        const std::string path = Path("c" + std::to_string(c.colours) + ".gif");
        ASSERT_TRUE(SaveRasterPicture(path, Bands(colours, 1)));
        std::ifstream in(path, std::ios::binary);
        char header[13] = {};
        in.read(header, 13);
        EXPECT_EQ((uint8_t(header[10]) & 7) + 1, c.bits) << c.colours;
        EXPECT_EQ(MaxDifference(Bands(colours, 1), MagickPixels(path)), 0) << c.colours;
        RasterFile back;
        ASSERT_TRUE(LoadRasterPicture(path, back));
        EXPECT_TRUE(back.gif);
        EXPECT_EQ(back.depth, c.bits);
    }
}

TEST_F(PictureFiles, ManyColoursAreReducedToTwoHundredFiftySix)
{
    geo::Image photo(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) photo.SetPixel(x, y, geo::Rgb(x * 4, y * 4, (x + y) * 2));
    ASSERT_TRUE(SaveRasterPicture(Path("photo.gif"), photo));
    // Error diffusion over a 256-colour octree palette keeps a smooth ramp close.
    EXPECT_LE(MaxDifference(photo, MagickPixels(Path("photo.gif"))), 40);
}

TEST_F(PictureFiles, ReadsWhatImageMagickWrites)
{
    ASSERT_EQ(std::system(("convert -size 5x3 xc:'#336699' -fill '#FF0000' -draw 'point 4,0' -type TrueColor BMP3:'" +
                  Path("m.bmp") + "' && convert '" + Path("m.bmp") + "' '" + Path("m.GIF") + "' && convert '" +
                  Path("m.bmp") + "' '" + Path("m.png") + "' && convert '" + Path("m.bmp") + "' '" + Path("m.tif") +
                  "' && convert '" + Path("m.bmp") + "' '" + Path("m.tga") + "'")
                              .c_str()),
        0);
    for (const char* name : {"m.bmp", "m.GIF", "m.png", "m.tif", "m.tga"}) {
        RasterFile file;
        ASSERT_TRUE(LoadRasterPicture(Path(name), file)) << name;
        EXPECT_EQ(file.image.Width(), 5);
        EXPECT_EQ(file.image.GetPixel(0, 2), geo::Rgb(0x33, 0x66, 0x99)) << name;
        EXPECT_EQ(file.image.GetPixel(4, 0), geo::Rgb(255, 0, 0)) << name;
    }
}

TEST_F(PictureFiles, FailuresNameTheFileAndKeepThePicture)
{
    RasterFile file;
    ASSERT_TRUE(SaveRasterPicture(Path("keep.png"), Bands({0x112233})));
    ASSERT_TRUE(LoadRasterPicture(Path("keep.png"), file));
    std::ofstream(Path("broken.bmp")) << "BM not really";
    std::ofstream(Path("broken.gif")) << "GIF89a";
    for (const char* name : {"broken.bmp", "broken.gif", "missing.tga"}) {
        const FileResult r = LoadRasterPicture(Path(name), file);
        EXPECT_FALSE(r) << name;
        EXPECT_NE(r.error.find(name), std::string::npos) << r.error;
        EXPECT_EQ(file.image.Width(), 37) << "the previous picture stays";
    }
    const FileResult r = SaveRasterPicture(Path("no/such/dir/x.bmp"), file.image);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("x.bmp"), std::string::npos);
    EXPECT_FALSE(SaveRasterPicture(Path("x.xyz"), file.image));
}

TEST_F(PictureFiles, AnAnimatedGifOpensAtItsFirstFrame)
{
    ASSERT_EQ(std::system(("convert -size 4x4 xc:red xc:blue '" + Path("anim.gif") + "'").c_str()), 0);
    RasterFile file;
    const FileResult r = LoadRasterPicture(Path("anim.gif"), file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_NE(r.note.find("first of its 2 frames"), std::string::npos) << r.note;
    EXPECT_EQ(file.image.GetPixel(1, 1), geo::Rgb(255, 0, 0));
}

// Little-endian and big-endian fields of the hand-made headers below.
void Le(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) s[at + i] = char(v >> (8 * i));
}
void Be(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) s[at + i] = char(v >> (8 * (bytes - 1 - i)));
}

std::string BmpHeader(uint32_t width, uint32_t height, size_t size = 54)
{
    std::string b(size, '\0');
    b[0] = 'B', b[1] = 'M';
    Le(b, 2, uint32_t(size), 4);
    Le(b, 10, 54, 4);
    Le(b, 14, 40, 4);
    Le(b, 18, width, 4);
    Le(b, 22, height, 4);
    Le(b, 26, 1, 2);
    Le(b, 28, 24, 2);
    return b;
}

std::string TgaHeader(uint16_t width, uint16_t height)
{
    std::string t(18 + 64, '\0');
    t[2] = 2;  // uncompressed true colour
    Le(t, 12, width, 2);
    Le(t, 14, height, 2);
    t[16] = 24;
    return t;
}

std::string PngChunk(const std::string& type, const std::string& data)
{
    std::string c(8, '\0');
    Be(c, 0, uint32_t(data.size()), 4);
    c.replace(4, 4, type);
    return c + data + std::string(4, '\0');  // the CRC is not what this check looks at
}

std::string Png(uint32_t width, uint32_t height, bool cut)
{
    std::string ihdr(13, '\0');
    Be(ihdr, 0, width, 4);
    Be(ihdr, 4, height, 4);
    ihdr[8] = 8, ihdr[9] = 2;
    std::string png =
        std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + PngChunk("IDAT", std::string(40, 'x'));
    if (cut)
        return png.substr(0, 59);
    return png + PngChunk("IEND", "");
}

TEST_F(PictureFiles, HostileHeadersAreRefusedBeforeAnyDecoderSeesThem)
{
    // Each would make a decoder allocate gigabytes, overrun a buffer or loop.
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"huge.bmp", BmpHeader(50000, 50000), "need"},
        {"wide.bmp", BmpHeader(0x7FFFFFFF, 10), "need"},
        {"intmin.bmp", BmpHeader(10, 0x80000000u), "is not a picture's height"},
        {"tall.bmp", BmpHeader(10, 0x7F000072), "need"},
        {"zero.bmp", BmpHeader(0, 10), "is not a picture's"},
        {"huge.tga", TgaHeader(65535, 65535), "need"},
        {"short.tga", TgaHeader(100, 100), "need"},
        {"huge.png", Png(30000, 30000, false), "megapixel limit"},
        {"cut.png", Png(64, 64, true), "file ends inside the IDAT chunk"},
        {"nothing.png", std::string("\x89PNG\r\n\x1a\n", 8), "file ends before its end chunk"},
        {"noframe.jpg", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), "no frame header"},
        {"text.png", "just some words", "not a picture the preview reads"},
    };
    RasterFile file;
    ASSERT_TRUE(SaveRasterPicture(Path("keep.png"), Bands({0x112233})));
    ASSERT_TRUE(LoadRasterPicture(Path("keep.png"), file));
    for (const auto& c : cases) {
        std::ofstream(Path(c.name), std::ios::binary) << c.bytes;
        const FileResult r = LoadRasterPicture(Path(c.name), file);
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
        EXPECT_NE(r.error.find(c.name), std::string::npos) << r.error;
        EXPECT_EQ(file.image.Width(), 37) << "the previous picture stays";
    }
}

TEST_F(PictureFiles, TheContentDecidesTheFormatNotTheName)
{
    // ImageMagick's own pictures under names that do not say what they are.
    ASSERT_EQ(std::system(("convert -size 6x4 xc:'#336699' jpg:'" + Path("photo.png") + "'").c_str()), 0);
    ASSERT_EQ(std::system(("convert -size 6x4 xc:'#336699' png:'" + Path("drawing.bmp") + "'").c_str()), 0);
    for (const char* name : {"photo.png", "drawing.bmp"}) {
        RasterFile file;
        const FileResult r = LoadRasterPicture(Path(name), file);
        ASSERT_TRUE(r) << name << ": " << r.error;
        EXPECT_EQ(file.image.Width(), 6) << name;
        const uint32_t c = file.image.GetPixel(2, 2);
        EXPECT_NEAR(geo::RedOf(c), 0x33, 3) << name;
        EXPECT_NEAR(geo::BlueOf(c), 0x99, 3) << name;
    }
}

// tintonia-cli recolour: three flat areas and a three-colour scheme.
TEST_F(PictureFiles, RecolourCommandPaintsPlacesInLuminanceOrder)
{
    geo::Image picture(90, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x)
            picture.SetPixel(x, y,
                x < 30       ? geo::Rgb(10, 20, 30)
                    : x < 60 ? geo::Rgb(128, 128, 128)
                             : geo::Rgb(160, 150, 140));
    ASSERT_TRUE(SaveRasterPicture(Path("three.bmp"), picture));
    std::ofstream(Path("places.json"))
        << R"({"places": [{"seeds": [[5, 5]], "tolerance": 0}, {"seeds": [[40, 29]]}, {"seeds": [[89, 0]], "tolerance": 3}]})";
    const std::string command = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli recolour '" + Path("three.bmp") +
        "' --places '" + Path("places.json") + "' --scheme '#0000FF,#FF0000,#00FF00' '" + Path("out.png") +
        "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<uint8_t> rgb = MagickPixels(Path("out.png"));
    ASSERT_EQ(rgb.size(), 90u * 30 * 3);
    auto at = [&](int x, int y) {
        const uint8_t* p = rgb.data() + (size_t(y) * 90 + x) * 3;
        return geo::Rgb(p[0], p[1], p[2]);
    };
    // Brightest first: green (66.07), red (23.93), blue (10).
    for (int y : {0, 29}) {
        EXPECT_EQ(at(0, y), geo::Rgb(0, 255, 0));
        EXPECT_EQ(at(45, y), geo::Rgb(255, 0, 0));
        EXPECT_EQ(at(89, y), geo::Rgb(0, 0, 255));
    }
    const std::string bad = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli recolour '" + Path("three.bmp") +
        "' --places '" + Path("places.json") + "' --scheme '#zz0000' '" + Path("o.png") + "' 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
