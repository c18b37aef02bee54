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
#include "PlacesFile.h"
#include "RegionOps.h"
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
    const geo::Image picture = Bands({geo::Rgb(200, 30, 40), geo::Rgb(20, 180, 90), geo::Rgb(250, 250, 10),
        geo::Rgb(0, 0, 0), geo::Rgb(255, 255, 255)});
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

// A GIF of 1 x 1 pixels whose frames are each one pixel of colour 1, declared
// at the given sizes (a frame of more pixels ends its data early).
std::string TinyGif(const std::vector<std::pair<int, int>>& frames)
{
    std::string g("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    g += std::string("\x0A\x14\x1E\xC8\x64\x32", 6);  // colours 0 and 1
    for (const auto& [w, h] : frames) {
        g += std::string("\x2C\x00\x00\x00\x00", 5);
        g += char(w & 0xFF), g += char(w >> 8), g += char(h & 0xFF), g += char(h >> 8), g += '\0';
        // Minimum code size 2: clear, index 1, end, as 3-bit codes.
        g += std::string("\x02\x02\x4C\x01\x00", 5);
    }
    return g + "\x3B";
}

// Only the first frame is decoded; the rest are counted from their
// descriptors, whatever size they claim. A first frame past the budget is
// refused before it is decoded.
TEST_F(PictureFiles, OnlyTheFirstFrameOfAGifIsDecoded)
{
    const struct {
        const char* what;
        std::string bytes;
        const char* says;  // in the note, or the error when refused
        bool opens;
    } cases[] = {
        {"one frame", TinyGif({{1, 1}}), "", true},
        {"huge later frames", TinyGif({{1, 1}, {60000, 60000}, {60000, 60000}}), "first of its 3 frames", true},
        {"huge first frame", TinyGif({{60000, 60000}}), "60000 x 60000 pixels is more than the 100-megapixel limit",
            false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(Path("t.gif"), std::ios::binary) << c.bytes;
        RasterFile file;
        const FileResult r = LoadRasterPicture(Path("t.gif"), file);
        ASSERT_EQ(bool(r), c.opens) << r.error;
        EXPECT_NE((c.opens ? r.note : r.error).find(c.says), std::string::npos) << r.note << r.error;
        if (c.opens) {
            EXPECT_EQ(file.image.GetPixel(0, 0), geo::Rgb(0xC8, 0x64, 0x32));
        }
    }
    // An interlaced frame's rows are put back in order, as ImageMagick reads them.
    ASSERT_EQ(std::system(("convert -size 5x19 gradient:red-blue -interlace GIF '" + Path("i.gif") + "'").c_str()), 0);
    RasterFile file;
    ASSERT_TRUE(LoadRasterPicture(Path("i.gif"), file));
    EXPECT_EQ(MaxDifference(file.image, MagickPixels(Path("i.gif"))), 0);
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

// A little-endian TIFF of 144 grey pixels in one strip whose directory lists
// the width and height twice, `first` x `first` before 10 x 10.
std::string TiffWithTwoSizes(uint32_t first)
{
    const uint16_t tags[][2] = {
        {256, 4}, {256, 4}, {257, 4}, {257, 4}, {258, 3}, {259, 3}, {262, 3}, {273, 4}, {277, 3}, {278, 4}, {279, 4}};
    const uint32_t count = 11, pixelsAt = 8 + 2 + count * 12 + 4;
    const uint32_t values[] = {first, 10, first, 10, 8, 1, 1, pixelsAt, 1, 12, 144};
    std::string t(pixelsAt + 144, '\x80');
    t.replace(0, 4, "II*\0", 4);
    Le(t, 4, 8, 4);
    Le(t, 8, count, 2);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = 10 + i * 12;
        Le(t, e, tags[i][0], 2);
        Le(t, e + 2, tags[i][1], 2);
        Le(t, e + 4, 1, 4);
        Le(t, e + 8, values[i], 4);
    }
    Le(t, 10 + count * 12, 0, 4);
    return t;
}

// The budget holds for the size the decoder itself reads, not only the one
// the header check saw: libtiff keeps the first of two width tags.
TEST_F(PictureFiles, TheDecodersOwnSizeIsHeldToTheBudget)
{
    RasterFile file;
    std::ofstream(Path("twice.tif"), std::ios::binary) << TiffWithTwoSizes(32768);
    FileResult r = LoadRasterPicture(Path("twice.tif"), file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("32768 x 32768 pixels is more than the 100-megapixel limit"), std::string::npos) << r.error;
    std::ofstream(Path("small.tif"), std::ios::binary) << TiffWithTwoSizes(12);
    r = LoadRasterPicture(Path("small.tif"), file);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(file.image.Width(), 12);
}

// A 16-bit PNG that says nothing of its gamma holds sRGB colours, as every
// viewer shows it; one tagged with the sRGB gamma reads the same. Recolouring
// one half leaves the other half's colour as it was.
TEST_F(PictureFiles, Untagged16BitPngKeepsItsColours)
{
    const std::string untagged = "-depth 16 -strip -define png:exclude-chunks=gAMA,sRGB,cHRM,bKGD,iCCP png64:'";
    const struct {
        const char* name;
        std::string make;
        uint32_t shown;
    } cases[] = {
        {"opaque.png", "convert -size 8x4 xc:'rgb(128,64,192)' " + untagged, geo::Rgb(128, 64, 192)},
        {"tagged.png", "convert -size 8x4 xc:'rgb(128,64,192)' -depth 16 png64:'", geo::Rgb(128, 64, 192)},
        // Half see-through, over the white background.
        {"half.png", "convert -size 8x4 xc:'rgba(128,64,192,0.5)' " + untagged, geo::Rgb(192, 160, 224)},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(std::system((c.make + Path(c.name) + "'").c_str()), 0) << c.name;
        RasterFile file;
        ASSERT_TRUE(LoadRasterPicture(Path(c.name), file)) << c.name;
        EXPECT_EQ(file.image.GetPixel(3, 2), c.shown) << c.name;
    }
    ASSERT_EQ(std::system(("convert -size 8x4 xc:'rgb(128,64,192)' xc:'rgb(20,200,40)' +append " + untagged +
                  Path("halves.png") + "'")
                              .c_str()),
        0);
    std::ofstream(Path("right.json")) << R"({"places": [{"seeds": [[12, 1]]}]})";
    const std::string command = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli recolour '" + Path("halves.png") +
        "' --places '" + Path("right.json") + "' --scheme '#FF0000' '" + Path("recoloured.png") + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<uint8_t> rgb = MagickPixels(Path("recoloured.png"));
    ASSERT_EQ(rgb.size(), 16u * 4 * 3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t* p = rgb.data() + (size_t(y) * 16 + x) * 3;
            EXPECT_EQ(geo::Rgb(p[0], p[1], p[2]), x < 8 ? geo::Rgb(128, 64, 192) : geo::Rgb(255, 0, 0))
                << x << "," << y;
        }
}

// Seeds inside what an earlier seed of their place flooded add nothing and
// are not flooded again; the area is the union of every seed's flood all the
// same, with a tolerance too. A place of too many seeds is refused.
TEST_F(PictureFiles, PlacesFloodEachAreaOnceAndCapTheirSeeds)
{
    // Columns of slowly changing grey, split by a black column.
    geo::Image picture(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            picture.SetPixel(x, y, x == 20 ? geo::Rgb(0, 0, 0) : geo::Rgb(100 + x, 100 + x, 100 + x));
    for (int tolerance : {0, 3}) {
        PlaceSeeds place;
        place.tolerance = tolerance;
        geo::Region expected;
        for (int x = 0; x < 40; x += 3)
            for (int y = 0; y < 20; y += 7) {
                place.seeds.push_back({x, y});
                RegionOps::Unite(expected, RegionOps::Flood(picture, x, y, tolerance));
            }
        std::vector<geo::Region> areas;
        ASSERT_TRUE(AreasOfPlaces(picture, {place}, areas));
        ASSERT_EQ(areas.size(), 1u);
        geo::Region difference = areas[0];
        RegionOps::Subtract(difference, expected);
        EXPECT_TRUE(difference.IsEmpty()) << tolerance;
        RegionOps::Subtract(expected, areas[0]);
        EXPECT_TRUE(expected.IsEmpty()) << tolerance;
    }
    std::string many = R"({"places": [{"seeds": [)";
    for (size_t i = 0; i <= kMostSeedsPerPlace; ++i) many += (i ? ", [" : "[") + std::to_string(i % 40) + ", 1]";
    std::vector<PlaceSeeds> places;
    const FileResult r = ParsePlaces(many + "]}]}", places);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("more than 1000 seeds"), std::string::npos) << r.error;
    many.resize(many.rfind(", ["));
    EXPECT_TRUE(ParsePlaces(many + "]}]}", places));
}

// The places file is JSON: a key may be written with escapes, and a key the
// file may not hold is named as it reads, whatever characters it has.
TEST_F(PictureFiles, PlacesFileKeysAreReadWithTheirEscapes)
{
    std::vector<PlaceSeeds> places;
    const FileResult escaped =
        ParsePlaces(R"({"pl\u0061ces": [{"s\u0065eds": [[3, 4]], "tol\u0065rance": 9}]})", places);
    ASSERT_TRUE(escaped) << escaped.error;
    ASSERT_EQ(places.size(), 1u);
    ASSERT_EQ(places[0].seeds.size(), 1u);
    EXPECT_EQ(places[0].seeds[0].x, 3);
    EXPECT_EQ(places[0].seeds[0].y, 4);
    EXPECT_EQ(places[0].tolerance, 9);

    const struct {
        const char* json;
        const char* error;
    } refused[] = {
        {R"({"places": [{"na\"me \\ \u00e9 \ud83c\udfa8": 1}]})",
            "unknown key \"na\\\"me \\\\ \xC3\xA9 \xF0\x9F\x8E\xA8\""},
        {R"({"places": [{"seeds": [], "\ud83c": 1}]})", "line 1, column 34: a lone surrogate"},
        {R"({"places": [{"tolerance": 2.5}]})", "expected a whole number"},
        {R"({"places": [{"tolerance": "9"}]})", "expected a whole number"},
    };
    for (const auto& c : refused) {
        const FileResult r = ParsePlaces(c.json, places);
        EXPECT_FALSE(r) << c.json;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.json << ": " << r.error;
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
