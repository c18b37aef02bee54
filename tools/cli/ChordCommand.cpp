// tintonia-cli chord: the scheme the harmony window makes for a chord, and the
// chords there are.
#include "CliCommand.h"

#include "ChordRules.h"
#include "ColorSystem.h"
#include "PaletteExport.h"
#include "PaletteFormats.h"
#include "ProgramReportSource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Printed after every usage error and registered as the command's usage text.
const char kUsage[] = "chord NAME [--hue H] [--lightness L] [--saturation S] [--count N] [--export OUT.EXT]"
                      "   print a chord's scheme (#RRGGBB and note per colour); chord --list lists the chords";

// A number within [low, high]; false (with a message) otherwise.
bool ReadNumber(const char* option, const char* text, double low, double high, double& value)
{
    // Requires the whole text to parse, so "12abc" and "" are rejected. The bounds are inclusive:
    // --hue 360 fails against 359.999, while 359.5 passes.
    char* end = nullptr;
    value = std::strtod(text, &end);
    if (end == text || *end != '\0') {
        std::fprintf(stderr, "chord: %s wants a number, not '%s'\n", option, text);
        return false;
    }
    if (value < low || value > high) {
        std::fprintf(stderr, "chord: %s %s is out of range (%g to %g)\n", option, text, low, high);
        return false;
    }
    return true;
}

int RunChord(int argc, char** argv)
{
    std::string name;
    // Lightness starts at the middle of 0..255 and saturation at full. A count of 0 means any note
    // count, both for --list and for the name lookup.
    double hue = 0, lightness = 127.5, saturation = 255, count = 0;
    bool list = false;
    std::string exportPath;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // An option that needs a value but comes last has hasValue false. It then falls through to
        // the unknown-option branch and exits 2.
        if (std::strcmp(arg, "--list") == 0)
            list = true;
        else if (std::strcmp(arg, "--hue") == 0 && hasValue) {
            if (!ReadNumber(arg, argv[++i], 0, 359.999, hue))
                return 1;
        } else if (std::strcmp(arg, "--lightness") == 0 && hasValue) {
            if (!ReadNumber(arg, argv[++i], 0, 255, lightness))
                return 1;
        } else if (std::strcmp(arg, "--saturation") == 0 && hasValue) {
            if (!ReadNumber(arg, argv[++i], 0, 255, saturation))
                return 1;
        } else if (std::strcmp(arg, "--count") == 0 && hasValue) {
            // The count is read as a double, and later uses truncate it with int(count), so 3.7
            // acts as 3.
            if (!ReadNumber(arg, argv[++i], kMinChordNotes, kMaxChordNotes, count))
                return 1;
        } else if (std::strcmp(arg, "--export") == 0 && hasValue)
            exportPath = argv[++i];
        else if (arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "chord: unknown option '%s'\nusage: tintonia-cli %s\n", arg, kUsage);
            return 2;
        } else if (name.empty())
            name = arg;
        else {
            std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
            return 2;
        }
    }
    if (!list && name.empty()) {
        std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
        return 2;
    }

    ChordSet set;
    // The chord definitions come from Consona.csd in the setup folder. --list also needs them, so
    // a missing file fails with 1 either way.
    const std::string file = CliSetupFolder() + "/Consona.csd";
    if (FileResult r = ReadChordFile(file, set); !r) {
        std::fprintf(stderr, "chord: %s\n", r.error.c_str());
        return 1;
    }
    if (list) {
        // With --count, only that note count is listed. Without it, every count from
        // kMinChordNotes to kMaxChordNotes gets a line, even one with no chords.
        for (int n = kMinChordNotes; n <= kMaxChordNotes; ++n) {
            if (count && n != int(count))
                continue;
            std::printf("%d notes:", n);
            auto [first, last] = set.equal_range(n);
            for (auto it = first; it != last; ++it) std::printf(" %s", it->second.name);
            std::printf("\n");
        }
        return 0;
    }

    const ChordDef* chord = nullptr;
    // The first chord the iteration meets with this name, and the given count if one was set,
    // wins.
    for (const auto& [n, c] : set) {
        if ((!count || n == int(count)) && name == c.name) {
            chord = &c;
            break;
        }
    }
    if (!chord) {
        std::fprintf(stderr, "chord: unknown chord '%s'%s (tintonia-cli chord --list shows them)\n", name.c_str(),
            count ? " of that note count" : "");
        return 1;
    }

    ColorSystem colors;
    // The colours take the exact float hue, but the notes and the root label use the rounded hue.
    const auto scheme = chordrules::ChordColours(colors, *chord, float(hue), float(lightness), float(saturation));
    const auto notes = chordrules::ChordNotes(*chord, chordrules::RoundHue(float(hue)));
    FavoriteScheme favourite;
    favourite.name = chordrules::RootLabel(chordrules::RoundHue(float(hue))) + "-" + chord->name;
    favourite.count = scheme.count;
    for (int i = 0; i < scheme.count; ++i) {
        // Colours are packed with red in the low byte, so 0x000000FF prints as #FF0000.
        const uint32_t c = scheme.colors[std::size_t(i)];
        favourite.colors[std::size_t(i)] = c;
        // As printed here, a NoteWord carries the note in its high byte and the octave in its low
        // byte.
        const NoteWord w = notes[std::size_t(i)];
        std::printf("#%02X%02X%02X %s%d\n", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, chordrules::NoteName(w >> 8),
            w & 0xFF);
    }
    if (!exportPath.empty()) {
        const std::optional<PaletteFormats::Format> format = PaletteFormats::FormatOf(exportPath);
        // An unknown extension, a format with no writer, or PNG is a usage error (2), not a
        // failure.
        if (!format || !PaletteFormats::EntryOf(*format).writes || format == PaletteFormats::Format::Png) {
            std::fprintf(stderr, "chord: %s: the extension must be one of %s (not .png)\n", exportPath.c_str(),
                PaletteFormats::ExtensionList(true).c_str());
            return 2;
        }
        PaletteExport::Context context;
        context.now = PaletteExport::LocalNow();
        std::unique_ptr<ReportColorSource> report;
        // Report exports read colours from a source built from the setup folder. The unique_ptr
        // keeps it alive until Export has returned.
        if (PaletteExport::FormatOf(exportPath) == PaletteExport::Format::Report) {
            report = MakeProgramReportSource(CliSetupFolder(), nullptr);
            context.report = report.get();
        }
        if (FileResult r = PaletteExport::Export(exportPath, {favourite}, context); !r) {
            std::fprintf(stderr, "chord: %s\n", r.error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Chord, "chord", kUsage, RunChord);
