#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

// Every palette format the program knows, in one table: the export dialog's
// filter list, the extension that picks a writer, the formats the importer
// accepts and the extension lists the messages and the command line show all
// come from it. An extension may hold a dot ("tokens.json"); the longest
// extension a file name ends in decides its format.
namespace PaletteFormats {

enum class Format {
    Aco,
    PspPalette,
    PainterTxt,
    Cpl,
    Illustrator,
    Report,
    Ase,
    Gpl,
    Css,
    Tokens,
    Tailwind,
    Scss,
    Kpl,
    Soc,
    Svg,
    Png,
    HexText,
};

struct Entry {
    Format format;
    const char* description;
    const char* extension;  // without the leading dot
    bool writes;
    bool reads;
};

// In the order the export dialog lists the writable ones.
std::span<const Entry> All();
const Entry& EntryOf(Format format);

// The format for a path's extension (case ignored), or none.
std::optional<Format> FormatOf(const std::string& path);
// The entries a save dialog offers, and those an open dialog offers.
std::vector<Entry> Writable();
std::vector<Entry> Readable();
// The dialog pattern of an entry: "*.tokens.json".
std::string Pattern(const Entry& entry);
// ".aco .PspPalette ..." for messages and usage lines.
std::string ExtensionList(bool writable);

}  // namespace PaletteFormats
