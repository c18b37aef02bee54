// tintonia-cli scheme '#RRGGBB,...' [options]: runs the scheme panel's rules
// (contrast steps, sliders, display simulation, named systems, colour-vision
// simulation) on a scheme without a window and prints one colour a line with
// its luminance on the default monitor, its WCAG ratio against the first
// colour and its name in the chosen system.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "ColorSystem.h"
#include "ColorTables.h"
#include "ContrastMatrix.h"
#include "MonitorState.h"
#include "SchemeRequest.h"

namespace {

int Run(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    SchemeRequest request;
    if (const std::string error = ParseSchemeRequest(args, request); !error.empty()) {
        std::fprintf(stderr, "tintonia-cli scheme: %s\n", error.c_str());
        return 2;
    }
    // --setup overrides the default setup folder for the colour tables.
    const std::string folder = request.setupFolder.empty() ? CliSetupFolder() : request.setupFolder;
    ColorSystem colors;
    ColorTables tables(colors, folder + "/ColorSystem.csd");
    const MonitorState monitor;
    std::vector<SchemeLine> lines;
    std::string note;
    std::vector<SchemeVariant> fixes;
    // A request that parses but cannot be run gives status 1, while a parse failure gave 2.
    if (const std::string error = RunSchemeRequest(request, colors, monitor, &tables, lines, &note, &fixes);
        !error.empty()) {
        std::fprintf(stderr, "tintonia-cli scheme: %s\n", error.c_str());
        return 1;
    }
    // The note goes to stderr and does not stop the lines being printed.
    if (!note.empty())
        std::fprintf(stderr, "tintonia-cli scheme: %s\n", note.c_str());
    std::fputs(FormatSchemeLines(lines).c_str(), stdout);
    // There are three outcomes. If no line is confused with another, it says so. If there are
    // confused pairs but no fixes, it says nothing separates them. Otherwise a heading is followed
    // by each variant's description and its comma-joined colours.
    if (request.fix) {
        bool confused = false;
        for (const SchemeLine& line : lines) confused = confused || !line.confusedWith.empty();
        std::string text = !confused ? "\nno confused pairs\n"
            : fixes.empty()          ? "\nno turn up to 180\xC2\xB0 or lightness step up to 40 % separates them\n"
                                     : "\nvariants without confused pairs:\n";
        for (const SchemeVariant& v : fixes) {
            text += "  " + v.what + "  ";
            for (size_t i = 0; i < v.colors.size(); ++i) text += (i ? "," : "") + HexColor(v.colors[i]);
            text += "\n";
        }
        std::fputs(text.c_str(), stdout);
    }
    if (request.matrix) {
        std::vector<uint32_t> shown;
        // The matrix uses the colours as printed in the lines, not the colours of the input text.
        for (const SchemeLine& line : lines) shown.push_back(line.color);
        std::fputs(("\n" + ContrastMatrix(shown.data(), int(shown.size())).Text()).c_str(), stdout);
    }
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Scheme, "scheme",
    "scheme '#RRGGBB,...' [--contrast N] [--luminance N] [--saturation N] [--quantise web|table1|table2|16bit] "
    "[--name SYSTEM] [--simulate protan|deutan|tritan [--severity 0..100] [--fix]] [--matrix] [--setup DIR]"
    "   print each colour of a scheme with its luminance, contrast ratio to the first and name, the pairs a "
    "colour-vision deficiency makes hard to tell apart (--fix: the nearest variants without them), and with --matrix "
    "the WCAG contrast and the APCA Lc of every pair",
    Run);
