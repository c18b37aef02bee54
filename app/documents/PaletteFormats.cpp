/*
 * Holds the fixed table of palette formats, each with a description, an extension and read and
 * write flags, and answers lookups on it. FormatOf matches a file name's extension without regard
 * to case and prefers the longest match, so a compound extension wins over its last part.
 * Writable, Readable, Pattern and ExtensionList derive dialog filters and message text from the
 * same table, in table order.
 */
#include "PaletteFormats.h"

#include <array>
#include <cctype>

namespace PaletteFormats {

namespace {

// Table order is the order of the dialog filters and extension lists. The fields are format,
// description, extension, then writes and reads.
constexpr std::array<Entry, 17> kEntries{{
    {Format::Aco, "Photoshop Palette", "aco", true, true},
    {Format::PspPalette, "PaintShopPro Palette", "PspPalette", true, false},
    {Format::PainterTxt, "Painter Palette", "txt", true, false},
    {Format::Cpl, "CorelDRAW Palette", "cpl", true, false},
    {Format::Illustrator, "Illustrator Palette", "ai", true, false},
    {Format::Report, "Consona Palette Info", "cpi", true, false},
    {Format::Ase, "Adobe Swatch Exchange", "ase", true, true},
    {Format::Gpl, "GIMP Palette", "gpl", true, true},
    {Format::Css, "CSS Custom Properties", "css", true, true},
    {Format::Tokens, "Design Tokens", "tokens.json", true, true},
    {Format::Tailwind, "Tailwind Theme", "tailwind.css", true, true},
    {Format::Scss, "SCSS Variables", "scss", true, true},
    {Format::Kpl, "Krita Palette", "kpl", true, true},
    {Format::Soc, "LibreOffice Palette", "soc", true, true},
    {Format::Svg, "SVG Swatch Sheet", "svg", true, false},
    {Format::Png, "PNG Swatch Sheet", "png", true, false},
    // Read only: any text with hex colours in it.
    {Format::HexText, "Text with Hex Colours", "hex", false, true},
}};

bool EndsWithExtension(const std::string& name, const std::string& extension)
{
    // A name that is only ".ext" has no extension: the dot starts the name.
    if (name.size() < extension.size() + 2)
        return false;
    // Example: "a.gpl" with "gpl" is 5 characters long, index 1 holds the dot, and the letters
    // match. ".gpl" alone is only 4 characters and is refused above.
    const std::size_t dot = name.size() - extension.size() - 1;
    if (name[dot] != '.')
        return false;
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[dot + 1 + i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    return true;
}

}  // namespace

std::span<const Entry> All() { return kEntries; }

const Entry& EntryOf(Format format)
{
    for (const Entry& e : kEntries)
        if (e.format == format)
            return e;
    // An unknown format falls back to the first entry instead of failing.
    return kEntries.front();
}

std::optional<Format> FormatOf(const std::string& path)
{
    // Only '/' separates directories here; the text after the last slash is the name that is
    // tested.
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const Entry* best = nullptr;
    for (const Entry& e : kEntries) {
        const std::string extension = e.extension;
        // Example: "theme.tailwind.css" matches both "css" and "tailwind.css"; the longer
        // extension wins, giving Tailwind. On equal lengths the earlier entry is kept.
        if (EndsWithExtension(name, extension) && (!best || extension.size() > std::string(best->extension).size()))
            best = &e;
    }
    if (!best)
        return std::nullopt;
    return best->format;
}

std::vector<Entry> Writable()
{
    std::vector<Entry> out;
    for (const Entry& e : kEntries)
        if (e.writes)
            out.push_back(e);
    return out;
}

std::vector<Entry> Readable()
{
    std::vector<Entry> out;
    for (const Entry& e : kEntries)
        if (e.reads)
            out.push_back(e);
    return out;
}

std::string Pattern(const Entry& entry) { return std::string("*.") + entry.extension; }

std::string ExtensionList(bool writable)
{
    std::string out;
    for (const Entry& e : kEntries)
        if (writable ? e.writes : e.reads)
            out += (out.empty() ? "." : " .") + std::string(e.extension);
    return out;
}

}  // namespace PaletteFormats
