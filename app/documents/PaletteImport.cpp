/*
 * Turns another program's palette file into favourite schemes. Read picks a reader from the bytes'
 * signature, then the path's extension, then the text's first character, fills a local Palette and
 * hands it over only on success, with every name made valid UTF-8. ToSchemes arranges the
 * palette's groups and names each one uniquely against the existing favourites. ImportBytes checks
 * the room twice, first by colour count and then by the real number of schemes, before it inserts
 * anything. ImportFile loads the file under the size cap and puts the path in front of any error
 * ImportBytes returns.
 */
#include "PaletteImport.h"

#include "PaletteFamilies.h"
#include "PaletteFormats.h"
#include "PaletteReaders.h"
#include "SafeFile.h"
#include "Utf8.h"
#include "ZipArchive.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

// A colour with no group joins the last group only while that group is unnamed, so loose colours
// read after a named group start a new, unnamed group.
void Palette::AddLoose(PaletteColor color)
{
    if (groups.empty() || !groups.back().name.empty())
        groups.push_back({});
    groups.back().colors.push_back(std::move(color));
}

int Palette::ColorCount() const
{
    int n = 0;
    for (const PaletteGroup& g : groups) n += static_cast<int>(g.colors.size());
    return n;
}

namespace PaletteImport {

namespace {

using PaletteFormats::Format;

// Takes the text after the last '/' and cuts it at the first dot, so "a/warm.tokens.json" gives
// "warm"; a name that starts with a dot, such as ".hidden", is kept whole.
std::string FileStem(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Text signatures are searched after a UTF-8 BOM and any leading spaces, tabs, CRs and LFs.
std::string_view SkipBomAndSpace(std::string_view s)
{
    if (s.starts_with("\xEF\xBB\xBF"))
        s.remove_prefix(3);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    return s;
}

// The reader for the bytes: a signature decides first, then the extension.
Format Sniff(std::string_view bytes, const std::string& path)
{
    const std::string_view text = SkipBomAndSpace(bytes);
    // "ASEF" and the zip test look at the raw bytes, not at the trimmed text.
    if (bytes.starts_with("ASEF"))
        return Format::Ase;
    if (ZipArchive::LooksLikeZip(bytes))
        return Format::Kpl;
    if (text.starts_with("GIMP Palette"))
        return Format::Gpl;
    // An extension counts only when its format can be read; a write-only extension falls through
    // to the content guesses below.
    const std::optional<Format> named = PaletteFormats::FormatOf(path);
    if (named && PaletteFormats::EntryOf(*named).reads)
        return *named;
    // A zero byte followed by 1 or 2 is a big-endian 16-bit version 1 or 2, which is how the Aco
    // writer starts its file.
    if (bytes.size() >= 4 && bytes[0] == 0 && (bytes[1] == 1 || bytes[1] == 2))
        return Format::Aco;
    if (text.starts_with("{"))
        return Format::Tokens;
    if (text.starts_with("<"))
        return Format::Soc;
    return Format::HexText;
}

}  // namespace

FileResult Read(std::string_view bytes, const std::string& path, Palette& palette)
{
    // The size cap is checked before any reader runs.
    if (bytes.size() > kMaxFileBytes)
        return FileResult::Failure("the file is larger than a palette can be (" + std::to_string(bytes.size()) +
            " bytes; at most " + std::to_string(kMaxFileBytes) + ")");
    // Filling a local palette leaves the caller's palette untouched on any failure.
    Palette read;
    read.name = Utf8OrLatin1(FileStem(path));
    if (read.name.empty())
        read.name = "Palette";
    FileResult r;
    // Text readers get the bytes without a UTF-8 BOM; binary readers and HexText get the raw
    // bytes.
    const std::string_view text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    switch (Sniff(bytes, path)) {
    case Format::Ase: r = PaletteReaders::Ase(bytes, read); break;
    case Format::Aco: r = PaletteReaders::Aco(bytes, read); break;
    case Format::Kpl: r = PaletteReaders::Kpl(bytes, read); break;
    case Format::Gpl: r = PaletteReaders::Gpl(bytes, read); break;
    case Format::Soc: r = PaletteReaders::Soc(text, read); break;
    case Format::Tokens: r = PaletteReaders::Tokens(text, read); break;
    // Every format that has no case above, including CSS, SCSS and Tailwind, is read as hex text.
    default: r = PaletteReaders::HexText(bytes, read); break;
    }
    if (!r) {
        // A format this program only writes keeps no scheme names to read back.
        if (const std::optional<Format> named = PaletteFormats::FormatOf(path);
            named && !PaletteFormats::EntryOf(*named).reads)
            r.error += " (this program writes " + std::string(PaletteFormats::EntryOf(*named).description) +
                " files but does not read them back: they keep no scheme names)";
        return r;
    }
    // A reader can succeed and still find no colours; that palette is refused as well.
    if (read.ColorCount() == 0)
        return FileResult::Failure("the palette holds no colours");
    // Names leave the program again in formats that take only UTF-8 (XML,
    // JSON, the favourites file's readers), so bytes that are no UTF-8 go now.
    read.name = ValidUtf8(read.name);
    for (PaletteGroup& g : read.groups) {
        g.name = ValidUtf8(g.name);
        for (PaletteColor& c : g.colors) c.name = ValidUtf8(c.name);
    }
    palette = std::move(read);
    return FileResult::Success();
}

// Existing scheme names go into `used` first, so imported names never repeat them, and each name
// taken here is added too.
std::vector<FavoriteScheme> ToSchemes(const Palette& palette, const std::vector<FavoriteScheme>& taken)
{
    std::unordered_set<std::string> used;
    for (const FavoriteScheme& s : taken) used.insert(s.name);
    // The next suffix to try per name, so that a thousand schemes of one name
    // cost a thousand look-ups and not half a million.
    std::unordered_map<std::string, int> nextSuffix;
    std::vector<FavoriteScheme> out;
    for (const PaletteGroup& g : PaletteFamilies::Arrange(palette)) {
        FavoriteScheme s;
        std::string unique = FitName(g.name);
        if (used.count(unique) != 0) {
            // The counter is keyed by the group's unfitted name and starts at 2. Three groups
            // named "Warm" give "Warm", "Warm (2)" and "Warm (3)", because the counter keeps its
            // value between groups.
            int& n = nextSuffix.try_emplace(g.name, 2).first->second;
            do unique = FitName(g.name, " (" + std::to_string(n++) + ")");
            while (used.count(unique) != 0);
        }
        used.insert(unique);
        s.name = std::move(unique);
        // Colours past kMaxColors in a group are not copied into the scheme.
        for (const PaletteColor& c : g.colors)
            if (s.count < FavoriteScheme::kMaxColors)
                s.colors[std::size_t(s.count++)] = c.color;
        out.push_back(std::move(s));
    }
    return out;
}

FileResult ImportBytes(std::string_view bytes, const std::string& path, FavoriteList& list, int* added)
{
    Palette palette;
    if (FileResult r = Read(bytes, path, palette); !r)
        return r;
    // `room` is how many more schemes the list can take now.
    const int room = FavoriteList::kMaxSchemes - list.Count();
    const auto refuse = [&](const std::string& makes) {
        return FileResult::Failure("the palette makes " + makes + " schemes (" + std::to_string(palette.ColorCount()) +
            " colours); the favourites hold " + std::to_string(list.Count()) + " of at most " +
            std::to_string(FavoriteList::kMaxSchemes) + ", so " + std::to_string(room) + " more fit");
    };
    // A scheme holds at most seven colours, so the colour count alone can
    // tell that a palette will not fit, before its names are sorted out.
    const std::size_t fewest =
        (std::size_t(palette.ColorCount()) + FavoriteScheme::kMaxColors - 1) / FavoriteScheme::kMaxColors;
    if (fewest > std::size_t(room))
        return refuse("at least " + std::to_string(fewest));
    // The real count can be higher than `fewest`, because PaletteFamilies may split colours into
    // smaller schemes, so the room is checked a second time.
    const std::vector<FavoriteScheme> schemes = ToSchemes(palette, list.Schemes());
    if (static_cast<int>(schemes.size()) > room)
        return refuse(std::to_string(schemes.size()));
    for (const FavoriteScheme& s : schemes) list.Insert(s, 0);
    if (added)
        *added = static_cast<int>(schemes.size());
    FileResult done = FileResult::Success();
    // The note joins the count of converted colours and the palette's own note with "; ", leaving
    // out either part that is empty.
    if (palette.converted > 0)
        done.note = std::to_string(palette.converted) + " colours were converted to RGB";
    if (!palette.note.empty())
        done.note += (done.note.empty() ? "" : "; ") + palette.note;
    return done;
}

FileResult ImportFile(const std::string& path, FavoriteList& list, int* added)
{
    // Read to the end under the cap rather than sized first: a pipe (/dev/stdin,
    // a shell's <(...)) has no size to ask for.
    std::string bytes;
    if (FileResult r = LoadWholeFile(path, bytes, kMaxFileBytes); !r)
        return r;
    FileResult r = ImportBytes(bytes, path, list, added);
    if (!r)
        r.error = path + ": " + r.error;
    return r;
}

}  // namespace PaletteImport
