#include "PaletteImport.h"

#include "PaletteFormats.h"
#include "PaletteReaders.h"
#include "SafeFile.h"
#include "ZipArchive.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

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

std::string FileStem(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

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
    if (bytes.starts_with("ASEF"))
        return Format::Ase;
    if (ZipArchive::LooksLikeZip(bytes))
        return Format::Kpl;
    if (text.starts_with("GIMP Palette"))
        return Format::Gpl;
    const std::optional<Format> named = PaletteFormats::FormatOf(path);
    if (named && PaletteFormats::EntryOf(*named).reads)
        return *named;
    if (bytes.size() >= 4 && bytes[0] == 0 && (bytes[1] == 1 || bytes[1] == 2))
        return Format::Aco;
    if (text.starts_with("{"))
        return Format::Tokens;
    if (text.starts_with("<"))
        return Format::Soc;
    return Format::HexText;
}

// "Warm 3" or "warm-3": the base and the number; false for other names.
bool Numbered(const std::string& name, std::string& base, int& number)
{
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    if (digits == name.size() || name.size() - digits > 3 || digits < 2)
        return false;
    if (name[digits - 1] != ' ' && name[digits - 1] != '-')
        return false;
    base = name.substr(0, digits - 1);
    number = std::stoi(name.substr(digits));
    return true;
}

// Loose colours into groups: a run named "<base> 1", "<base> 2", ... (as
// exchange formats name a scheme's colours) is a group called <base>; the
// other colours stay loose.
std::vector<PaletteGroup> FindRuns(const std::vector<PaletteColor>& colors)
{
    std::vector<PaletteGroup> out;
    for (std::size_t i = 0; i < colors.size();) {
        std::string base;
        int number = 0;
        if (Numbered(colors[i].name, base, number) && number == 1) {
            PaletteGroup run{base, {colors[i]}};
            std::size_t j = i + 1;
            std::string next;
            for (int n = 0; j < colors.size() && Numbered(colors[j].name, next, n) && next == base &&
                 n == static_cast<int>(run.colors.size()) + 1;
                 ++j)
                run.colors.push_back(colors[j]);
            out.push_back(std::move(run));
            i = j;
            continue;
        }
        if (out.empty() || !out.back().name.empty())
            out.push_back({});
        out.back().colors.push_back(colors[i]);
        ++i;
    }
    return out;
}

}  // namespace

FileResult Read(std::string_view bytes, const std::string& path, Palette& palette)
{
    if (bytes.size() > kMaxFileBytes)
        return FileResult::Failure("the file is larger than a palette can be (" + std::to_string(bytes.size()) +
            " bytes; at most " + std::to_string(kMaxFileBytes) + ")");
    Palette read;
    read.name = FileStem(path);
    if (read.name.empty())
        read.name = "Palette";
    FileResult r;
    const std::string_view text = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
    switch (Sniff(bytes, path)) {
    case Format::Ase: r = PaletteReaders::Ase(bytes, read); break;
    case Format::Aco: r = PaletteReaders::Aco(bytes, read); break;
    case Format::Kpl: r = PaletteReaders::Kpl(bytes, read); break;
    case Format::Gpl: r = PaletteReaders::Gpl(bytes, read); break;
    case Format::Soc: r = PaletteReaders::Soc(text, read); break;
    case Format::Tokens: r = PaletteReaders::Tokens(text, read); break;
    default: r = PaletteReaders::HexText(bytes, read); break;
    }
    if (!r)
        return r;
    if (read.ColorCount() == 0)
        return FileResult::Failure("the palette holds no colours");
    palette = std::move(read);
    return FileResult::Success();
}

std::vector<FavoriteScheme> ToSchemes(const Palette& palette, const std::vector<FavoriteScheme>& taken)
{
    std::vector<PaletteGroup> groups;
    for (const PaletteGroup& g : palette.groups) {
        if (!g.name.empty()) {
            groups.push_back(g);
            continue;
        }
        for (PaletteGroup& run : FindRuns(g.colors)) groups.push_back(std::move(run));
    }
    // Loose colours are numbered across the palette when they make several schemes.
    int looseSchemes = 0;
    for (const PaletteGroup& g : groups)
        if (g.name.empty())
            looseSchemes +=
                static_cast<int>((g.colors.size() + FavoriteScheme::kMaxColors - 1) / FavoriteScheme::kMaxColors);

    std::set<std::string> used;
    for (const FavoriteScheme& s : taken) used.insert(s.name);
    std::vector<FavoriteScheme> out;
    int looseNumber = 0;
    for (const PaletteGroup& g : groups) {
        const std::size_t chunks = (g.colors.size() + FavoriteScheme::kMaxColors - 1) / FavoriteScheme::kMaxColors;
        for (std::size_t k = 0; k < chunks; ++k) {
            FavoriteScheme s;
            std::string name;
            if (g.name.empty())
                name = looseSchemes > 1 ? palette.name + " " + std::to_string(++looseNumber) : palette.name;
            else
                name = chunks > 1 ? g.name + " " + std::to_string(k + 1) : g.name;
            std::string unique = FitName(name);
            for (int n = 2; used.count(unique) != 0; ++n) unique = FitName(name, " (" + std::to_string(n) + ")");
            used.insert(unique);
            s.name = unique;
            for (std::size_t i = k * FavoriteScheme::kMaxColors;
                 i < g.colors.size() && s.count < FavoriteScheme::kMaxColors; ++i)
                s.colors[std::size_t(s.count++)] = g.colors[i].color;
            out.push_back(std::move(s));
        }
    }
    return out;
}

FileResult ImportBytes(std::string_view bytes, const std::string& path, FavoriteList& list, int* added)
{
    Palette palette;
    if (FileResult r = Read(bytes, path, palette); !r)
        return r;
    const std::vector<FavoriteScheme> schemes = ToSchemes(palette, list.Schemes());
    const int room = FavoriteList::kMaxSchemes - list.Count();
    if (static_cast<int>(schemes.size()) > room)
        return FileResult::Failure("the palette makes " + std::to_string(schemes.size()) + " schemes (" +
            std::to_string(palette.ColorCount()) + " colours); the favourites hold " + std::to_string(list.Count()) +
            " of at most " + std::to_string(FavoriteList::kMaxSchemes) + ", so " + std::to_string(room) + " more fit");
    for (const FavoriteScheme& s : schemes) list.Insert(s, 0);
    if (added)
        *added = static_cast<int>(schemes.size());
    FileResult done = FileResult::Success();
    if (palette.converted > 0)
        done.note = std::to_string(palette.converted) + " colours were converted to RGB";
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
