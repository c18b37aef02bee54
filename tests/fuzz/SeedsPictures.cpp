// Seeds of the picture, places, drawing and analyser fuzz targets: a small
// picture in every format the codec layer writes, hand-made files of the
// layouts it only reads (a V5 BMP, a floating-point TIFF), places files,
// drawings of the metafile writers, and tones in several sample formats.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MetaWriter.h"
#include "PictureFiles.h"
#include "PngCodec.h"

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& folder, const std::string& name, const std::string& bytes)
{
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

void Le(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) s[at + size_t(i)] = char(v >> (8 * i));
}

// A 4 x 3 BMP of 32 bits with alpha in bit fields, behind a 124-byte header.
std::string AlphaBmp()
{
    const uint32_t at = 14 + 124;
    std::string b(at + 4 * 4 * 3, '\0');
    b[0] = 'B', b[1] = 'M';
    Le(b, 2, uint32_t(b.size()), 4);
    Le(b, 10, at, 4);
    Le(b, 14, 124, 4);
    Le(b, 18, 4, 4);
    Le(b, 22, 3, 4);
    Le(b, 26, 1, 2);
    Le(b, 28, 32, 2);
    Le(b, 30, 3, 4);  // bit fields
    Le(b, 54, 0x00FF0000, 4);
    Le(b, 58, 0x0000FF00, 4);
    Le(b, 62, 0x000000FF, 4);
    Le(b, 66, 0xFF000000, 4);
    for (uint32_t i = 0; i < 12; ++i) Le(b, at + 4 * i, 0x40000000u * (i % 4) | 0x336699u * i, 4);
    return b;
}

// A 5 x 1 floating-point grey TIFF in one strip.
std::string FloatTiff()
{
    const float values[] = {-0.5f, 0.25f, 0.5f, 1.0f, 3.0f};
    const uint16_t tags[][2] = {
        {256, 4}, {257, 4}, {258, 3}, {259, 3}, {262, 3}, {273, 4}, {277, 3}, {278, 4}, {279, 4}, {339, 3}};
    const uint32_t count = 10, pixels = 8 + 2 + count * 12 + 4;
    const uint32_t fields[] = {5, 1, 32, 1, 1, pixels, 1, 1, 20, 3};
    std::string t(pixels + 20, '\0');
    t.replace(0, 4, std::string("II*\0", 4));
    Le(t, 4, 8, 4);
    Le(t, 8, count, 2);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = 10 + i * 12;
        Le(t, e, tags[i][0], 2);
        Le(t, e + 2, tags[i][1], 2);
        Le(t, e + 4, 1, 4);
        Le(t, e + 8, fields[i], tags[i][1] == 3 ? 2 : 4);
    }
    std::memcpy(t.data() + pixels, values, sizeof values);
    return t;
}

void Pictures(const fs::path& folder)
{
    geo::Image picture(9, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) picture.SetPixel(x, y, geo::Rgb(x * 28, y * 36, (x * y) % 256));
    fs::create_directories(folder);
    for (const char* name : {"seed.png", "seed.bmp", "seed.tif", "seed.jpg", "seed.gif", "seed.tga"})
        (void)SaveRasterPicture((folder / name).string(), picture);
    // Targa is told by its name, which the fuzzer gives by the last byte.
    std::ifstream in(folder / "seed.tga", std::ios::binary);
    std::string tga{std::istreambuf_iterator<char>(in), {}};
    if (!tga.empty()) {
        tga += '\x01';
        Put(folder, "seed-tga", tga);
    }
    geo::Image clear = picture;
    for (int x = 0; x < 9; ++x) clear.Row(3)[x] = (clear.Row(3)[x] & 0xFFFFFF) | uint32_t(x * 30) << 24;
    std::string png;
    if (EncodePng(clear, true, png))
        Put(folder, "alpha.png", png);
    Put(folder, "v5-alpha.bmp", AlphaBmp());
    Put(folder, "float.tif", FloatTiff());
}

void Places(const fs::path& folder)
{
    Put(folder, "seeds.json", R"({"places": [{"seeds": [[1, 2], [3, 4]], "tolerance": 12}, {"seeds": [[0, 0]]}]})");
    Put(folder, "area.json", R"({"places": [{"seeds": [], "tolerance": 5, "area": [[0, 0, 4, 1], [2, 1, 6, 2]]}]})");
    Put(folder, "objects.json", "\xEF\xBB\xBF{\"places\": [{\"seeds\": [], \"tolerance\": 0, \"objects\": [0, 2, 5]}]}");
}

void Drawings(const fs::path& folder)
{
    meta::WmfWriter wmf(120, 90);
    wmf.Select(wmf.CreateBrush(meta::Rgb(200, 50, 50)));
    wmf.Ellipse(10, 10, 70, 60);
    wmf.Select(wmf.CreateBrush(meta::Rgb(20, 90, 200)));
    wmf.Polygon({{60, 20}, {110, 40}, {70, 80}});
    const meta::Bytes placeable = wmf.Finish();
    // The target takes the kind from the first byte: 0 EMF, 1 WMF, 2 container.
    Put(folder, "shapes-wmf", '\x01' + std::string(placeable.begin(), placeable.end()));
    meta::EmfWriter emf(100, 80);
    emf.Select(emf.CreateBrush(meta::Rgb(0, 128, 255)));
    emf.Rectangle(5, 5, 50, 50);
    emf.Select(emf.CreateBrush(meta::Rgb(255, 200, 0)));
    emf.RoundRect(40, 30, 95, 75, 8, 8);
    const meta::Bytes bytes = emf.Finish();
    Put(folder, "shapes-emf", '\x00' + std::string(bytes.begin(), bytes.end()));
}

// Eight bytes of format (see the target) and a two-voice tone.
void Tones(const fs::path& folder)
{
    struct Format {
        const char* name;
        uint8_t channels, depth, isFloat;
        int bytes;
    } formats[] = {{"stereo16", 1, 1, 0, 2}, {"mono8", 0, 0, 0, 1}, {"float32", 1, 3, 1, 4}, {"six24", 5, 2, 0, 3}};
    for (const Format& f : formats) {
        std::string s(8, '\0');
        s[0] = char(f.channels), s[2] = char(f.depth), s[3] = char(f.isFloat);
        Le(s, 4, 22050, 4);
        const int channels = f.channels + 1;
        for (int i = 0; i < 6000; ++i) {
            const double v = 0.4 * std::sin(i * 2 * M_PI * 440 / 22050) + 0.3 * std::sin(i * 2 * M_PI * 659 / 22050);
            for (int c = 0; c < channels; ++c) {
                std::string sample(size_t(f.bytes), '\0');
                if (f.isFloat) {
                    const float x = float(v);
                    std::memcpy(sample.data(), &x, 4);
                } else if (f.bytes == 1) {
                    sample[0] = char(128 + int(v * 127));
                } else {
                    Le(sample, 0, uint32_t(int32_t(v * (1 << (8 * f.bytes - 1)))), f.bytes);
                }
                s += sample;
            }
        }
        Put(folder, std::string(f.name) + ".pcm", s);
    }
}

}  // namespace

void PictureSeeds(const fs::path& out)
{
    Pictures(out / "PictureFuzzer");
    Places(out / "PlacesFileFuzzer");
    Drawings(out / "MetaDocumentFuzzer");
    Tones(out / "AnalyserSamplesFuzzer");
}
