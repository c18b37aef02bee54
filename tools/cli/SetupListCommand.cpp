// tintonia-cli setup-list [SETUP_DIR]: what the setup data holds — each colour
// name table with its first and last name and the number of values found in
// ColorSystem.csd, the fixed palettes, and the chords of Consona.csd and
// Chord.csd with their hue offsets (a ' marks a note of the upper octave).
// A file that is missing, damaged or followed by stray bytes is reported on
// stderr, what can be read is still listed, and the status is 1.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ByteOrder.h"
#include "ChordDef.h"
#include "CliCommand.h"
#include "ColorTables.h"
#include "SafeFile.h"

namespace {

// Says what is wrong with a setup file on stderr; false when something is.
bool Report(const std::string& path, const FileResult& r)
{
    const std::string& why = r ? r.note : r.error;
    if (why.empty())
        return true;
    std::fprintf(stderr, "setup-list: %s%s\n", why.find(path) != std::string::npos ? "" : (path + ": ").c_str(), why.c_str());
    return false;
}

bool ListColorTables(const std::string& folder)
{
    const std::string path = folder + "/ColorSystem.csd";
    std::string text;
    const FileResult loaded = LoadWholeFile(path, text, kMostColorTableBytes);
    const auto bytes = bytes::AsBytes(text);
    std::vector<uint32_t> whole;
    const bool sound = Report(path, loaded ? ParseColorSystemBlock(bytes.data(), bytes.size(), 0, whole) : loaded);
    auto valueCount = [&](int block) -> std::string {
        std::vector<uint32_t> colors;
        const FileResult parsed = ParseColorSystemBlock(bytes.data(), bytes.size(), block, colors);
        return parsed ? std::to_string(colors.size()) : "no data (" + parsed.error + ")";
    };
    std::printf("Colour name tables (values from %s)\n", path.c_str());
    for (int s = 0; s < kReferenceSystemCount; ++s) {
        const int n = ReferenceNameCount(s);
        std::printf("  %-8s %4d names  first \"%s\"  last \"%s\"  values: %s\n", ReferenceSystemTitle(s), n,
            ReferenceColorName(s, 0), ReferenceColorName(s, n - 1), valueCount(s).c_str());
    }
    std::printf("  palette A (block 6): %s colours\n", valueCount(6).c_str());
    std::printf("  palette B (block 5): %s colours\n", valueCount(5).c_str());
    return sound;
}

bool ListChords(const std::string& path, int firstCount)
{
    ChordSet set;
    const FileResult read = ReadChordFile(path, set, firstCount);
    const bool sound = Report(path, read);
    if (!read)
        return false;
    std::printf("Chords of %s\n", path.c_str());
    for (int n = firstCount; n <= kMaxChordNotes; ++n) {
        std::vector<ChordDef> chords;
        GetChords(set, n, chords);
        std::printf(
            "  %d notes, %zu chords: first %s, last %s\n", n, chords.size(), chords.front().name, chords.back().name);
        for (const ChordDef& chord : chords) {
            std::printf("    %-16s", chord.name);
            for (int i = 0; i < chord.noteCount; ++i)
                std::printf(" %3d%s", chord.hue[i], chord.octave[i] == 6 ? "'" : " ");
            std::printf("\n");
        }
    }
    return sound;
}

int Run(int argc, char** argv)
{
    if (argc > 1) {
        std::fprintf(stderr, "usage: tintonia-cli setup-list [SETUP_DIR]\n");
        return 2;
    }
    const std::string folder = argc == 1 ? argv[0] : CliSetupFolder();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "setup-list: %s: no such folder, so no setup data\n", folder.c_str());
        return 1;
    }
    bool any = false;
    for (const char* name : {"ColorSystem.csd", "Consona.csd", "Chord.csd"})
        any = any || std::filesystem::is_regular_file(folder + "/" + name, ec);
    if (!any) {
        std::fprintf(
            stderr, "setup-list: %s holds no setup data (ColorSystem.csd, Consona.csd, Chord.csd)\n", folder.c_str());
        return 1;
    }
    const bool tables = ListColorTables(folder);
    const bool harmony = ListChords(folder + "/Consona.csd", kMinChordNotes);
    const bool piano = ListChords(folder + "/Chord.csd", 3);
    return tables && harmony && piano ? 0 : 1;
}

}  // namespace

TINTONIA_CLI_COMMAND(SetupList, "setup-list", "setup-list [SETUP_DIR]    list the colour name tables and chords", Run);
