// The preview on a 12-megapixel photo-like picture with seven places: one
// scheme change composed into the output picture, and one flood selection;
// and on a drawing of 400 objects sharing a few brushes, 140 of them in seven
// places: one scheme change recoloured and drawn. A scheme of five colours
// taken from a 12-megapixel photo-like picture of smooth colour and grain.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "MetaWriter.h"
#include "MonitorState.h"
#include "PreviewDocument.h"
#include "RegionOps.h"
#include "SchemeExtraction.h"
#include "SchemePlaces.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// Smooth shading in seven flat-coloured bands of irregular shape over a
// noisy background: large areas with ragged edges, as in a photo of objects.
const geo::Image& Photo()
{
    static geo::Image image = [] {
        geo::Image p(kWidth, kHeight);
        uint32_t seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            uint32_t* row = p.Row(y);
            for (int x = 0; x < kWidth; ++x) {
                const double wave = 300 * std::sin(x * 0.004 + y * 0.001) + 120 * std::sin(y * 0.013);
                const int band = int((y + wave) / (kHeight / 7.0));
                seed = seed * 1664525u + 1013904223u;
                if (band >= 0 && band < 7)
                    row[x] = 0x00101010u * uint32_t(band + 2) + 0x20u;
                else
                    row[x] = (seed >> 8) & 0x00FFFFFF;
            }
        }
        return p;
    }();
    return image;
}

geo::Point SeedOf(int band) { return {kWidth / 2, int((band + 0.5) * kHeight / 7.0)}; }

void BM_SchemeChange(benchmark::State& state)
{
    const MonitorState monitor;
    SchemePlaces places(monitor);
    std::vector<geo::Region> areas;
    for (int i = 0; i < 7; ++i) areas.push_back(RegionOps::Flood(Photo(), SeedOf(i).x, SeedOf(i).y));
    places.Apply(areas, {});
    geo::Image out;
    const uint32_t a[7] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x808080, 0x404040, 0xC0C0C0};
    const uint32_t b[7] = {0x2040FF, 0x10FF20, 0xFF1020, 0x30FFFF, 0x708090, 0x405040, 0xC0B0C0};
    bool flip = false;
    for (auto _ : state) {
        places.SetSchemeColors(flip ? a : b, 7);
        places.Compose(Photo(), out);
        benchmark::DoNotOptimize(out.Bits());
        flip = !flip;
    }
}
BENCHMARK(BM_SchemeChange)->Unit(benchmark::kMillisecond);

void BM_FloodSelection(benchmark::State& state)
{
    for (auto _ : state) {
        const geo::Point p = SeedOf(3);
        geo::Region r = RegionOps::Flood(Photo(), p.x, p.y);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_FloodSelection)->Unit(benchmark::kMillisecond);

void BM_DrawingSchemeChange(benchmark::State& state)
{
    // 20 x 20 squares in a 1000 x 800 drawing, each row of 20 sharing one brush.
    meta::WmfWriter w(1000, 800);
    for (int row = 0; row < 20; ++row) {
        const int brush = w.CreateBrush(meta::Rgb(40 + row * 10, 120, 200 - row * 5));
        w.Select(brush);
        for (int col = 0; col < 20; ++col) w.Rectangle(col * 50, row * 40, col * 50 + 45, row * 40 + 35);
    }
    const std::string path = "/tmp/tna-bench-drawing-" + std::to_string(::getpid()) + ".wmf";
    const meta::Bytes bytes = w.Finish();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const MonitorState monitor;
    PreviewDocument doc(monitor);
    if (!doc.Open(path)) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    std::remove(path.c_str());
    // Seven places of 20 objects each, taken from every other column so that
    // every place shares its brushes with objects outside it.
    std::vector<std::vector<int>> places(7);
    for (int i = 0; i < 140; ++i) places[size_t(i % 7)].push_back((i / 20) * 20 + (i % 20) / 2 * 2);
    doc.ApplyObjectPlaces(places);
    const uint32_t a[7] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0x808080, 0x404040, 0xC0C0C0};
    const uint32_t b[7] = {0x2040FF, 0x10FF20, 0xFF1020, 0x30FFFF, 0x708090, 0x405040, 0xC0B0C0};
    bool flip = false;
    for (auto _ : state) {
        doc.SetSchemeColors(flip ? a : b, 7);
        benchmark::DoNotOptimize(doc.Output().Bits());
        flip = !flip;
    }
}
BENCHMARK(BM_DrawingSchemeChange)->Unit(benchmark::kMillisecond);

// Peak memory of the process once the picture, its output and seven places are held.
void BM_MemoryWithPictureOpen(benchmark::State& state)
{
    for (auto _ : state) { }
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            state.SetLabel(line);
    }
}
BENCHMARK(BM_MemoryWithPictureOpen)->Iterations(1);

// Smoothly changing hues in every direction with a grain of a few levels:
// nearly every colour bin is filled, the hardest case for the clustering.
const geo::Image& ColourPhoto()
{
    static geo::Image image = [] {
        geo::Image p(kWidth, kHeight);
        uint32_t seed = 977;
        for (int y = 0; y < kHeight; ++y) {
            uint32_t* row = p.Row(y);
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = int((seed >> 24) % 9) - 4;
                auto channel = [&](double v) { return uint32_t(std::clamp(int(127.5 + 127.5 * v) + grain, 0, 255)); };
                const uint32_t r = channel(std::sin(x * 0.0011 + 0.3) * std::cos(y * 0.0007));
                const uint32_t g = channel(std::sin(y * 0.0019 + 1.1));
                const uint32_t b = channel(std::cos((x + y) * 0.0013));
                row[x] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        }
        return p;
    }();
    return image;
}

void BM_SchemeFromPicture(benchmark::State& state)
{
    const geo::Image& photo = ColourPhoto();
    const MonitorState monitor;
    for (auto _ : state) {
        std::vector<ExtractedColour> scheme = ClusterColours(PictureColours(photo), 5, monitor);
        OrderAsPlaces(scheme, 0, monitor);
        benchmark::DoNotOptimize(scheme.data());
    }
}
BENCHMARK(BM_SchemeFromPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
