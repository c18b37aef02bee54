// tna-fuzz-seeds OUT SETUP: writes a few well-formed files for each fuzz target into
// OUT/<target>/, made by the program's own writers and the tests' file builders, and
// copies the setup data the build generated from SETUP. The fuzzers start from these.
#include <unistd.h>

#include "ArchiveBuilder.h"
#include "FavoriteScheme.h"
#include "FspFile.h"
#include "MetaContainer.h"
#include "MetaWriter.h"
#include "MonitorState.h"
#include "ProjectDoc.h"
#include "SmfBuilder.h"
#include "WaveBuilder.h"

#include <lcms2.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Root folder for the seeds, set once by main before any seed is written.
fs::path g_out;
// Counts every file written, copies included, for the summary line main prints.
int g_written = 0;

void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    // Each fuzz target gets its own subfolder, created on first use. A seed with an existing name
    // overwrites the old one.
    fs::create_directories(g_out / target);
    std::ofstream(g_out / target / name, std::ios::binary) << bytes;
    ++g_written;
}

void Seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes)
{
    Seed(target, name, std::string(bytes.begin(), bytes.end()));
}

void CopySeed(const std::string& target, const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A missing setup file only prints a warning. The program still exits with 0 and writes the
    // other seeds.
    if (!in) {
        std::fprintf(stderr, "tna-fuzz-seeds: %s is missing\n", file.c_str());
        return;
    }
    Seed(target, file.filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
}

// MPEG-1 layer I frames (no bits allocated) at 288 kbit/s, 44.1 kHz, or free format.
std::string LayerOneFrames(int count, bool mono, int bitRateIndex = 9, size_t freeLength = 0)
{
    std::string frames;
    for (int i = 0; i < count; ++i) {
        // The bit rate index goes in the high four bits of the third byte, and the mono flag sets
        // the top two bits of the fourth.
        std::string frame = {'\xFF', '\xFF', static_cast<char>(bitRateIndex << 4), static_cast<char>(mono ? 0xC0 : 0)};
        // Index 0 is free format, with no length implied by the header, so freeLength is used:
        // LayerOneFrames(5, false, 0, 400) gives 2000 bytes. Zero padding leaves every bit
        // allocation empty.
        frame.resize(bitRateIndex == 0 ? freeLength : 312, '\0');
        frames += frame;
    }
    return frames;
}

// A layer III frame head (MPEG-1, 128 kbit/s, stereo) carrying a Xing or VBRI count.
std::string LayerThreeHead(const char* tag, size_t at, uint32_t frames)
{
    std::string head = {'\xFF', '\xFB', '\x90', '\x00'};
    head.resize(417, '\0');
    // The four-byte tag overwrites the zero padding at offset at.
    head.replace(at, 4, tag);
    // The big-endian frame count sits 14 bytes after a VBRI tag and 8 bytes after Xing or Info.
    // With at = 36, a Xing count fills bytes 44–47 and a VBRI count fills bytes 50–53.
    const size_t count = std::string(tag) == "VBRI" ? at + 14 : at + 8;
    if (std::string(tag) != "VBRI")
        head[at + 7] = 1 | 4;  // frame count and seek table
    for (int i = 0; i < 4; ++i) head[count + static_cast<size_t>(i)] = static_cast<char>(frames >> (24 - 8 * i));
    // Xing and Info heads get a 100-entry rising seek table 0, 2, …, 198 at at + 12. With at = 36
    // it fills bytes 48–147.
    for (int i = 0; i < 100 && std::string(tag) != "VBRI"; ++i)
        head[at + 12 + static_cast<size_t>(i)] = static_cast<char>(i * 2);
    return head;
}

void MpegSeeds()
{
    const std::string id3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x14", 10) + std::string(20, '\0');
    const std::string streams[][2] = {
        {"layer1-stereo.mp1", LayerOneFrames(6, false)},
        {"layer1-mono-id3.mp1", id3 + LayerOneFrames(5, true)},
        {"layer1-free.mp1", LayerOneFrames(5, false, 0, 400)},
        {"xing.mp3", LayerThreeHead("Xing", 36, 383)},
        {"info.mp3", LayerThreeHead("Info", 36, 383)},
        {"vbri.mp3", LayerThreeHead("VBRI", 36, 100)},
    };
    for (const auto& [name, bytes] : streams) {
        Seed("MpegDecodeFuzzer", name, bytes);
        // The head fuzzer reads the file size from its first 8 bytes.
        const uint64_t size = bytes.size() * 100;
        Seed("MpegHeadFuzzer", name, std::string(reinterpret_cast<const char*>(&size), 8) + bytes);
    }
}

void WaveSeeds()
{
    using namespace test;
    // Format code 3 is IEEE float. Appending a zero 16-bit field gives the fmt chunk an explicit
    // extension size of 0.
    Bytes floatFormat = FormatBody(3, 2, 44100, 32);
    test::Put16(floatFormat, 0);
    // Formats 1, 6 and 7 are PCM, A-law and mu-law. The odd data sizes (101, 77) and the LIST
    // chunk placed before data give the fuzzer those layouts to start from.
    const std::pair<const char*, Bytes> files[] = {
        {"pcm16-stereo.wav", Riff({Chunk("fmt ", FormatBody(1, 2, 44100, 16)), Chunk("data", Pattern(400))})},
        {"pcm8-mono.wav", Riff({Chunk("fmt ", FormatBody(1, 1, 8000, 8)), Chunk("data", Pattern(101))})},
        {"pcm24.wav",
            Riff({Chunk("fmt ", FormatBody(1, 2, 48000, 24)), Chunk("LIST", Pattern(9)), Chunk("data", Pattern(600))})},
        {"float-cbsize0.wav", Riff({Chunk("fmt ", floatFormat), Chunk("data", Pattern(64))})},
        {"alaw-stereo.wav", Riff({Chunk("fmt ", FormatBody(6, 2, 8000, 8)), Chunk("data", Pattern(300))})},
        {"mulaw-mono.wav", Riff({Chunk("fmt ", FormatBody(7, 1, 8000, 8)), Chunk("data", Pattern(77))})},
    };
    for (const auto& [name, bytes] : files) Seed("WaveFileReaderFuzzer", name, bytes);
}

void MidiSeeds()
{
    smf::Track conductor;
    conductor.Tempo(0, 600000).Meter(0, 6, 3).Event(0, {0xFF, 0x03, 1, 'N'}).End(960);
    smf::Track notes;
    // {62, 0} has no status byte, so it relies on running status from the 0x90 before it, and
    // velocity 0 ends the note. 0xF0…0xF7 is a system exclusive message.
    notes.Event(0, {0xC0, 5}).Event(0, {0x90, 60, 100}).Event(480, {62, 0}).Event(0, {0xF0, 2, 1, 0xF7});
    // Controllers 101 and 100 select a registered parameter, controller 6 sets its value, and 0xE0
    // is a pitch bend.
    notes.Event(0, {0xB0, 101, 0}).Event(0, {0xB0, 100, 1}).Event(0, {0xB0, 6, 96}).Event(0, {0xE0, 0, 64});
    Seed("SmfReaderFuzzer", "held-a4.mid", smf::HeldA4());
    Seed("SmfReaderFuzzer", "two-tracks.mid", smf::File({conductor, notes.End()}));
    Seed("SmfReaderFuzzer", "format0-one-event.mid", smf::File({smf::Track().Event(0, {0x90, 69, 127})}, 96, 0));
}

void DocumentSeeds()
{
    FavoriteScheme warm;
    warm.name = "warm";
    warm.count = 3;
    warm.colors = {0x0000FF, 0x00FF00, 0xFF0000};
    FavoriteScheme empty;
    empty.name = "empty";
    // warm appears twice and empty has no colours, so duplicates and an empty scheme are both in
    // the seed. none.fsp holds an encoded empty list.
    Seed("FspFileFuzzer", "three.fsp", FspFile::Encode({warm, empty, warm}));
    Seed("FspFileFuzzer", "none.fsp", FspFile::Encode({}));
    Seed("ProjectFileFuzzer", "default.tna", ProjectFile::Encode(CProjectDoc()));
}

void ControlSeeds()
{
    // Two entries of different sizes and colours. The second seed adds an 8-bit picture with a
    // two-colour palette.
    Seed("SkinArchiveFuzzer", "two.cif",
        MakeArchive({{"ConsonaIcon", SolidBmp(4, 3, 0x336699)}, {"Other", SolidBmp(2, 2, 0xFFFFFF)}}));
    BmpFields paletted;
    paletted.bits = 8;
    paletted.palette = {0x000000, 0xFF0000};
    paletted.pixels = {0, 1, 1, 0};
    Seed("SkinArchiveFuzzer", "paletted.cif", MakeArchive({{"P", MakeBmp(paletted)}}));
    // CRLF line ends, a comment line, a parenthesised list, a number with an f suffix, a blank
    // line and a negative value in a second section.
    Seed("LayoutIniFuzzer", "layout.ini",
        "// layout\r\n[CONTROL]\r\nOK_ON = (1, 2, 30, 40)\r\nCount = 12\r\nScale = 1.5f\r\n\r\n[Other]\r\nX = -3\r\n");
}

void SetupSeeds(const fs::path& setup)
{
    CopySeed("FuzzChordFile", setup / "Chord.csd");
    CopySeed("FuzzChordFile", setup / "Consona.csd");
    CopySeed("FuzzColorSystem", setup / "ColorSystem.csd");
    CopySeed("FuzzAthFile", setup / "ath.dat");
    CopySeed("FuzzMonitorFile", setup / "Monitor.csd");
    // These layout files are copied only when present, so their absence is silent. The files above
    // print a warning when missing.
    for (const char* ini : {"UI_ChordIcon.ini", "UI_ControlIcon.ini"})
        if (fs::exists(setup / ini))
            CopySeed("LayoutIniFuzzer", setup / ini);
    MonitorState state;
    std::vector<uint8_t> monitor(kMonitorFileSize);
    // Besides the copied setup file, the encoding of a default MonitorState is seeded, filling a
    // buffer of kMonitorFileSize bytes.
    EncodeMonitorFile(state, monitor.data());
    Seed("FuzzMonitorFile", "default.csd", monitor);

    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    // The first call with a null buffer only reports the size. The second fills a buffer of that
    // size.
    cmsSaveProfileToMem(srgb, nullptr, &size);
    std::vector<uint8_t> profile(size);
    cmsSaveProfileToMem(srgb, profile.data(), &size);
    // The profile has already been serialised, so the handle can be released before the bytes are
    // seeded.
    cmsCloseProfile(srgb);
    Seed("FuzzIccProfile", "srgb.icc", profile);
}

}  // namespace

// Metafiles of the program's own writers: shapes, text, a picture, paths, a container.
void MetafileSeeds()
{
    meta::WmfWriter page(200, 150);
    page.Background(meta::Rgb(20, 20, 20));
    const int brush = page.CreateBrush(meta::Rgb(200, 50, 50));
    const int pen = page.CreatePen(meta::Rgb(50, 200, 50), 3);
    // The brush and pen must be selected before drawing so the shapes use them. The font is
    // selected the same way before the text.
    page.Select(brush);
    page.Select(pen);
    page.Ellipse(10, 10, 90, 70);
    page.Polygon({{100, 10}, {190, 40}, {120, 90}});
    page.PolyPolygon({{{10, 100}, {60, 100}, {60, 140}}, {{70, 100}, {120, 140}, {70, 140}}});
    const int font = page.CreateFont("Arial", 14);
    page.Select(font);
    page.SetTextColor(meta::Rgb(255, 255, 0));
    page.TextOut(130, 120, "seed");
    page.StretchDib(150, 100, 190, 140, 4, 4, std::vector<uint32_t>(16, 0x336699));
    Seed("MetafileFuzzer", "page.wmf", page.Finish());
    Seed("MetafileFuzzer", "pages.cmf", meta::WriteContainer({page.Finish(), page.Finish()}));

    meta::EmfWriter emf(160, 120);
    const int b = emf.CreateBrush(meta::Rgb(0, 0, 255));
    const int p = emf.ExtCreatePen(meta::Rgb(255, 0, 0), 2);
    emf.Select(b);
    emf.Select(p);
    emf.Rectangle(5, 5, 60, 60);
    emf.RoundRect(70, 5, 150, 60, 10, 10);
    // The move, line, Bézier and close between BeginPath and EndPath define a path, and
    // StrokeAndFillPath then draws it.
    emf.BeginPath();
    emf.MoveTo(10, 70);
    emf.LineTo(80, 70);
    emf.PolyBezier16({{80, 70}, {100, 90}, {60, 110}, {10, 110}});
    emf.CloseFigure();
    emf.EndPath();
    emf.StrokeAndFillPath();
    emf.SetTextColor(meta::Rgb(0, 128, 0));
    emf.ExtTextOutW(90, 80, u"seed");
    // The world transform is set before the bitmap, so the bitmap record is drawn under it.
    emf.SetWorldTransform(0.5f, 0.2f, -0.2f, 0.5f, 10, 10);
    emf.StretchDiBits(100, 90, 150, 115, 2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    Seed("MetafileFuzzer", "shapes.emf", emf.Finish());
}

void PictureSeeds(const std::filesystem::path& out);  // SeedsPictures.cpp
void PaletteSeeds(const std::filesystem::path& out);  // SeedsPalettes.cpp

int main(int argc, char** argv)
{
    // Wrong argument count exits with status 2 and writes nothing.
    if (argc != 3) {
        std::fprintf(stderr, "usage: tna-fuzz-seeds OUT_FOLDER SETUP_FOLDER\n");
        return 2;
    }
    g_out = argv[1];
    MpegSeeds();
    WaveSeeds();
    MidiSeeds();
    DocumentSeeds();
    ControlSeeds();
    SetupSeeds(argv[2]);
    MetafileSeeds();
    PictureSeeds(g_out);
    PaletteSeeds(g_out);
    std::printf("%d seed files in %s\n", g_written, g_out.c_str());
    return 0;
}
