#pragma once
#include "ExchangeWriters.h"
#include "FavoriteScheme.h"
#include "PaletteFormats.h"
#include "PaletteReport.h"
#include "SafeFile.h"

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

// Choosing a palette format and writing it: the export dialog's filter list,
// the name the typed file gets, and the export itself, which picks the writer
// by the file's extension and saves safely.
namespace PaletteExport {

using PaletteFormats::Format;

// The writable format for a path's extension (case ignored), or none.
std::optional<Format> FormatOf(const std::string& path);

struct Filter {
    Format format;
    std::string description;  // "Photoshop Palette (*.aco)"
    std::string pattern;      // "*.aco"
    ExchangeWriters::CssColor cssColor = ExchangeWriters::CssColor::Hex;
};

// The writable formats of the format table, in the order the export dialog
// lists them, then CSS, SCSS and Tailwind once more with their colours as
// oklch().
std::vector<Filter> Filters();
// How the filter the user chose (1-based, as the dialog counts) writes CSS
// colours; hex for any other number.
ExchangeWriters::CssColor CssColorOfFilter(int filterIndex);

// Draws the raster swatch sheet (a window library owns the fonts).
class SwatchSheetPainter {
public:
    virtual ~SwatchSheetPainter() = default;
    // The PNG file's bytes, or empty when it could not be drawn.
    virtual std::string Png(const std::vector<FavoriteScheme>& schemes) const = 0;
};

// What the writers need besides the schemes.
struct Context {
    std::tm now{};                         // local time for the Illustrator date line
    std::string favoritesPath = "noname";  // named at the top of the report
    const ReportColorSource* report = nullptr;
    const SwatchSheetPainter* sheet = nullptr;  // needed for .png only
    // How CSS, SCSS and Tailwind give colours.
    ExchangeWriters::CssColor cssColor = ExchangeWriters::CssColor::Hex;
};

// The bytes of `path`'s format, or a reason why there are none.
FileResult Render(
    const std::string& path, const std::vector<FavoriteScheme>& schemes, const Context& context, std::string& bytes);

// Renders and saves; the old file survives any failure.
FileResult Export(const std::string& path, const std::vector<FavoriteScheme>& schemes, const Context& context);

// The local time now, for Context::now.
std::tm LocalNow();

}  // namespace PaletteExport
