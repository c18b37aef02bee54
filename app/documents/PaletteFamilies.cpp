#include "PaletteFamilies.h"

#include "FavoriteScheme.h"

#include <cctype>
#include <string_view>
#include <unordered_map>

namespace PaletteFamilies {

namespace {

constexpr std::size_t kMaxColors = FavoriteScheme::kMaxColors;

std::string_view TrimRight(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    return TrimRight(s);
}

bool EndsWithWord(std::string_view s, std::string_view word)
{
    if (s.size() <= word.size() || s[s.size() - word.size() - 1] != ' ')
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - word.size() + i])) != word[i])
            return false;
    return true;
}

// A name taken apart: its family, the name without its number (the "stem":
// "Green Accent" for "Green Accent 2") and what was taken off.
struct Parts {
    std::string key;
    std::string stem;
    bool numbered = false;
    int number = 0;
    bool plain = true;
};

Parts Split(const std::string& fullName)
{
    const std::string_view name = Trim(fullName);
    std::string_view rest = name;
    bool number = false, accent = false, note = false;
    std::size_t numberFrom = 0, numberTo = 0;
    int value = 0;
    for (;;) {
        rest = TrimRight(rest);
        std::size_t digits = rest.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(rest[digits - 1]))) --digits;
        if (!number && digits < rest.size() && rest.size() - digits <= 3 && digits >= 2 &&
            (rest[digits - 1] == ' ' || rest[digits - 1] == '-')) {
            number = true;
            value = 0;
            for (std::size_t k = digits; k < rest.size(); ++k) value = value * 10 + (rest[k] - '0');
            numberFrom = digits - 1;
            numberTo = rest.size();
            rest = rest.substr(0, digits - 1);
            continue;
        }
        if (!accent && EndsWithWord(rest, "accent")) {
            accent = true;
            rest.remove_suffix(7);
            continue;
        }
        if (!note && !rest.empty() && rest.back() == ')') {
            const std::size_t open = rest.rfind(" (");
            if (open != std::string_view::npos && open > 0) {
                note = true;
                rest = rest.substr(0, open);
                continue;
            }
        }
        break;
    }
    Parts parts;
    parts.key = std::string(TrimRight(rest));
    if (parts.key.empty())  // nothing but a number or a note: the name is its own family
        parts.key = std::string(name);
    parts.numbered = number;
    parts.number = value;
    parts.plain = !number && !accent && !note;
    parts.stem = number ? std::string(TrimRight(name.substr(0, numberFrom))) + std::string(name.substr(numberTo))
                        : std::string(name);
    return parts;
}

// The sizes of even consecutive parts of at most seven colours ("8" gives 4 and 4).
std::vector<std::size_t> PartSizes(std::size_t n)
{
    const std::size_t parts = (n + kMaxColors - 1) / kMaxColors;
    std::vector<std::size_t> sizes;
    for (std::size_t k = 0; k < parts; ++k) sizes.push_back(n / parts + (k < n % parts ? 1 : 0));
    return sizes;
}

// A group of colours cut into those parts; a lone colour is doubled.
void Cut(const std::string& name, const std::vector<PaletteColor>& colors, std::vector<PaletteGroup>& out)
{
    std::size_t at = 0;
    for (const std::size_t size : PartSizes(colors.size())) {
        PaletteGroup group{name, {colors.begin() + std::ptrdiff_t(at), colors.begin() + std::ptrdiff_t(at + size)}};
        at += size;
        if (group.colors.size() == 1)
            group.colors.push_back(group.colors.front());
        out.push_back(std::move(group));
    }
}

// What the colours outside any group become, in palette order: families,
// and runs of the colours between them. In a run, a colour that is a family
// of its own keeps its name (`single`); the others are loose.
struct Piece {
    enum class Kind { Family, Run } kind;
    std::string name;
    std::vector<PaletteColor> colors;
    std::vector<std::string> single;  // per colour of a run: its family's name, or empty
};

std::vector<Piece> Sort(const std::vector<PaletteColor>& colors)
{
    std::vector<Parts> parts(colors.size());
    // A stem numbered 1, 2, 3 ... in palette order is a scheme as this
    // program writes one. When a family holds two such stems ("Green 1,
    // Green 2" and "Green Accent 1, Green Accent 2") each stays a family of
    // its own; the family's other names join the stem that is the family's
    // name, else the first such stem.
    struct StemInfo {
        std::string key;
        int next = 1;
        bool ownSequence = true;
    };
    std::unordered_map<std::string, StemInfo> stems;
    std::vector<std::string> stemIds(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (Trim(colors[i].name).empty())
            continue;
        parts[i] = Split(colors[i].name);
        if (!parts[i].numbered)
            continue;
        stemIds[i] = parts[i].key + '\n' + parts[i].stem;
        StemInfo& stem = stems.try_emplace(stemIds[i], StemInfo{parts[i].key}).first->second;
        stem.ownSequence = stem.ownSequence && parts[i].number == stem.next;
        ++stem.next;
    }
    struct KeyInfo {
        int ownSequences = 0;
        bool keyIsOwnSequence = false;
        std::string firstOwnSequence;
    };
    std::unordered_map<std::string, KeyInfo> keys;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (stemIds[i].empty())
            continue;
        StemInfo& stem = stems[stemIds[i]];
        if (!stem.ownSequence || stem.next == 0)
            continue;
        stem.next = 0;  // counted
        KeyInfo& info = keys[parts[i].key];
        if (info.ownSequences++ == 0)
            info.firstOwnSequence = parts[i].stem;
        info.keyIsOwnSequence = info.keyIsOwnSequence || parts[i].stem == parts[i].key;
    }

    // A family whose names differ only in their numbers keeps that name
    // ("Sea (dark)" for "Sea (dark) 1" ... "Sea (dark) 3").
    struct Family {
        std::string name;
        std::string stem;
        std::vector<PaletteColor> colors;
        bool allPlain = true;
        bool oneStem = true;
        bool placed = false;
        int firstNumber = 0;
    };
    std::vector<Family> families;
    std::unordered_map<std::string, std::size_t> familyOf;
    std::vector<long> member(colors.size(), -1);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (Trim(colors[i].name).empty())
            continue;
        const Parts& p = parts[i];
        std::string label = p.key;
        if (const auto info = keys.find(p.key); info != keys.end() && info->second.ownSequences >= 2) {
            const bool own = !stemIds[i].empty() && stems[stemIds[i]].ownSequence;
            label = own ? p.stem : info->second.keyIsOwnSequence ? p.key : info->second.firstOwnSequence;
        }
        const auto [it, added] = familyOf.try_emplace(label, families.size());
        if (added)
            families.push_back({label, p.stem, {}, true, true, false, p.numbered ? p.number : 0});
        Family& f = families[it->second];
        f.colors.push_back(colors[i]);
        f.allPlain = f.allPlain && p.plain;
        f.oneStem = f.oneStem && p.stem == f.stem;
        member[i] = static_cast<long>(it->second);
    }
    // A name one family never varies ("Untitled" throughout) tells nothing:
    // such colours are loose.
    for (std::size_t i = 0; i < colors.size(); ++i)
        if (member[i] >= 0) {
            const Family& f = families[std::size_t(member[i])];
            if (f.allPlain && f.colors.size() > 1)
                member[i] = -1;
        }

    std::vector<Piece> pieces;
    const auto run = [&]() -> Piece& {
        if (pieces.empty() || pieces.back().kind != Piece::Kind::Run)
            pieces.push_back({Piece::Kind::Run, {}, {}, {}});
        return pieces.back();
    };
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (member[i] < 0) {
            run().colors.push_back(colors[i]);
            run().single.emplace_back();
            continue;
        }
        Family& f = families[std::size_t(member[i])];
        if (f.placed)
            continue;
        f.placed = true;
        // "Sea 1" alone is a scheme of one colour as this program writes it.
        if (f.colors.size() == 1 && f.firstNumber != 1) {
            run().colors.push_back(std::move(f.colors.front()));
            run().single.push_back(std::move(f.stem));
            continue;
        }
        pieces.push_back(
            {Piece::Kind::Family, f.oneStem ? std::move(f.stem) : std::move(f.name), std::move(f.colors), {}});
    }
    return pieces;
}

// A run cut into parts. Among families, a part of colours that are families
// of their own is named by them: a lone one by its family ("Snowy White",
// shown twice), side by side ones by their full names ("Yellow, Gold").
// Other parts, and every part of a palette without families (whose names
// tell colours apart, not schemes), are named after the palette later;
// `loose` collects them.
void CutRun(const Piece& run, bool amongFamilies, std::vector<PaletteGroup>& out, std::vector<std::size_t>& loose)
{
    std::size_t at = 0;
    for (const std::size_t size : PartSizes(run.colors.size())) {
        const std::size_t first = out.size();
        std::vector<PaletteColor> part(
            run.colors.begin() + std::ptrdiff_t(at), run.colors.begin() + std::ptrdiff_t(at + size));
        Cut({}, part, out);
        PaletteGroup& g = out[first];
        bool named = amongFamilies;
        for (std::size_t i = at; i < at + size; ++i) named = named && !run.single[i].empty();
        if (!named)
            loose.push_back(first);
        else if (size == 1)
            g.name = run.single[at];
        else
            for (const PaletteColor& c : part) g.name += (g.name.empty() ? "" : ", ") + std::string(Trim(c.name));
        at += size;
    }
}

}  // namespace

std::vector<PaletteGroup> Arrange(const Palette& palette)
{
    std::vector<PaletteGroup> out;
    std::vector<std::size_t> loose;  // indices in `out` of schemes of loose colours
    for (const PaletteGroup& g : palette.groups) {
        if (!g.name.empty()) {
            Cut(g.name, g.colors, out);
            continue;
        }
        const std::vector<Piece> pieces = Sort(g.colors);
        bool families = false;
        for (const Piece& piece : pieces) families = families || piece.kind == Piece::Kind::Family;
        for (const Piece& piece : pieces) {
            if (piece.kind == Piece::Kind::Family)
                Cut(piece.name, piece.colors, out);
            else
                CutRun(piece, families, out, loose);
        }
    }
    // Loose colours are named after the palette, numbered when they make several schemes.
    const std::string base = palette.name.empty() ? "Palette" : palette.name;
    for (std::size_t n = 0; n < loose.size(); ++n)
        out[loose[n]].name = loose.size() > 1 ? base + " " + std::to_string(n + 1) : base;
    return out;
}

}  // namespace PaletteFamilies
