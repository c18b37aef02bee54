/*
 * Writes schemes as an Adobe swatch exchange file, a GIMP palette, plain hex lines or CSS custom
 * properties. The ASE writer builds each block body in its own ByteWriter, so the body's length is
 * known before the block header is written. CssIdentifier and CssColorText are also used by the
 * design-format writers.
 */
#include "ExchangeWriters.h"

#include "ByteWriter.h"
#include "Utf8.h"

#include <cmath>
#include <cstdio>

#include "ColorScience.h"

#include "WriterHelpers.h"
#include <set>

namespace ExchangeWriters {

namespace {

using writerhelpers::Blue;
using writerhelpers::ColorCount;
using writerhelpers::Green;
using writerhelpers::OneLine;
using writerhelpers::Red;

// A name as the swatch file holds it: its length in UTF-16 units with the
// terminator, the units, the terminator. Longer names are cut to what the
// 16-bit length can say.
void AseName(ByteWriter& out, const std::string& name)
{
    std::u16string units = Utf16FromUtf8(name);
    // The cap of 0xFFFE leaves room for the terminator, so the length written below is at most
    // 0xFFFF.
    if (units.size() > 0xFFFE)
        units.resize(0xFFFE);
    out.U16Be(static_cast<uint16_t>(units.size() + 1));
    for (char16_t u : units) out.U16Be(u);
    out.U16Be(0);
}

// The same block type codes that the reader checks.
constexpr uint16_t kGroupStart = 0xC001, kGroupEnd = 0xC002, kColorEntry = 0x0001;
constexpr uint16_t kNormalColor = 2;

void AseBlock(ByteWriter& out, uint16_t type, const std::string& body)
{
    out.U16Be(type);
    out.U32Be(static_cast<uint32_t>(body.size()));
    out.Bytes(body);
}

std::string FileStem(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the last dot, so "b.tar.gz" gives "b.tar".
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::string Ase(const Schemes& schemes)
{
    ByteWriter out;
    out.Bytes("ASEF");
    out.U16Be(1);
    out.U16Be(0);
    uint32_t blocks = 0;
    // Each scheme takes a group start, a group end and one block per colour; schemes of 5 and 3
    // colours give 7 + 5 = 12 blocks.
    for (const FavoriteScheme& s : schemes) blocks += 2 + static_cast<uint32_t>(ColorCount(s));
    out.U32Be(blocks);
    for (const FavoriteScheme& s : schemes) {
        ByteWriter group;
        AseName(group, s.name);
        AseBlock(out, kGroupStart, group.Data());
        for (int i = 0; i < ColorCount(s); ++i) {
            ByteWriter entry;
            AseName(entry, s.name + " " + std::to_string(i + 1));
            entry.Bytes("RGB ");
            for (int channel : {Red(s.colors[i]), Green(s.colors[i]), Blue(s.colors[i])}) {
                // Channels are written as float fractions: 255 gives 1.0 and 0 gives 0.0.
                const float value = static_cast<float>(channel) / 255.0f;
                entry.U32Be(std::bit_cast<uint32_t>(value));
            }
            entry.U16Be(kNormalColor);
            AseBlock(out, kColorEntry, entry.Data());
        }
        AseBlock(out, kGroupEnd, {});
    }
    return std::move(out.Data());
}

std::string Gpl(const Schemes& schemes, const std::string& path)
{
    std::string out = "GIMP Palette\nName: " + OneLine(Utf8OrLatin1(FileStem(path))) + " of Tintonia\nColumns: 7\n#\n";
    for (const FavoriteScheme& s : schemes) {
        out += "# " + OneLine(s.name) + "\n";
        for (int i = 0; i < ColorCount(s); ++i) {
            char line[32];
            // Each channel is right-aligned in three columns, and a tab separates the numbers from
            // the swatch name, as in "255   0  64\t".
            std::snprintf(line, sizeof line, "%3d %3d %3d\t", Red(s.colors[i]), Green(s.colors[i]), Blue(s.colors[i]));
            out += line + OneLine(s.name) + " " + std::to_string(i + 1) + "\n";
        }
    }
    return out;
}

std::string HexLines(const FavoriteScheme& scheme)
{
    std::string out;
    for (int i = 0; i < ColorCount(scheme); ++i) {
        char line[16];
        const uint32_t c = scheme.colors[std::size_t(i)];
        // Uppercase hex here; CssColorText writes lowercase.
        std::snprintf(line, sizeof line, "#%02X%02X%02X\n", Red(c), Green(c), Blue(c));
        out += line;
    }
    return out;
}

// Keeps ASCII letters, lowercased, and digits; any run of other bytes, including UTF-8 sequences,
// becomes a single "-". For example, "Warm Sunset!" gives "warm-sunset", "2 tone" gives
// "s-2-tone", and a name with no ASCII letters or digits gives "scheme".
std::string CssIdentifier(const std::string& name)
{
    std::string id;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
            id.push_back(c);
        else if (u >= 'A' && u <= 'Z')
            id.push_back(static_cast<char>(u - 'A' + 'a'));
        else if (!id.empty() && id.back() != '-')
            id.push_back('-');
    }
    while (!id.empty() && id.back() == '-') id.pop_back();
    if (id.empty())
        return "scheme";
    if (id[0] >= '0' && id[0] <= '9')
        id = "s-" + id;
    return id;
}

std::string CssColorText(uint32_t color, CssColor format)
{
    char value[64];
    if (format == CssColor::Hex) {
        std::snprintf(value, sizeof value, "#%02x%02x%02x", Red(color), Green(color), Blue(color));
        return value;
    }
    const colormath::Vec3 oklch = colormath::OklchOf(color & 0xFFFFFF);
    // Trims trailing zeros and then a bare dot, so 0.12300 becomes "0.123" and 0.000 becomes "0";
    // "-0" is also written as "0".
    auto number = [](double v, int decimals) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, v);
        std::string s = text;
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s == "-0" ? std::string("0") : s;
    };
    // A hue that rounds to 360 is written as 0.
    const double hue = std::round(oklch[2] * 100) >= 36000 ? 0.0 : oklch[2];
    // Lightness is written as a percentage with three decimals, chroma with five and hue with two.
    return "oklch(" + number(oklch[0] * 100, 3) + "% " + number(oklch[1], 5) + " " + number(hue, 2) + ")";
}

std::string Css(const Schemes& schemes, CssColor format)
{
    std::string out = "/* Colour schemes from Tintonia */\n";
    std::set<std::string> used;
    for (const FavoriteScheme& s : schemes) {
        const std::string base = CssIdentifier(s.name);
        std::string id = base;
        // Duplicate identifiers get -2, -3 and so on, so every class and variable prefix in the
        // file is unique.
        for (int n = 2; used.count(id) != 0; ++n) id = base + "-" + std::to_string(n);
        used.insert(id);
        // The comment keeps the real name; "*/" inside it would end the comment early.
        std::string comment = OneLine(s.name);
        for (std::size_t at; (at = comment.find("*/")) != std::string::npos;) comment.replace(at, 2, "* /");
        out += "\n/* " + comment + " */\n.tintonia-" + id + " {\n";
        for (int i = 0; i < ColorCount(s); ++i)
            out += "  --" + id + "-" + std::to_string(i + 1) + ": " + CssColorText(s.colors[i], format) + ";\n";
        out += "}\n";
    }
    return out;
}

}  // namespace ExchangeWriters
