/*
 * Turns the format table into export-dialog filters and writes favourite schemes in the format
 * named by a path's extension. Filters lists every writable entry, then repeats CSS, SCSS and
 * Tailwind with oklch colours. CssColorOfFilter maps the dialog's 1-based choice back to that
 * colour mode. Render rejects unknown or read-only extensions and checks the writer prerequisites
 * carried in Context. Export saves only after Render has succeeded.
 */
#include "PaletteExport.h"
#include "DesignWriters.h"
#include "ExchangeWriters.h"

#include "PaletteWriters.h"

namespace PaletteExport {

std::vector<Filter> Filters()
{
    std::vector<Filter> out;
    for (const PaletteFormats::Entry& e : PaletteFormats::Writable()) {
        const std::string pattern = PaletteFormats::Pattern(e);
        out.push_back({e.format, std::string(e.description) + " (" + pattern + ")", pattern});
    }
    // A second pass puts the oklch variants after all the plain entries, so the first filters keep
    // the same order as Writable().
    for (const PaletteFormats::Entry& e : PaletteFormats::Writable()) {
        if (e.format != Format::Css && e.format != Format::Scss && e.format != Format::Tailwind)
            continue;
        const std::string pattern = PaletteFormats::Pattern(e);
        out.push_back({e.format, std::string(e.description) + ", colours as oklch() (" + pattern + ")", pattern,
            ExchangeWriters::CssColor::Oklch});
    }
    return out;
}

ExchangeWriters::CssColor CssColorOfFilter(int filterIndex)
{
    // The list is rebuilt so the index lines up with Filters. Example: the table has 16 writable
    // formats, so 17 is CSS as oklch, 18 Tailwind and 19 SCSS; 0 or 20 fall back to hex.
    const std::vector<Filter> filters = Filters();
    if (filterIndex < 1 || filterIndex > int(filters.size()))
        return ExchangeWriters::CssColor::Hex;
    return filters[std::size_t(filterIndex - 1)].cssColor;
}

std::optional<Format> FormatOf(const std::string& path)
{
    const std::optional<Format> format = PaletteFormats::FormatOf(path);
    // A read-only extension such as .hex is refused here, so Render's switch never receives
    // HexText.
    if (format && PaletteFormats::EntryOf(*format).writes)
        return format;
    return std::nullopt;
}

FileResult Render(
    const std::string& path, const std::vector<FavoriteScheme>& schemes, const Context& context, std::string& bytes)
{
    const std::optional<Format> format = FormatOf(path);
    if (!format)
        return FileResult::Failure(path + ": not a palette extension (" + PaletteFormats::ExtensionList(true) + ")");
    switch (*format) {
    case Format::Aco:
        // The swatch count is a 16-bit field.
        if (schemes.size() > 0xFFFF / 16)
            return FileResult::Failure("too many schemes for a Photoshop palette: " + std::to_string(schemes.size()));
        bytes = PaletteWriters::Aco(schemes);
        break;
    case Format::PspPalette: bytes = PaletteWriters::PspPalette(schemes); break;
    case Format::PainterTxt: bytes = PaletteWriters::PainterTxt(schemes); break;
    case Format::Cpl: bytes = PaletteWriters::Cpl(schemes, path); break;
    case Format::Illustrator: bytes = PaletteWriters::Illustrator(schemes, path, context.now); break;
    case Format::Report:
        // The report and PNG writers depend on objects the caller supplies through Context; their
        // absence is reported as a failure rather than producing an empty file.
        if (!context.report)
            return FileResult::Failure("the palette report needs the colour tables and monitor settings");
        bytes = PaletteReport(schemes, context.favoritesPath, *context.report);
        break;
    case Format::Ase: bytes = ExchangeWriters::Ase(schemes); break;
    case Format::Gpl: bytes = ExchangeWriters::Gpl(schemes, path); break;
    case Format::Css: bytes = ExchangeWriters::Css(schemes, context.cssColor); break;
    case Format::Tokens: bytes = DesignWriters::Tokens(schemes); break;
    case Format::Tailwind: bytes = DesignWriters::Tailwind(schemes, context.cssColor); break;
    case Format::Scss: bytes = DesignWriters::Scss(schemes, context.cssColor); break;
    case Format::Kpl: bytes = DesignWriters::Kpl(schemes, path); break;
    case Format::Soc: bytes = DesignWriters::Soc(schemes); break;
    case Format::Svg: bytes = DesignWriters::Svg(schemes); break;
    case Format::Png:
        if (!context.sheet)
            return FileResult::Failure("the PNG swatch sheet needs a painter for its text");
        bytes = context.sheet->Png(schemes);
        if (bytes.empty())
            return FileResult::Failure("the PNG swatch sheet could not be drawn");
        break;
    case Format::HexText: break;  // read only: FormatOf never gives it
    }
    return FileResult::Success();
}

FileResult Export(const std::string& path, const std::vector<FavoriteScheme>& schemes, const Context& context)
{
    std::string bytes;
    // When Render fails, the save is never attempted, so an existing file at the path is left
    // untouched.
    if (FileResult r = Render(path, schemes, context, bytes); !r)
        return r;
    return SaveFileSafely(path, bytes);
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct rather than a shared static one.
    localtime_r(&now, &local);
    return local;
}

}  // namespace PaletteExport
