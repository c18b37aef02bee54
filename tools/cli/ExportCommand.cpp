// tintonia-cli export: writes a favourites file as a palette for another program.
#include "CliCommand.h"

#include "FavoritesDocument.h"
#include "PaletteExport.h"
#include "PaletteFormats.h"
#include "ProgramReportSource.h"
#include "SwatchSheetPainter.h"
#include "ui/Application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

// Built during static initialisation from the writable extensions. kUsage is defined after it in
// this file, so it points into the finished string's buffer, which stays valid for the whole run
// because kUsageText is never changed.
const std::string kUsageText = "export FAVOURITES.fsp OUT.EXT [--selected i,j,...] [--color-format hex|oklch]   "
                               "write a palette (" +
    PaletteFormats::ExtensionList(true) +
    "); --selected takes row numbers from 1, the first leading; --color-format gives the colours of CSS, SCSS and "
    "Tailwind as #rrggbb (the default) or oklch()";
const char* const kUsage = kUsageText.c_str();

// "3,1,7" → rows 2, 0, 6; false on anything else.
bool ParseRows(const char* text, std::vector<int>& rows)
{
    // Each pass takes the text up to the next comma, and the loop runs while start <= size, so the
    // item after the last comma is read too. For "3,1,7": "3" gives 2, "1" gives 0, then find
    // fails, min clamps to 5, "7" gives 6 and start 6 ends the loop. An empty item (empty text,
    // ",," or a trailing comma) or a non-digit fails. At most six digits keep stoi within int. "0"
    // passes here as -1 and is refused by the later range check.
    std::string list = text;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos || item.size() > 6)
            return false;
        rows.push_back(std::stoi(item) - 1);
        start = comma + 1;
    }
    return !rows.empty();
}

int RunExport(int argc, char** argv)
{
    std::vector<std::string> files;
    std::vector<int> rows;
    bool selected = false;
    ExchangeWriters::CssColor cssColor = ExchangeWriters::CssColor::Hex;
    // An option takes its value only when one follows. "--selected" or "--color-format" as the
    // last argument falls through to the unknown-option branch. A lone "-" is not an option and
    // counts as a file.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--color-format") == 0 && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value != "hex" && value != "oklch") {
                std::fprintf(stderr, "export: --color-format wants hex or oklch, not '%s'\n", value.c_str());
                return 2;
            }
            cssColor = value == "oklch" ? ExchangeWriters::CssColor::Oklch : ExchangeWriters::CssColor::Hex;
        } else if (std::strcmp(argv[i], "--selected") == 0 && i + 1 < argc) {
            selected = true;
            if (!ParseRows(argv[++i], rows)) {
                std::fprintf(stderr, "export: --selected wants row numbers like 1,3,4, not '%s'\n", argv[i]);
                return 2;
            }
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "export: unknown option '%s'\nusage: tintonia-cli %s\n", argv[i], kUsage);
            return 2;
        } else {
            files.push_back(argv[i]);
        }
    }
    // Only the favourites file and the output path are accepted. Usage errors give status 2, while
    // failures on real files give 1.
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
        return 2;
    }
    const std::string& out = files[1];
    const std::optional<PaletteFormats::Format> format = PaletteFormats::FormatOf(out);
    // An extension naming a format that can only be read is refused along with unknown ones.
    if (!format || !PaletteFormats::EntryOf(*format).writes) {
        std::fprintf(stderr, "export: %s: the extension must be one of %s\n", out.c_str(),
            PaletteFormats::ExtensionList(true).c_str());
        return 2;
    }

    FavoritesDocument favourites;
    if (FileResult r = favourites.Open(files[0]); !r) {
        std::fprintf(stderr, "export: %s\n", r.error.c_str());
        return 1;
    }
    FavoriteList& list = favourites.List();
    std::vector<FavoriteScheme> schemes = list.ExportAll();
    if (selected) {
        // Every row is checked before the first click, so the list is never clicked at a row it
        // does not hold. The message shows the row 1-based, as typed.
        for (int row : rows)
            if (row < 0 || row >= list.Count()) {
                std::fprintf(stderr, "export: row %d is not in %s (it holds %d schemes)\n", row + 1, files[0].c_str(),
                    list.Count());
                return 1;
            }
        // The selection is made as clicks would make it: the first row on its own, the rest with
        // the Add modifier. ExportSelection then returns what that selection holds.
        list.Click(rows.front());
        list.SetModifier(FavoriteList::Modifier::Add);
        for (std::size_t i = 1; i < rows.size(); ++i) list.Click(rows[i]);
        schemes = list.ExportSelection();
    }

    if (schemes.empty()) {
        std::fprintf(stderr, "export: %s: no schemes to export\n", files[0].c_str());
        return 1;
    }

    PaletteExport::Context context;
    context.now = PaletteExport::LocalNow();
    context.favoritesPath = favourites.Path();
    context.cssColor = cssColor;
    std::unique_ptr<ReportColorSource> report;
    // A report format gets a colour source from the setup folder. Its note is only a warning, and
    // the source stays alive in report until Export has returned.
    if (PaletteExport::FormatOf(out) == PaletteExport::Format::Report) {
        std::string note;
        report = MakeProgramReportSource(CliSetupFolder(), &note);
        if (!note.empty())
            std::fprintf(stderr, "export: %s\n", note.c_str());
        context.report = report.get();
    }
    // The PNG sheet's text is drawn by the toolkit, which needs its application object.
    std::unique_ptr<ui::Application> toolkit;
    const RasterSwatchSheet sheet;
    if (format == PaletteFormats::Format::Png) {
        // Set before the application object is made, so the toolkit needs no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application::QuietToolkit();
        // Static, so the argument count and vector stay valid for as long as the application
        // object may use them.
        static int toolkitArgc = 1;
        static char toolkitName[] = "tintonia-cli";
        static char* toolkitArgv[] = {toolkitName, nullptr};
        toolkit = std::make_unique<ui::Application>(toolkitArgc, toolkitArgv, "tintonia-cli");
        context.sheet = &sheet;
    }
    if (FileResult r = PaletteExport::Export(out, schemes, context); !r) {
        std::fprintf(stderr, "export: %s\n", r.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Export, "export", kUsage, RunExport);
