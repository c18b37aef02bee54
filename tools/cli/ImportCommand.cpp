// tintonia-cli import: reads another program's palette into favourites.
#include "CliCommand.h"

#include "FavoritesDocument.h"
#include "FspFile.h"
#include "PaletteFormats.h"
#include "PaletteImport.h"
#include "SafeFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Built at static initialisation from the readable extensions. kUsage, defined after it, keeps a
// pointer into its buffer.
const std::string kUsageText = "import PALETTE [--into FAVOURITES.fsp]   read a palette (" +
    PaletteFormats::ExtensionList(false) +
    ", or any text with #RGB, #RRGGBB or rgb() colours) into favourites, added at the end "
    "of FAVOURITES.fsp (made when missing); without --into the schemes are listed";
const char* const kUsage = kUsageText.c_str();

// Colours are packed with red in the low byte, so the bytes print low first: 0x00332211 prints
// #112233. Only the first count colours of each scheme are listed.
void List(const std::vector<FavoriteScheme>& schemes)
{
    for (const FavoriteScheme& s : schemes) {
        std::printf("%s:", s.name.c_str());
        for (int i = 0; i < s.count; ++i) {
            const uint32_t c = s.colors[std::size_t(i)];
            std::printf(" #%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
        std::printf("\n");
    }
}

int RunImport(int argc, char** argv)
{
    std::string palette, into;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--into") == 0 && i + 1 < argc) {
            into = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "import: unknown option '%s'\nusage: tintonia-cli %s\n", argv[i], kUsage);
            return 2;
        } else if (palette.empty()) {
            palette = argv[i];
        } else {
            std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
            return 2;
        }
    }
    if (palette.empty()) {
        std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
        return 2;
    }
    if (!CliInputReadable("import", palette.c_str()))
        return 1;

    // Favourites live in a regular file: a FIFO or a device named here could
    // neither be read back nor replaced.
    if (FileResult r = CheckLinkedFile(into, "favourites file"); !into.empty() && !r) {
        // The check runs even without --into, but its result counts only when a path was given.
        std::fprintf(stderr, "import: %s\n", r.error.c_str());
        return 1;
    }
    FavoritesDocument favourites;
    std::error_code error;
    // A --into file that does not exist yet, or whose existence cannot be found out (the
    // error_code form does not throw), leaves the list empty. The save below then makes the file.
    if (!into.empty() && std::filesystem::exists(into, error)) {
        if (FileResult r = favourites.Open(into); !r) {
            std::fprintf(stderr, "import: %s\n", r.error.c_str());
            return 1;
        }
    }
    FavoriteList& list = favourites.List();
    // The count before importing marks where the appended schemes begin, so imported below holds
    // just the new ones.
    const int before = list.Count();
    int added = 0;
    const FileResult r = PaletteImport::ImportFile(palette, list, &added);
    if (!r) {
        std::fprintf(stderr, "import: %s\n", r.error.c_str());
        return 1;
    }
    // A note is only a warning; the import goes on.
    if (!r.note.empty())
        std::fprintf(stderr, "import: %s\n", r.note.c_str());
    const std::vector<FavoriteScheme> imported(list.Schemes().begin() + before, list.Schemes().end());
    if (into.empty()) {
        List(imported);
        return 0;
    }
    // The whole list, old schemes followed by the new ones, is saved over the file.
    if (FileResult saved = FspFile::Save(into, list.Schemes()); !saved) {
        std::fprintf(stderr, "import: %s\n", saved.error.c_str());
        return 1;
    }
    std::printf("%d schemes added to %s (%d in all)\n", added, into.c_str(), list.Count());
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Import, "import", kUsage, RunImport);
