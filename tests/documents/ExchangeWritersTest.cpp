/*
 * Writes the test schemes with ExchangeWriters and reads each format back with a reader that
 * follows that format's published description: Adobe Swatch Exchange, GIMP palette, and CSS
 * checked by Python's tinycss2 when it is installed. Each reader yields swatches of group, name
 * and 8-bit channels, compared with Expected, which names each colour after its scheme and a
 * 1-based index. Further tests cover CSS identifiers, oklch() text read back through colormath,
 * the export dialog's formats and filters, and plain hex lines.
 */
#include "ExchangeWriters.h"
#include "ColorScience.h"
#include "DesignWriters.h"
#include "Oracle.h"
#include "PaletteExport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <bit>
#include <sstream>

namespace {

// The schemes test edge cases: punctuation, a name with multi-byte UTF-8, a name that differs from
// the first only in case and punctuation, and an empty scheme.
const std::vector<FavoriteScheme> kSchemes = {
    Scheme("Warm Spring!", {Rgb(255, 0, 0), Rgb(0, 128, 255)}),
    Scheme("Nacht \xC3\xBC \xF0\x9F\x8E\xB5", {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(250, 251, 252)}),
    Scheme("warm spring", {Rgb(9, 9, 9)}),
    Scheme("empty", {}),
};

struct Swatch {
    std::string group, name;
    int r, g, b;
    friend bool operator==(const Swatch&, const Swatch&) = default;
};

// What every format must carry: each colour in order, with its scheme.
std::vector<Swatch> Expected()
{
    std::vector<Swatch> out;
    for (const FavoriteScheme& s : kSchemes)
        for (int i = 0; i < s.count; ++i)
            out.push_back({s.name, s.name + " " + std::to_string(i + 1), int(s.colors[i] & 0xFF),
                int((s.colors[i] >> 8) & 0xFF), int((s.colors[i] >> 16) & 0xFF)});
    return out;
}

// Adobe Swatch Exchange as its published layout describes it: "ASEF", version
// 1.0, a block count, then blocks of type, length and body; group start 0xC001
// and end 0xC002, colour entry 0x0001 with a UTF-16BE name, a colour model and
// big-endian floats.
struct AseReader {
    std::string_view data;
    std::size_t pos = 0;
    // True when n more bytes remain; ReadAse checks this before each block header.
    bool Has(std::size_t n) const { return pos + n <= data.size(); }
    uint32_t Be(int bytes)
    {
        uint32_t v = 0;
        // Reads big-endian, first byte highest, and advances pos.
        for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(data[pos++]);
        return v;
    }
    std::string Name()
    {
        // The count includes the terminating zero unit, which is checked and then dropped.
        const uint32_t units = Be(2);
        std::u16string text;
        for (uint32_t i = 0; i < units; ++i) text.push_back(static_cast<char16_t>(Be(2)));
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.back(), u'\0');
        text.pop_back();
        std::string utf8;  // back to UTF-8 for comparing
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t cp = text[i];
            // A high surrogate joins the next unit into one code point: D800 followed by DC00
            // gives 0x10000.
            if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size())
                cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
            // Each code point becomes 1 to 4 UTF-8 bytes by range, so names compare directly with
            // the UTF-8 source strings.
            if (cp < 0x80) {
                utf8 += char(cp);
            } else if (cp < 0x800) {
                utf8 += char(0xC0 | (cp >> 6));
                utf8 += char(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                utf8 += char(0xE0 | (cp >> 12));
                utf8 += char(0x80 | ((cp >> 6) & 0x3F));
                utf8 += char(0x80 | (cp & 0x3F));
            } else {
                utf8 += char(0xF0 | (cp >> 18));
                utf8 += char(0x80 | ((cp >> 12) & 0x3F));
                utf8 += char(0x80 | ((cp >> 6) & 0x3F));
                utf8 += char(0x80 | (cp & 0x3F));
            }
        }
        return utf8;
    }
};

std::vector<Swatch> ReadAse(const std::string& bytes, int* groups)
{
    AseReader in{bytes};
    std::vector<Swatch> out;
    EXPECT_EQ(bytes.substr(0, 4), "ASEF");
    in.pos = 4;
    // Version 1.0, written as major 1 and minor 0.
    EXPECT_EQ(in.Be(2), 1u);
    EXPECT_EQ(in.Be(2), 0u);
    const uint32_t blocks = in.Be(4);
    std::string group;
    *groups = 0;
    for (uint32_t b = 0; b < blocks; ++b) {
        // Six bytes: a 2-byte type and a 4-byte length; the length counts only the body after
        // them.
        if (!in.Has(6)) {
            ADD_FAILURE() << "block " << b << " missing";
            break;
        }
        const uint32_t type = in.Be(2), length = in.Be(4);
        // end is derived from the stated length, so a reader that parses more or less than the
        // block holds is reported, then realigned.
        const std::size_t end = in.pos + length;
        if (type == 0xC001) {
            group = in.Name();
            // Each group start is counted, including the group of an empty scheme.
            ++*groups;
        } else if (type == 0xC002) {
            group.clear();
        } else if (type == 0x0001) {
            Swatch s{group, in.Name(), 0, 0, 0};
            EXPECT_EQ(bytes.substr(in.pos, 4), "RGB ");
            in.pos += 4;
            int* channels[] = {&s.r, &s.g, &s.b};
            // Channels are floats from 0 to 1, scaled and rounded: 128/255 = 0.50196 times 255
            // gives 128.
            for (int* c : channels) *c = int(std::bit_cast<float>(in.Be(4)) * 255.0f + 0.5f);
            EXPECT_EQ(in.Be(2), 2u);  // a normal (not global or spot) colour
            out.push_back(s);
        } else {
            ADD_FAILURE() << "unknown block type " << type;
        }
        EXPECT_EQ(in.pos, end) << "block " << b;
        in.pos = end;
    }
    // Nothing may follow the last block.
    EXPECT_EQ(in.pos, bytes.size());
    return out;
}

TEST(ExchangeWriters, SwatchExchangeReadsBackByItsPublishedLayout)
{
    int groups = 0;
    EXPECT_EQ(ReadAse(ExchangeWriters::Ase(kSchemes), &groups), Expected());
    // Four groups, one per scheme; the empty scheme still opens one.
    EXPECT_EQ(groups, 4);
    // An empty list gives only the 12-byte header: magic, version 1.0 and a block count of zero.
    EXPECT_EQ(ExchangeWriters::Ase({}), std::string("ASEF\0\1\0\0\0\0\0\0", 12));
}

// A GIMP palette as GIMP documents it: the magic line, optional "Name:" and
// "Columns:" lines, comments from '#', and colour lines of three decimal
// numbers 0..255 separated by white space, then an optional name.
std::vector<Swatch> ReadGpl(const std::string& text, std::string* name)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "GIMP Palette");
    std::vector<Swatch> out;
    std::string group;
    while (std::getline(in, line)) {
        EXPECT_EQ(line.find('\r'), std::string::npos);
        // rfind with position 0 tests for a prefix.
        if (line.rfind("Name: ", 0) == 0) {
            *name = line.substr(6);
        } else if (line.rfind("Columns: ", 0) == 0) {
            EXPECT_GE(std::stoi(line.substr(9)), 0);
        } else if (line.empty() || line[0] == '#') {
            // A comment longer than two characters names the group, after its leading "# "; a
            // shorter one leaves the group as it was.
            if (line.size() > 2)
                group = line.substr(2);
        } else {
            std::istringstream fields(line);
            Swatch s{group, "", -1, -1, -1};
            fields >> s.r >> s.g >> s.b;
            EXPECT_FALSE(fields.fail()) << line;
            for (int v : {s.r, s.g, s.b}) EXPECT_TRUE(v >= 0 && v <= 255) << line;
            // The rest of the line, after the white space, is the colour's name.
            std::getline(fields >> std::ws, s.name);
            out.push_back(s);
        }
    }
    return out;
}

TEST(ExchangeWriters, GimpPaletteReadsBackAsGimpReadsIt)
{
    std::string name;
    EXPECT_EQ(ReadGpl(ExchangeWriters::Gpl(kSchemes, "/x/warm.tones.gpl"), &name), Expected());
    // The palette name is the file name with its directory and last extension removed, plus " of
    // Tintonia".
    EXPECT_EQ(name, "warm.tones of Tintonia");
    // A line break in a name would start a colour line of its own.
    name.clear();
    const auto read = ReadGpl(ExchangeWriters::Gpl({Scheme("a\nb", {Rgb(1, 1, 1)})}, "p.gpl"), &name);
    ASSERT_EQ(read.size(), 1u);
    // The line break became a space; the colour name is the scheme name plus " 1".
    EXPECT_EQ(read[0].name, "a b 1");
}

TEST(ExchangeWriters, CssNamesAreSafeAndUnique)
{
    struct Case {
        const char* name;
        const char* id;
    };
    // Letters are lower-cased, other runs become one '-', and ends are trimmed; a leading digit
    // gets an "s-" prefix, and a name with nothing left falls back to "scheme".
    for (const Case c : {Case{"Warm Spring!", "warm-spring"}, Case{"  --x--  ", "x"}, Case{"7 Seas", "s-7-seas"},
             Case{"\xC3\xBC\xC3\xBC", "scheme"}, Case{"a*/b{c}", "a-b-c"}})
        EXPECT_EQ(ExchangeWriters::CssIdentifier(c.name), c.id) << c.name;
}

TEST(ExchangeWriters, CssReadsBackWithAnIndependentParser)
{
    TempFolder folder;
    const std::string path = folder / "s.css";
    WriteBytes(path, ExchangeWriters::Css(kSchemes));
    const char* script =
        "import sys, tinycss2\n"
        "rules = tinycss2.parse_stylesheet(open(sys.argv[1]).read(), skip_comments=True, skip_whitespace=True)\n"
        "for r in rules:\n"
        "    assert r.type == 'qualified-rule', r\n"
        "    sel = tinycss2.serialize(r.prelude).strip()\n"
        "    for d in tinycss2.parse_declaration_list(r.content, skip_comments=True, skip_whitespace=True):\n"
        "        assert d.type == 'declaration', d\n"
        "        v = [t for t in d.value if t.type != 'whitespace']\n"
        "        assert len(v) == 1 and v[0].type == 'hash', v\n"
        "        print(sel, d.name, v[0].value)\n";
    WriteBytes(folder / "read.py", script);
    int status = -1;
    // Errors are captured with the output, so a missing module can be told apart from a failed
    // assertion.
    const std::string out = RunCommand("/usr/bin/python3 " + folder / "read.py" + " " + path + " 2>&1", &status);
    if (out.find("No module named 'tinycss2'") != std::string::npos)
        ORACLE_MISSING("python3-tinycss2 is not installed");
    ASSERT_EQ(status, 0) << out;
    // The two schemes whose names both reduce to warm-spring get distinct ids, the second with
    // "-2"; the empty scheme writes no rule, and "Nacht" keeps only its ASCII part.
    EXPECT_EQ(out,
        ".tintonia-warm-spring --warm-spring-1 ff0000\n"
        ".tintonia-warm-spring --warm-spring-2 0080ff\n"
        ".tintonia-nacht --nacht-1 010203\n"
        ".tintonia-nacht --nacht-2 040506\n"
        ".tintonia-nacht --nacht-3 fafbfc\n"
        ".tintonia-warm-spring-2 --warm-spring-2-1 090909\n");
}

TEST(ExchangeWriters, ExportPicksTheNewFormatsByExtension)
{
    // "GPL" shows that extensions match regardless of case.
    for (const char* ext : {"ase", "gpl", "css", "GPL"}) {
        const auto format = PaletteExport::FormatOf(std::string("/p/x.") + ext);
        ASSERT_TRUE(format) << ext;
    }
    EXPECT_EQ(*PaletteExport::FormatOf("a.ase"), PaletteExport::Format::Ase);
}

}  // namespace

namespace {

TEST(ExchangeWriters, OklchValuesReadBackAsTheSameColour)
{
    using ExchangeWriters::CssColor;
    // CSS Color 4 gives sRGB red as oklch(62.796% 0.25768 29.23).
    EXPECT_EQ(ExchangeWriters::CssColorText(Rgb(255, 0, 0), CssColor::Oklch), "oklch(62.796% 0.25768 29.23)");
    EXPECT_EQ(ExchangeWriters::CssColorText(Rgb(255, 255, 255), CssColor::Oklch), "oklch(100% 0 0)");
    EXPECT_EQ(ExchangeWriters::CssColorText(Rgb(0, 0, 0), CssColor::Oklch), "oklch(0% 0 0)");
    EXPECT_EQ(ExchangeWriters::CssColorText(Rgb(128, 128, 128), CssColor::Oklch), "oklch(59.987% 0 0)");
    EXPECT_EQ(ExchangeWriters::CssColorText(Rgb(255, 0, 0), CssColor::Hex), "#ff0000");
    // Every third level of each channel (and every grey): the written text,
    // read as CSS reads it, is the same 8-bit colour.
    int checked = 0;
    auto readBack = [&](uint32_t c) {
        const std::string text = ExchangeWriters::CssColorText(c, CssColor::Oklch);
        double l = -1, chroma = -1, h = -1;
        ASSERT_EQ(std::sscanf(text.c_str(), "oklch(%lf%% %lf %lf)", &l, &chroma, &h), 3) << text;
        // Lightness is written as a percentage, so it is divided by 100 before it is converted
        // back.
        ASSERT_EQ(colormath::ColourOfOklch({l / 100, chroma, h}), c) << text;
        ++checked;
    };
    // Steps of 3 from 0 reach 255, giving 86 levels per channel.
    for (uint32_t r = 0; r < 256; r += 3)
        for (uint32_t g = 0; g < 256; g += 3)
            for (uint32_t b = 0; b < 256; b += 3) readBack(r | g << 8 | b << 16);
    for (uint32_t v = 0; v < 256; ++v) readBack(v * 0x010101u);
    // 86³ + 256 = 636312 colours were read back.
    EXPECT_EQ(checked, 86 * 86 * 86 + 256);

    // The three CSS-like writers use it when asked, hex otherwise.
    const std::vector<FavoriteScheme> one = {Scheme("Warm", {Rgb(255, 0, 0)})};
    EXPECT_NE(ExchangeWriters::Css(one, CssColor::Oklch).find("  --warm-1: oklch(62.796% 0.25768 29.23);\n"),
        std::string::npos);
    EXPECT_NE(
        DesignWriters::Scss(one, CssColor::Oklch).find("$warm-1: oklch(62.796% 0.25768 29.23);\n"), std::string::npos);
    EXPECT_NE(DesignWriters::Tailwind(one, CssColor::Oklch).find("  --color-warm-1: oklch(62.796% 0.25768 29.23);\n"),
        std::string::npos);
    // With no colour argument, the writer uses hex.
    EXPECT_NE(DesignWriters::Tailwind(one).find("  --color-warm-1: #ff0000;\n"), std::string::npos);

    // The export dialog offers the three once more with oklch() colours.
    const auto filters = PaletteExport::Filters();
    int oklchFilters = 0;
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (PaletteExport::CssColorOfFilter(int(i) + 1) == CssColor::Oklch) {
            ++oklchFilters;
            EXPECT_NE(filters[i].description.find("oklch()"), std::string::npos) << filters[i].description;
        }
    EXPECT_EQ(oklchFilters, 3);
    EXPECT_EQ(PaletteExport::CssColorOfFilter(0), CssColor::Hex);
    EXPECT_EQ(PaletteExport::CssColorOfFilter(int(filters.size()) + 1), CssColor::Hex);
}

TEST(ExchangeWriters, HexLinesAreTheSchemesColoursInOrder)
{
    EXPECT_EQ(ExchangeWriters::HexLines(Scheme("x", {Rgb(255, 0, 0), Rgb(1, 171, 205)})), "#FF0000\n#01ABCD\n");
    // An empty scheme gives an empty string, not even a newline.
    EXPECT_EQ(ExchangeWriters::HexLines(Scheme("empty", {})), "");
}

}  // namespace
