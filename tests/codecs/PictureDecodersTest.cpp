// Real-world pictures each decoder must read as ImageMagick does: BMP with
// V4/V5 headers, transparency in TIFF, GIF and palette PNG, CMYK JPEG,
// floating-point TIFF; alpha kept on saving; damage named by its reason.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ByteOrder.h"
#include "Oracle.h"
#include "PictureFiles.h"
#include "ui/UiTypes.h"

namespace fs = std::filesystem;

namespace {

class PictureDecoders : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("convert -version > /dev/null 2>&1") != 0)
            ORACLE_MISSING("ImageMagick's convert is not installed");
        dir_ = fs::temp_directory_path() / ("tna-decoders-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    bool Run(const std::string& command) const { return std::system((command + " 2>/dev/null").c_str()) == 0; }
    // `size` pixels of RGBA bytes, top row first, as ImageMagick reads `path`.
    std::vector<uint8_t> MagickRgba(const std::string& path) const
    {
        const std::string raw = path + ".rgba";
        if (!Run("convert '" + path + "' -depth 8 rgba:'" + raw + "'"))
            return {};
        std::ifstream in(raw, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A 7 x 5 picture with an opaque ramp, a see-through column and a
    // half-transparent one, as raw RGBA that ImageMagick turns into `path`.
    std::vector<uint8_t> MakeRgba(const std::string& path, const std::string& options = "") const
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const uint8_t a = x == 0 ? 0 : x == 6 ? 128 : 255;
                rgba.insert(rgba.end(), {uint8_t(x * 36), uint8_t(y * 60), uint8_t(200 - x * 20), a});
            }
        std::ofstream(path + ".in", std::ios::binary)
            .write(reinterpret_cast<const char*>(rgba.data()), long(rgba.size()));
        EXPECT_TRUE(Run("convert -size 7x5 -depth 8 rgba:'" + path + ".in' " + options + " '" + path + "'")) << path;
        return rgba;
    }
    fs::path dir_;
};

uint32_t Argb(const std::vector<uint8_t>& rgba, size_t i)
{
    return uint32_t(rgba[i * 4 + 3]) << 24 | uint32_t(rgba[i * 4]) << 16 | uint32_t(rgba[i * 4 + 1]) << 8 |
        rgba[i * 4 + 2];
}

// The largest channel difference between our picture and ImageMagick's RGB.
int Worst(const geo::Image& image, const std::vector<uint8_t>& rgba)
{
    if (rgba.size() != size_t(image.Width()) * image.Height() * 4)
        return 1000;
    int worst = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t c = image.GetPixel(x, y);
            const uint8_t* p = rgba.data() + (size_t(y) * image.Width() + x) * 4;
            worst = std::max({worst, std::abs(p[0] - geo::RedOf(c)), std::abs(p[1] - geo::GreenOf(c)),
                std::abs(p[2] - geo::BlueOf(c))});
        }
    return worst;
}

void Le(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) s[at + i] = char(v >> (8 * i));
}

// A 3 x 2 24-bit BMP whose information header has `infoSize` bytes (40: V3,
// 108: V4, 124: V5), the pixels right after it.
std::string Bmp(uint32_t infoSize)
{
    const uint32_t stride = 12, at = 14 + infoSize;
    std::string b(at + stride * 2, '\0');
    b[0] = 'B', b[1] = 'M';
    Le(b, 2, uint32_t(b.size()), 4);
    Le(b, 10, at, 4);
    Le(b, 14, infoSize, 4);
    Le(b, 18, 3, 4);
    Le(b, 22, 2, 4);
    Le(b, 26, 1, 2);
    Le(b, 28, 24, 2);
    if (infoSize > 40)
        b.replace(14 + 56, 4, "BGRs");  // colour space: sRGB
    for (int y = 0; y < 2; ++y)         // bottom row first
        for (int x = 0; x < 3; ++x) {
            const size_t p = at + size_t(y) * stride + size_t(x) * 3;
            b[p] = char(10 * x), b[p + 1] = char(100 + y), b[p + 2] = char(200 + x);
        }
    return b;
}

TEST_F(PictureDecoders, BmpWithEveryHeaderVersionOpens)
{
    for (uint32_t infoSize : {40u, 108u, 124u}) {
        const std::string name = Path("v" + std::to_string(infoSize) + ".bmp");
        std::ofstream(name, std::ios::binary) << Bmp(infoSize);
        RasterFile file;
        const FileResult r = LoadRasterPicture(name, file);
        ASSERT_TRUE(r) << infoSize << ": " << r.error;
        EXPECT_EQ(file.image.GetPixel(2, 1), geo::Rgb(202, 100, 20)) << infoSize;  // the bottom row
        EXPECT_EQ(file.image.GetPixel(0, 0), geo::Rgb(200, 101, 0)) << infoSize;
    }
    // ImageMagick writes V5 headers by default, with alpha as bit fields when
    // the picture has some.
    for (const char* name : {"im.bmp", "im-alpha.bmp"}) {
        const std::string path = Path(name);
        const std::vector<uint8_t> rgba = MakeRgba(path, std::string(name) == "im.bmp" ? "-alpha off" : "");
        std::ifstream in(path, std::ios::binary);
        char head[18] = {};
        in.read(head, 18);
        ASSERT_GE(uint8_t(head[14]), 108) << name << " has a V4 or V5 header";
        RasterFile file;
        const FileResult r = LoadRasterPicture(path, file);
        ASSERT_TRUE(r) << name << ": " << r.error;
        EXPECT_LE(Worst(file.straight.IsValid() ? file.straight : file.image, MagickRgba(path)), 0) << name;
    }
}

TEST_F(PictureDecoders, TransparencyShowsOverTheBackgroundAndStaysHalfTransparent)
{
    const geo::Colour background = geo::Rgb(236, 236, 236);
    for (const char* name : {"a.tif", "a.png", "a.tga"}) {
        const std::string path = Path(name);
        const std::vector<uint8_t> rgba = MakeRgba(path);
        RasterFile file;
        const FileResult r = LoadRasterPicture(path, file, background);
        ASSERT_TRUE(r) << name << ": " << r.error;
        ASSERT_TRUE(file.straight.IsValid()) << name;
        for (int i : {0, 3, 6, 34}) {
            const int x = i % 7, y = i / 7;
            // Straight colour, alpha as in the file; the shown pixel is the mix.
            EXPECT_EQ(file.straight.Row(y)[x], Argb(rgba, size_t(i))) << name << " pixel " << i;
            const uint32_t a = rgba[size_t(i) * 4 + 3];
            const int red = int((rgba[size_t(i) * 4] * a + 236 * (255 - a) + 127) / 255);
            EXPECT_EQ(geo::RedOf(file.image.GetPixel(x, y)), red) << name << " pixel " << i;
            EXPECT_EQ(file.image.Row(y)[x] >> 24, 0u);
        }
    }
    // Palette pictures: a GIF's transparent colour, a palette PNG's tRNS.
    for (const char* name : {"p.gif", "p.png"}) {
        const std::string path = Path(name);
        MakeRgba(Path("src.png"));
        const std::string kind = std::string(name) == "p.png" ? "PNG8:" : "";
        ASSERT_TRUE(Run("convert -size 7x5 -depth 8 rgba:'" + Path("src.png") +
            ".in' -channel A -threshold 60% +channel " + kind + "'" + path + "'"));
        RasterFile file;
        const FileResult r = LoadRasterPicture(path, file, background);
        ASSERT_TRUE(r) << name << ": " << r.error;
        ASSERT_TRUE(file.straight.IsValid()) << name;
        EXPECT_EQ(file.straight.Row(2)[0] >> 24, 0u) << name;
        EXPECT_EQ(file.image.GetPixel(0, 2), background) << name;
        EXPECT_EQ(file.straight.Row(2)[3] >> 24, 255u) << name;
    }
}

TEST_F(PictureDecoders, SavingKeepsAlphaWhereTheFormatHoldsIt)
{
    const std::string source = Path("in.png");
    const std::vector<uint8_t> rgba = MakeRgba(source);
    RasterFile file;
    ASSERT_TRUE(LoadRasterPicture(source, file, geo::Rgb(236, 236, 236)));
    geo::Image shown = file.image;
    shown.SetPixel(0, 4, geo::Rgb(1, 2, 3));  // recoloured by the user: opaque from now on
    for (const char* name : {"out.png", "out.tif", "out.tga"}) {
        const std::string path = Path(name);
        ASSERT_TRUE(SaveRasterPicture(path, shown, file)) << name;
        const std::vector<uint8_t> back = MagickRgba(path);
        ASSERT_EQ(back.size(), rgba.size()) << name;
        for (size_t i = 0; i < 35; ++i)
            if (i == 28)
                continue;                   // the recoloured pixel, below
            else if (rgba[i * 4 + 3] != 0)  // the colour under alpha 0 is nobody's
                EXPECT_EQ(Argb(back, i), Argb(rgba, i)) << name << " pixel " << i;
            else
                EXPECT_EQ(back[i * 4 + 3], 0) << name << " pixel " << i;
        EXPECT_EQ(Argb(back, 28), 0xFF010203u) << name;
    }
    // GIF: see-through below half alpha, opaque from half up.
    ASSERT_TRUE(SaveRasterPicture(Path("out.gif"), shown, file));
    const std::vector<uint8_t> gif = MagickRgba(Path("out.gif"));
    ASSERT_EQ(gif.size(), rgba.size());
    EXPECT_EQ(gif[0 * 4 + 3], 0);
    EXPECT_EQ(Argb(gif, 3), Argb(rgba, 3));
    EXPECT_EQ(Argb(gif, 6), Argb(rgba, 6) | 0xFF000000u);
    EXPECT_EQ(Argb(gif, 28), 0xFF010203u);
    RasterFile back;
    ASSERT_TRUE(LoadRasterPicture(Path("out.gif"), back, geo::Rgb(236, 236, 236)));
    EXPECT_EQ(back.image.GetPixel(0, 0), geo::Rgb(236, 236, 236));
    // Formats without alpha get the picture as it is shown.
    ASSERT_TRUE(SaveRasterPicture(Path("out.bmp"), shown, file));
    EXPECT_EQ(Worst(shown, MagickRgba(Path("out.bmp"))), 0);
}

TEST_F(PictureDecoders, CmykJpegMatchesImageMagick)
{
    const std::string path = Path("cmyk.jpg");
    MakeRgba(Path("rgb.png"));
    ASSERT_TRUE(Run("convert '" + Path("rgb.png") + "' -alpha off -colorspace CMYK -quality 95 '" + path + "'"));
    ASSERT_TRUE(Run("identify -format %[colorspace] '" + path + "' | grep -q CMYK"));
    RasterFile file;
    const FileResult r = LoadRasterPicture(path, file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(file.depth, 4);
    // Both take the same decoded samples; only the rounding of C'K'/255 may differ.
    EXPECT_LE(Worst(file.image, MagickRgba(path)), 1);
}

// A one-row floating-point TIFF made by hand: grey samples `values`.
std::string FloatTiff(const std::vector<float>& values)
{
    const uint32_t w = uint32_t(values.size());
    const uint16_t tags[][2] = {
        {256, 4}, {257, 4}, {258, 3}, {259, 3}, {262, 3}, {273, 4}, {277, 3}, {278, 4}, {279, 4}, {339, 3}};
    const uint32_t count = 10, pixelsAt = 8 + 2 + count * 12 + 4;
    const uint32_t values32[] = {w, 1, 32, 1, 1, pixelsAt, 1, 1, w * 4, 3};
    std::string t(pixelsAt + w * 4, '\0');
    t.replace(0, 4, "II*\0", 4);
    Le(t, 4, 8, 4);
    Le(t, 8, count, 2);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = 10 + i * 12;
        Le(t, e, tags[i][0], 2);
        Le(t, e + 2, tags[i][1], 2);
        Le(t, e + 4, 1, 4);
        Le(t, e + 8, values32[i], tags[i][1] == 3 ? 2 : 4);
    }
    std::memcpy(t.data() + pixelsAt, values.data(), values.size() * 4);
    return t;
}

TEST_F(PictureDecoders, FloatTiffIsClampedAndScaled)
{
    const std::vector<float> values = {-0.5f, 0.0f, 0.25f, 0.5f, 1.0f, 7.0f, NAN};
    std::ofstream(Path("f.tif"), std::ios::binary) << FloatTiff(values);
    RasterFile file;
    const FileResult r = LoadRasterPicture(Path("f.tif"), file);
    ASSERT_TRUE(r) << r.error;
    const int expected[] = {0, 0, 64, 128, 255, 255, 0};
    for (int x = 0; x < 7; ++x) EXPECT_EQ(geo::GreenOf(file.image.GetPixel(x, 0)), expected[x]) << x;
    // As ImageMagick writes one: 32-bit floating-point RGB.
    const std::string im = Path("im-float.tif");
    MakeRgba(Path("ramp.png"));
    ASSERT_TRUE(Run(
        "convert '" + Path("ramp.png") + "' -alpha off -define quantum:format=floating-point -depth 32 '" + im + "'"));
    ASSERT_TRUE(LoadRasterPicture(im, file)) << "float RGB";
    EXPECT_LE(Worst(file.image, MagickRgba(im)), 1);
}

// An Exif block (APP1) holding only an orientation, in either byte order,
// put right after the JPEG's start marker.
std::string WithOrientation(const std::string& jpeg, int orientation, bool little)
{
    std::string tiff(8 + 2 + 12 + 4, '\0');
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) tiff[at + i] = char(v >> (8 * (little ? i : bytes - 1 - i)));
    };
    tiff.replace(0, 4, little ? std::string("II*\0", 4) : std::string("MM\0*", 4));
    put(4, 8, 4);
    put(8, 1, 2);
    put(10, 0x0112, 2);
    put(12, 3, 2);
    put(14, 1, 4);
    put(18, uint32_t(orientation), 2);
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const size_t length = body.size() + 2;
    return jpeg.substr(0, 2) + "\xFF\xE1" + char(length >> 8) + char(length & 0xFF) + body + jpeg.substr(2);
}

// A photo is turned and mirrored as its Exif orientation says, the way
// ImageMagick's -auto-orient shows it; an orientation out of range is ignored.
TEST_F(PictureDecoders, JpegFollowsItsExifOrientation)
{
    // 32 x 16, a red block in the top-left quarter: every orientation differs.
    ASSERT_TRUE(Run(
        "convert -size 32x16 xc:white -fill red -draw 'rectangle 0,0 15,7' -quality 95 '" + Path("base.jpg") + "'"));
    std::ifstream in(Path("base.jpg"), std::ios::binary);
    const std::string base{std::istreambuf_iterator<char>(in), {}};
    for (int orientation = 0; orientation <= 9; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string path = Path("o" + std::to_string(orientation) + ".jpg");
        std::ofstream(path, std::ios::binary) << WithOrientation(base, orientation, orientation % 2 == 0);
        RasterFile file;
        const FileResult r = LoadRasterPicture(path, file);
        ASSERT_TRUE(r) << r.error;
        const bool across = orientation >= 5 && orientation <= 8;
        EXPECT_EQ(file.image.Width(), across ? 16 : 32);
        const std::string upright = path + ".png";
        ASSERT_TRUE(Run("convert '" + path + "' " + (orientation >= 1 && orientation <= 8 ? "-auto-orient " : "") +
            "'" + upright + "'"));
        EXPECT_LE(Worst(file.image, MagickRgba(upright)), 2);
    }
}

uint32_t Be32(const std::string& s, size_t at) { return bytes::Be32(bytes::AsBytes(s.data() + at)); }

TEST_F(PictureDecoders, DamageIsNamedByItsReason)
{
    // A PNG whose chunks are whole but whose compressed data stops halfway.
    ASSERT_TRUE(Run("convert -size 40x30 gradient:red-blue '" + Path("whole.png") + "'"));
    std::ifstream in(Path("whole.png"), std::ios::binary);
    std::string png{std::istreambuf_iterator<char>(in), {}};
    const size_t idat = png.find("IDAT") - 4;
    const uint32_t length = Be32(png, idat);
    std::string data = png.substr(idat + 8, length / 2);
    std::string chunk(8, '\0');
    for (int i = 0; i < 4; ++i) chunk[size_t(i)] = char(data.size() >> (24 - 8 * i));
    chunk.replace(4, 4, "IDAT");
    chunk += data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), uInt(chunk.size() - 4));
    for (int i = 0; i < 4; ++i) chunk += char(crc >> (24 - 8 * i));
    std::ofstream(Path("cut.png"), std::ios::binary) << png.substr(0, idat) + chunk + png.substr(idat + 12 + length);
    // A JPEG cut inside its entropy-coded data: shown as far as it goes, with a note.
    ASSERT_TRUE(Run("convert -size 64x64 gradient:red-blue '" + Path("whole.jpg") + "'"));
    std::ifstream jin(Path("whole.jpg"), std::ios::binary);
    const std::string jpeg{std::istreambuf_iterator<char>(jin), {}};
    std::ofstream(Path("cut.jpg"), std::ios::binary) << jpeg.substr(0, jpeg.size() - 200);

    RasterFile file;
    FileResult r = LoadRasterPicture(Path("cut.png"), file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("PNG: file ends inside the image data"), std::string::npos) << r.error;
    r = LoadRasterPicture(Path("cut.jpg"), file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_NE(r.note.find("JPEG: Premature end"), std::string::npos) << r.note;
    EXPECT_EQ(file.image.Width(), 64);
}

// Sizes whose pixel counts overflow 64 bits when multiplied out.
TEST(PictureSizes, SidesNearTheLimitsOfTheirFieldsAreRefused)
{
    std::string tiff = FloatTiff({0.5f});
    Le(tiff, 10 + 8, 0xFFFFFFF0u, 4);  // width
    Le(tiff, 22 + 8, 0xFFFFFFF0u, 4);  // height
    std::string bmp = Bmp(40);
    Le(bmp, 18, 0x7FFFFFFF, 4);
    Le(bmp, 22, 0x7FFFFFFF, 4);
    Le(bmp, 28, 32, 2);
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {{"huge.tif", tiff, "megapixel limit"}, {"huge.bmp", bmp, "more bytes than any file holds"}};
    for (const auto& c : cases) {
        RasterFile file;
        const FileResult r = DecodeRasterPicture(c.bytes, "", c.name, file);
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

// A run-length Targa packet holds at most 128 pixels, so a file too short for
// its pixels even at that rate is refused before the decoder (which read past
// its own buffer on this one) sees it.
TEST(PictureSizes, RunLengthTargaTooShortForItsPixelsIsRefused)
{
    const std::string tga("\x00\x00\x0a\xbe\x00\x00\x5d\xf1\xff\x00\x01\x00\x00\x01\xe0\x00\x10\x4a\x01", 19);
    RasterFile file;
    const FileResult r = DecodeRasterPicture(tga, "tga", "short.tga", file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("256 x 224 pixels need 1362 bytes; the file has 19"), std::string::npos) << r.error;
}

// Our Targa reader on the codings it meets: run-length 16-bit pixels (runs and
// raw packets, crossing a row), colour-mapped 8-bit indices into a 24-bit map,
// and grey; rows are shown in stored order. A file that ends inside its
// packets is refused with that reason.
TEST(TargaReader, ReadsRunLengthMappedAndGreyPixels)
{
    auto header = [](uint8_t type, uint8_t bits, uint8_t mapType = 0, uint16_t mapLength = 0, uint8_t mapBits = 0) {
        std::string h(18, '\0');
        h[1] = char(mapType);
        h[2] = char(type);
        h[5] = char(mapLength & 0xFF);
        h[7] = char(mapBits);
        h[12] = 3;
        h[14] = 2;
        h[16] = char(bits);
        return h;
    };
    auto le16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    // Three red in a run, then green, blue and white in a raw packet.
    const std::string rle =
        header(10, 16) + "\x82" + le16(0x7C00) + "\x02" + le16(0x03E0) + le16(0x001F) + le16(0x7FFF);
    // Indices 0..2 into red, green and blue (stored B, G, R), then 2, 1, 0.
    const std::string mapped = header(1, 8, 1, 3, 24) + std::string("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00", 9) +
        std::string("\x00\x01\x02\x02\x01\x00", 6);
    const std::string grey = header(3, 8) + std::string("\x00\x80\xFF\x10\x20\x30", 6);
    const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> top, bottom;
    } cases[] = {
        {"run-length 16-bit", rle, {red, red, red}, {green, blue, white}},
        {"colour-mapped", mapped, {red, green, blue}, {blue, green, red}},
        {"grey", grey, {0xFF000000, 0xFF808080, 0xFFFFFFFF}, {0xFF101010, 0xFF202020, 0xFF303030}},
    };
    for (const auto& c : cases) {
        RasterFile file;
        const FileResult r = DecodeRasterPicture(c.bytes, "tga", "t.tga", file);
        ASSERT_TRUE(r) << c.name << ": " << r.error;
        ASSERT_EQ(file.image.Width(), 3) << c.name;
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(file.image.Row(0)[x] & 0xFFFFFF, c.top[size_t(x)] & 0xFFFFFF) << c.name << " top " << x;
            EXPECT_EQ(file.image.Row(1)[x] & 0xFFFFFF, c.bottom[size_t(x)] & 0xFFFFFF) << c.name << " bottom " << x;
        }
    }
    RasterFile file;
    const FileResult r = DecodeRasterPicture(rle.substr(0, rle.size() - 2) + "\x00", "tga", "cut.tga", file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("Targa: file ends inside the image data"), std::string::npos) << r.error;
}

// A colour-mapped Targa without a colour map (the decoder leaked on it).
TEST(PictureSizes, ColourMappedTargaWithoutAMapIsRefused)
{
    std::string tga(18, '\0');
    tga[2] = 1;  // colour-mapped, but no map
    tga[12] = 3;
    tga[14] = 1;
    tga[16] = 8;
    tga += std::string(3, '\x01');
    RasterFile file;
    const FileResult r = DecodeRasterPicture(tga, "tga", "nomap.tga", file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("needs a colour map"), std::string::npos) << r.error;
}

}  // namespace
