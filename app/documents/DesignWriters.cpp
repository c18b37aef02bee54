/*
 * Turns favourite schemes into six formats: design tokens JSON, Tailwind and SCSS text, a zipped
 * Krita palette, a LibreOffice table and an SVG sheet. Each function builds its output in a single
 * pass. Tailwind and Scss share the same unique identifiers and comment escaping. Number writes
 * fractions with std::to_chars, so the output does not depend on the locale.
 */
#include "DesignWriters.h"

#include "ExchangeWriters.h"
#include "SmallJson.h"
#include "SmallXml.h"
#include "SwatchSheet.h"
#include "Utf8.h"
#include "WriterHelpers.h"
#include "ZipArchive.h"

#include <cctype>
#include <charconv>
#include <set>

namespace DesignWriters {

namespace {

using writerhelpers::Blue;
using writerhelpers::ColorCount;
using writerhelpers::Green;
using writerhelpers::Red;

std::string LowerHex(uint32_t color)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::string hex = SwatchSheet::Hex(color);
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

// CSS identifiers of the schemes, unique within the file.
std::vector<std::string> Identifiers(const Schemes& schemes)
{
    std::vector<std::string> ids;
    std::set<std::string> used;
    for (const FavoriteScheme& s : schemes) {
        const std::string base = ExchangeWriters::CssIdentifier(s.name);
        std::string id = base;
        // Duplicate identifiers get a numbered suffix: "Warm" and "warm!" both reduce to "warm",
        // so the second becomes "warm-2". The ids stay in the same order as the schemes, so ids[k]
        // belongs to schemes[k].
        for (int n = 2; used.count(id) != 0; ++n) id = base + "-" + std::to_string(n);
        used.insert(id);
        ids.push_back(id);
    }
    return ids;
}

// A comment's text: one line, and no "*/" to end it early.
std::string CommentText(const std::string& name)
{
    std::string text = writerhelpers::OneLine(name);
    for (std::size_t at; (at = text.find("*/")) != std::string::npos;) text.replace(at, 2, "* /");
    return text;
}

std::string FileStem(const std::string& path)
{
    // Cuts at the first dot, so "a/b.tar.gz" gives "b"; a name that starts with a dot, such as
    // ".x", is kept whole.
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::string Number(double value)
{
    char text[32];
    // Produces the shortest form that reads back exactly: 51/255.0 gives "0.2" and 255/255.0 gives
    // "1". The text is "0" if to_chars reports an error.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : "0";
}

// Writes the JSON by hand, one group per scheme, with "$type" first so that each colour token can
// start with ",\n".
std::string Tokens(const Schemes& schemes)
{
    std::string out = "{\n";
    std::set<std::string> used;
    bool firstGroup = true;
    for (const FavoriteScheme& s : schemes) {
        // Token names may not start with '$' nor hold '{', '}' or '.'. The key
        // is made unique as the file will hold it: well-formed, without U+FFFE
        // and U+FFFF, which JsonQuote drops.
        std::string key = ValidUtf8(s.name);
        // These are the UTF-8 encodings of U+FFFE and U+FFFF, removed so that the uniqueness check
        // sees the key as it will be written.
        for (const char* gone : {"\xEF\xBF\xBE", "\xEF\xBF\xBF"})
            for (std::size_t at; (at = key.find(gone)) != std::string::npos;) key.erase(at, 3);
        // Replacing bytes one at a time is sound here, because these ASCII bytes never occur
        // inside a multibyte UTF-8 sequence.
        for (char& c : key)
            if (c == '{' || c == '}' || c == '.')
                c = '-';
        // An empty name becomes "scheme", and "$x" becomes "scheme$x".
        if (key.empty() || key.front() == '$')
            key = "scheme" + key;
        const std::string base = key;
        // Uniqueness is checked after cleaning: "a.b" and "a-b" both become "a-b", so the second
        // is written as "a-b 2".
        for (int n = 2; used.count(key) != 0; ++n) key = base + " " + std::to_string(n);
        used.insert(key);
        // Every group except the first is preceded by a comma, so the object stays valid JSON.
        out += std::string(firstGroup ? "" : ",\n") + "  " + JsonQuote(key) + ": {\n    \"$type\": \"color\"";
        firstGroup = false;
        for (int i = 0; i < ColorCount(s); ++i) {
            const uint32_t c = s.colors[std::size_t(i)];
            out += ",\n    \"" + std::to_string(i + 1) + "\": {\n      \"$value\": {\n";
            out += "        \"colorSpace\": \"srgb\",\n        \"components\": [" + Number(Red(c) / 255.0) + ", " +
                Number(Green(c) / 255.0) + ", " + Number(Blue(c) / 255.0) + "],\n";
            out += "        \"hex\": \"" + LowerHex(c) + "\"\n      }\n    }";
        }
        out += "\n  }";
    }
    return out + "\n}\n";
}

std::string Tailwind(const Schemes& schemes, ExchangeWriters::CssColor format)
{
    const std::vector<std::string> ids = Identifiers(schemes);
    std::string out = "/* Colour schemes from Tintonia as a Tailwind CSS theme */\n@theme {\n";
    for (std::size_t k = 0; k < schemes.size(); ++k) {
        const FavoriteScheme& s = schemes[k];
        out += "  /* " + CommentText(s.name) + " */\n";
        for (int i = 0; i < ColorCount(s); ++i)
            out += "  --color-" + ids[k] + "-" + std::to_string(i + 1) + ": " +
                ExchangeWriters::CssColorText(s.colors[std::size_t(i)], format) + ";\n";
    }
    return out + "}\n";
}

std::string Scss(const Schemes& schemes, ExchangeWriters::CssColor format)
{
    const std::vector<std::string> ids = Identifiers(schemes);
    std::string out = "// Colour schemes from Tintonia\n";
    for (std::size_t k = 0; k < schemes.size(); ++k) {
        const FavoriteScheme& s = schemes[k];
        out += "\n/* " + CommentText(s.name) + " */\n";
        for (int i = 0; i < ColorCount(s); ++i)
            out += "$" + ids[k] + "-" + std::to_string(i + 1) + ": " +
                ExchangeWriters::CssColorText(s.colors[std::size_t(i)], format) + ";\n";
    }
    out += "\n$tintonia-schemes: (\n";
    for (std::size_t k = 0; k < schemes.size(); ++k) {
        // Each map entry lists the variables written above, for example "warm": ($warm-1,
        // $warm-2).
        out += "  \"" + ids[k] + "\": (";
        for (int i = 0; i < ColorCount(schemes[k]); ++i)
            out += std::string(i ? ", " : "") + "$" + ids[k] + "-" + std::to_string(i + 1);
        // A one-item list needs its comma to stay a list.
        out += ColorCount(schemes[k]) == 1 ? ",)" : ")";
        // The last entry has no trailing comma.
        out += k + 1 < schemes.size() ? ",\n" : "\n";
    }
    return out + ");\n";
}

std::string Kpl(const Schemes& schemes, const std::string& path)
{
    // The palette name comes from the file stem, and the header declares seven columns.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ColorSet version=\"2.0\" name=\"" +
        XmlEscape(Utf8OrLatin1(FileStem(path)) + " of Tintonia") +
        "\" comment=\"Colour schemes from Tintonia\" columns=\"7\" rows=\"0\" readonly=\"false\">\n";
    for (const FavoriteScheme& s : schemes) {
        xml += " <Group name=\"" + XmlEscape(s.name) + "\" rows=\"1\">\n";
        for (int i = 0; i < ColorCount(s); ++i) {
            const uint32_t c = s.colors[std::size_t(i)];
            xml += "  <ColorSetEntry name=\"" + XmlEscape(s.name + " " + std::to_string(i + 1)) +
                "\" id=\"\" spot=\"false\" bitdepth=\"U8\">\n";
            xml += "   <RGB space=\"sRGB-elle-V2-srgbtrc.icc\" r=\"" + Number(Red(c) / 255.0) + "\" g=\"" +
                Number(Green(c) / 255.0) + "\" b=\"" + Number(Blue(c) / 255.0) + "\"/>\n";
            // All of a scheme's colours sit in row 0 of its group, with the column set by their
            // index.
            xml += "   <Position row=\"0\" column=\"" + std::to_string(i) + "\"/>\n  </ColorSetEntry>\n";
        }
        xml += " </Group>\n";
    }
    xml += "</ColorSet>\n";
    return ZipArchive::Write({
        {"mimetype", "krita/x-colorset"},
        {"colorset.xml", xml},
        {"profiles.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Profiles/>\n"},
    });
}

std::string Soc(const Schemes& schemes)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<office:color-table xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                      "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
                      "xmlns:ooo=\"http://openoffice.org/2004/office\">\n";
    // Schemes are flattened into one list and told apart only by the "<scheme> <n>" names.
    for (const FavoriteScheme& s : schemes)
        for (int i = 0; i < ColorCount(s); ++i)
            out += "  <draw:color draw:name=\"" + XmlEscape(s.name + " " + std::to_string(i + 1)) + "\" draw:color=\"" +
                LowerHex(s.colors[std::size_t(i)]) + "\"/>\n";
    return out + "</office:color-table>\n";
}

std::string Svg(const Schemes& schemes)
{
    const SwatchSheet::Layout layout = SwatchSheet::Arrange(schemes);
    const std::string w = std::to_string(layout.width), h = std::to_string(layout.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
        "\" font-family=\"Liberation Sans, DejaVu Sans, sans-serif\">\n";
    // The white background is written first, so the squares and text after it are drawn on top.
    out += "  <rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    for (const SwatchSheet::Square& q : layout.squares)
        out += "  <rect x=\"" + std::to_string(q.x) + "\" y=\"" + std::to_string(q.y) + "\" width=\"" +
            std::to_string(q.size) + "\" height=\"" + std::to_string(q.size) + "\" fill=\"" + LowerHex(q.color) +
            "\" stroke=\"#808080\"/>\n";
    for (const SwatchSheet::Text& t : layout.texts) {
        // The baseline sits 6 units above the bottom of the text box. Headings are left-aligned at
        // x, while labels are centred on the middle of their box by text-anchor.
        const int baseline = t.y + t.height - 6;
        if (t.heading)
            out += "  <text x=\"" + std::to_string(t.x) + "\" y=\"" + std::to_string(baseline) +
                "\" font-size=\"14\" font-weight=\"bold\">" + XmlEscape(t.text) + "</text>\n";
        else
            out += "  <text x=\"" + std::to_string(t.x + t.width / 2) + "\" y=\"" + std::to_string(baseline) +
                "\" font-size=\"12\" text-anchor=\"middle\">" + XmlEscape(t.text) + "</text>\n";
    }
    return out + "</svg>\n";
}

}  // namespace DesignWriters
