/*
 * Tests that palettes from other programs become favourite schemes. Schemes() runs
 * PaletteImport::Read and then ToSchemes, so the tests can compare names and colours. Every import
 * case expects colours to be grouped into families by name and cut into schemes of at most seven,
 * with a lone colour shown twice. Each scheme name is made unique against the list it joins. A
 * damaged file must fail with an error that says where the fault is, and must leave the list
 * unchanged. ImportBytes also refuses a palette that would overflow the list, and gives the scheme
 * count in its error.
 */
#include "PaletteImport.h"
#include "Oracle.h"
#include "PaletteFixtures.h"
#include "PaletteReaders.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

using fixtures::AseBuilder;

// Holds a scheme's name and only its first `count` colours, so that expected values can be written
// as short lists and printed in hex when they differ.
struct Seen {
    std::string name;
    std::vector<uint32_t> colors;
    friend bool operator==(const Seen&, const Seen&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Seen& s)
    {
        os << s.name << ":";
        for (uint32_t c : s.colors) os << " " << std::hex << c << std::dec;
        return os;
    }
};

// Returns an empty vector whenever reading fails, so callers that need the reason pass `result` to
// get the error text.
std::vector<Seen> Schemes(const std::string& bytes, const std::string& path, FileResult* result = nullptr)
{
    Palette palette;
    const FileResult r = PaletteImport::Read(bytes, path, palette);
    if (result)
        *result = r;
    std::vector<Seen> out;
    if (!r)
        return out;
    for (const FavoriteScheme& s : PaletteImport::ToSchemes(palette))
        out.push_back({s.name, std::vector<uint32_t>(s.colors.begin(), s.colors.begin() + s.count)});
    return out;
}

// Each channel within one step of the expected colour (conversions round).
void ExpectNear(uint32_t got, uint32_t want, const std::string& what)
{
    // Checks the channels at bits 0, 8 and 16 only, so whatever lies in the top byte is never
    // compared.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 1) << what << std::hex << " got " << got;
}

TEST(PaletteImport, GimpPaletteFromItsDescriptionSplitsEvenlyBySeven)
{
    // GIMP's layout: a "GIMP Palette" line, then Name, Columns, comments and
    // lines of red, green and blue with an optional name after them.
    std::string gpl = "GIMP Palette\r\nName: Sea Side\r\nColumns: 3\r\n#\r\n# a comment 1 2 3\r\n";
    // Nine colours with red 0, 20, …, 160, each followed by a name; the path's file name is not
    // used because the file has a Name line.
    for (int i = 0; i < 9; ++i)
        gpl += std::to_string(i * 20) + "\t  7 255\tshade " + std::string(1, char('a' + i)) + "\r\n";
    const std::vector<Seen> got = Schemes(gpl, "/x/ignored.gpl");
    // Nine colours are split as evenly as parts of at most seven allow, giving 5 and 4 rather than
    // 7 and 2, so the second scheme starts at red 5 * 20 = 100.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "Sea Side 1");
    EXPECT_EQ(got[0].colors.size(), 5u);
    EXPECT_EQ(got[1], (Seen{"Sea Side 2", {Rgb(100, 7, 255), Rgb(120, 7, 255), Rgb(140, 7, 255), Rgb(160, 7, 255)}}));
    EXPECT_EQ(got[0].colors.front(), Rgb(0, 7, 255));
}

TEST(PaletteImport, SwatchExchangeGroupsBecomeSchemesAndOtherModelsAreConverted)
{
    AseBuilder ase;
    ase.Group("Brand")
        .Color("red", "RGB ", {1, 0, 0})
        .Color("teal", "RGB ", {0, 128 / 255.0f, 128 / 255.0f})
        .EndGroup();
    // Eight ungrouped colours with model type 0 sit between the two groups; they take the file's
    // name "swatches" and split 4 and 4, so the second part holds red 4 to 7.
    for (int i = 0; i < 8; ++i) ase.Color("loose", "RGB ", {i / 255.0f, 0, 0}, 0);
    ase.Group("Print")
        .Color("cyan", "CMYK", {1, 0, 0, 0}, 1)
        .Color("half black", "CMYK", {0, 0, 0, 0.5f})
        .Color("grey", "Gray", {0.5f})
        .Color("white", "LAB ", {1, 0, 0})
        .Color("red", "LAB ", {0.5429f, 80.81f, 69.89f})  // sRGB red under D50 (Bradford)
        .EndGroup();
    const std::vector<Seen> got = Schemes(ase.Bytes(), "/p/swatches.ase");
    ASSERT_EQ(got.size(), 4u);
    // 128/255 as a float scales back to exactly 128, and the schemes keep the order in which
    // groups and loose colours appear in the file.
    EXPECT_EQ(got[0], (Seen{"Brand", {Rgb(255, 0, 0), Rgb(0, 128, 128)}}));
    EXPECT_EQ(got[1].name, "swatches 1");
    EXPECT_EQ(got[1].colors.size(), 4u);
    EXPECT_EQ(got[2], (Seen{"swatches 2", {Rgb(4, 0, 0), Rgb(5, 0, 0), Rgb(6, 0, 0), Rgb(7, 0, 0)}}));
    ASSERT_EQ(got[3].name, "Print");
    ASSERT_EQ(got[3].colors.size(), 5u);
    // CMYK cyan (1,0,0,0) becomes (0,255,255); half black and grey 0.5 both round to 128.
    EXPECT_EQ(got[3].colors[0], Rgb(0, 255, 255));
    EXPECT_EQ(got[3].colors[1], Rgb(128, 128, 128));
    EXPECT_EQ(got[3].colors[2], Rgb(128, 128, 128));
    // Lab is converted through floating point, so within one step per channel is accepted.
    ExpectNear(got[3].colors[3], Rgb(255, 255, 255), "Lab white");
    ExpectNear(got[3].colors[4], Rgb(255, 0, 0), "Lab red");
}

TEST(PaletteImport, PhotoshopSwatchesKeepTheNamesOfTheSecondVersion)
{
    // Multiplying by 257 stretches an 8-bit value to the full 16-bit range, so 255 * 257 is 65535
    // and reads back as 255.
    const std::vector<fixtures::AcoSwatch> swatches = {
        {0, 255 * 257, 128 * 257, 0, 0, "Warm 1"}, {0, 1 * 257, 2 * 257, 3 * 257, 0, "Warm 2"},
        {2, 0, 65535, 65535, 65535, "Ink 1"},  // full cyan: 0 means full ink
        {8, 10000, 0, 0, 0, "Ink 2"},          // grey as ink: black
        {1, 0, 65535, 65535, 0, "Ink 3"},      // HSB hue 0: red
        {7, 10000, 0, 0, 0, "Ink 4"},          // Lab L 100: white
    };
    const std::vector<Seen> named = Schemes(fixtures::AcoFile(swatches, true), "/p/sw.aco");
    ASSERT_EQ(named.size(), 2u);
    // "Warm 1" and "Warm 2" form the family "Warm", with the number dropped from the name.
    EXPECT_EQ(named[0], (Seen{"Warm", {Rgb(255, 128, 0), Rgb(1, 2, 3)}}));
    ASSERT_EQ(named[1].name, "Ink");
    EXPECT_EQ(named[1].colors[0], Rgb(0, 255, 255));
    EXPECT_EQ(named[1].colors[1], Rgb(0, 0, 0));
    EXPECT_EQ(named[1].colors[2], Rgb(255, 0, 0));
    ExpectNear(named[1].colors[3], Rgb(255, 255, 255), "Lab white");
    // Version 1 alone has no names: one scheme named after the file.
    const std::vector<Seen> plain = Schemes(fixtures::AcoFile(swatches, false), "/p/sw.aco");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].name, "sw");
    // Six swatches fit in one scheme of at most seven, so the file makes a single scheme.
    EXPECT_EQ(plain[0].colors.size(), 6u);
}

TEST(PaletteImport, KritaLibreOfficeTokensAndTextFiles)
{
    struct Case {
        const char* file;
        std::string bytes;
        std::vector<Seen> expected;
    };
    const Case cases[] = {
        {"k.kpl",
            fixtures::KplFile("<?xml version=\"1.0\"?>\n<ColorSet name=\"Kit\" columns=\"2\">\n"
                              "<ColorSetEntry name=\"a\" spot=\"false\"><RGB space=\"sRGB\" r=\"1\" g=\"0.5\" "
                              "b=\"0\"/><Position row=\"0\" column=\"0\"/></ColorSetEntry>\n"
                              "<Group name=\"Cool &amp; calm\" rows=\"1\"><ColorSetEntry name=\"b\"><Gray "
                              "g=\"0\"/></ColorSetEntry></Group></ColorSet>"),
            {{"Kit", {Rgb(255, 128, 0), Rgb(255, 128, 0)}}, {"Cool & calm", {Rgb(0, 0, 0), Rgb(0, 0, 0)}}}},
        {"o.soc",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:color-table "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\">\n"
            "<draw:color draw:name=\"Dark Red 2\" draw:color=\"#c9211e\"/>\n"
            "<draw:color draw:name=\"Sun\" draw:color=\"#FFFF00\"/>\n</office:color-table>\n",
            {{"o", {Rgb(0xc9, 0x21, 0x1e), Rgb(255, 255, 0)}}}},
        {"t.tokens.json",
            R"({"brand": {"$type": "color", "red": {"$value": "#f00"},
                 "alias": {"$value": "{brand.red}"},
                 "blue": {"$value": {"colorSpace": "srgb", "components": [0, 0, 1], "hex": "#0000ff"}},
                 "spacing": {"$type": "dimension", "$value": {"value": 4, "unit": "px"}},
                 "dark": {"ink": {"$value": {"colorSpace": "oklch", "components": [0.1, 0, 0], "hex": "#010203"}}}}})",
            {{"brand", {Rgb(255, 0, 0), Rgb(0, 0, 255)}}, {"brand.dark", {Rgb(1, 2, 3), Rgb(1, 2, 3)}}}},
        {"s.scss",
            "/* #123456 in a comment */\n#main { color: #abc; }\n$warm-1: #FF8000;\n$warm-2: rgb(10, 20, 30);\n"
            "// #654321\n.x { background: rgba(100%, 0%, 50%, 0.5); }\n",
            {{"color", {Rgb(0xaa, 0xbb, 0xcc), Rgb(0xaa, 0xbb, 0xcc)}}, {"warm", {Rgb(255, 128, 0), Rgb(10, 20, 30)}},
                {"background", {Rgb(255, 0, 128), Rgb(255, 0, 128)}}}},
    };
    for (const Case& c : cases) {
        FileResult r;
        EXPECT_EQ(Schemes(c.bytes, std::string("/p/") + c.file, &r), c.expected) << c.file << ": " << r.error;
    }
}

TEST(PaletteImport, DamagedFilesSayWhereAndChangeNothing)
{
    const std::string ase = AseBuilder().Color("a", "RGB ", {1, 0, 0}).Color("b", "RGB ", {0, 1, 0}).Bytes();
    std::string aseLong = ase;
    // The ASE header takes 12 bytes, then the block type (bytes 12–13), then its 32-bit length
    // (bytes 14–17). Setting byte 15 makes that length far longer than the file.
    aseLong[15] = '\x7F';  // the first block claims more bytes than there are
    std::string kplBadCrc =
        fixtures::KplFile("<ColorSet><ColorSetEntry><RGB r='1' g='0' b='0'/></ColorSetEntry></ColorSet>");
    // rfind finds the name inside the central directory, which follows that entry's 46-byte fixed
    // header. The entry's CRC sits 16 bytes into the header, so flipping one bit there spoils it.
    kplBadCrc[kplBadCrc.rfind("colorset.xml") - 46 + 16] ^= 1;  // the directory's CRC
    const std::string aco = fixtures::AcoFile({{0, 1, 2, 3, 0, "x"}}, false);
    struct Case {
        const char* file;
        std::string bytes;
        const char* where;
    };
    // Each case gives the text that must place the fault: an offset, a block, a line, a column or
    // a token.
    const Case cases[] = {
        {"a.ase", ase.substr(0, ase.size() - 3), "offset"},
        {"a.ase", aseLong, "block 1 at offset 12"},
        {"a.ase", AseBuilder().Color("a", "XYZ ", {1, 0, 0}).Bytes(), "unknown colour model"},
        {"a.aco", aco.substr(0, 8), "offset 4"},
        {"a.aco", std::string("\0\x05\0\0", 4), "version 5"},
        {"a.gpl", "GIMP Palette\nName: x\n255 0\n", "line 3"},
        {"a.gpl", "GIMP Palette\n1 2 300 big\n", "line 2"},
        {"a.kpl", kplBadCrc, "CRC"},
        {"a.kpl", fixtures::KplFile("<ColorSet><ColorSetEntry name='a'></ColorSet>"), "line 1"},
        {"a.kpl", std::string("PK\3\4", 4) + std::string(30, '\0'), "end record"},
        {"a.soc", "<office:color-table><draw:color draw:color='#12'/></office:color-table>", "line 1"},
        {"a.soc", "<office:color-table>\n<draw:color draw:color='#123456'>\n", "line 3"},
        {"a.tokens.json", "{\"a\": {\"$type\": \"color\", \"$value\": \"#12\"}}", "token a"},
        {"a.tokens.json", "{\n  \"a\": [1, 2,]\n}", "line 2, column"},
        {"a.tokens.json", std::string(100, '[') + std::string(100, ']'), "nested"},
        {"a.css", ".x { color: rgb(300, 0, 0); }", "line 1"},
        {"a.css", "no colours at all", "no colours"},
    };
    for (const Case& c : cases) {
        FavoriteList list;
        list.Insert(Scheme("kept", {Rgb(1, 1, 1)}), 0);
        const std::vector<FavoriteScheme> before = list.Schemes();
        // Goes through ImportBytes into a list that already holds a row, so each refusal is also
        // checked for leaving that row as it was.
        const FileResult r = PaletteImport::ImportBytes(c.bytes, c.file, list);
        EXPECT_FALSE(r) << c.file << " " << c.where;
        EXPECT_NE(r.error.find(c.where), std::string::npos) << c.file << ": " << r.error;
        EXPECT_EQ(list.Schemes(), before) << c.file;
    }
}

TEST(PaletteImport, MoreSchemesThanTheListHoldsAreRefusedWithTheCount)
{
    FavoriteList list;
    // Inserting at index 0 each time leaves the 45 rows in reverse order; only their number and
    // their names matter here.
    for (int i = 0; i < 45; ++i) list.Insert(Scheme("s" + std::to_string(i), {Rgb(i, 0, 0)}), 0);
    std::string gpl = "GIMP Palette\nName: big\n";
    // 42 colours with no names make ceil(42 / 7) = 6 schemes, which the 45 rows already in the
    // list leave no room for, so nothing is added.
    for (int i = 0; i < 6 * 7; ++i) gpl += "1 2 3\n";
    const std::vector<FavoriteScheme> before = list.Schemes();
    const FileResult r = PaletteImport::ImportBytes(gpl, "big.gpl", list);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("makes at least 6 schemes"), std::string::npos) << r.error;
    EXPECT_EQ(list.Schemes(), before);
    // Five fit, and their names stay unique beside the ones already there.
    gpl = "GIMP Palette\nName: s1\n1 2 3\n";
    int added = 0;
    ASSERT_TRUE(PaletteImport::ImportBytes(gpl, "x.gpl", list, &added));
    EXPECT_EQ(added, 1);
    // The imported "s1" clashes with a row already there, so it becomes "s1 (2)".
    EXPECT_EQ(list.Schemes().back().name, "s1 (2)");
}

// A LibreOffice colour table of the given names, each a different grey.
std::string SocFile(const std::vector<std::string>& names, const std::string& encoding = "UTF-8")
{
    std::string soc = "<?xml version=\"1.0\" encoding=\"" + encoding +
        "\"?>\n<office:color-table xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\">\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        char hex[8];
        // Gives colour i the grey (i, i, i). The buffer of 8 fits '#', six hex digits and the
        // terminator.
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", int(i), int(i), int(i));
        soc += "<draw:color draw:name=\"" + names[i] + "\" draw:color=\"" + hex + "\"/>\n";
    }
    return soc + "</office:color-table>\n";
}

std::vector<std::string> Numbered(const std::string& base, std::vector<int> numbers)
{
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(base + " " + std::to_string(n));
    return out;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(PaletteImport, FamiliesAreNamesWithoutNumberAccentOrNoteAndLoneColoursKeepTheirNames)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<std::pair<std::string, int>> schemes;  // name and colour count
    };
    const Case cases[] = {
        // As LibreOffice's own libreoffice.soc names its colours.
        {"numbered from 0, with an accent",
            Joined({Numbered("Green", {0, 1, 2, 3, 4}), {"Green Accent"}, Numbered("Blue", {0, 1, 2, 3, 4}),
                {"Blue Accent"}}),
            {{"Green", 6}, {"Blue", 6}}},
        // As its standard.soc: counting down, lone colours, a family spread over rows.
        {"counting down, lone and spread",
            Joined({{"Black"}, Numbered("Dark Gray", {4, 3, 2, 1}), {"Gray"}, Numbered("Light Gray", {1, 2, 3, 4, 5}),
                {"White", "Yellow", "Gold", "Orange", "Brick", "Red", "Magenta", "Purple", "Indigo", "Blue", "Teal",
                    "Green", "Lime", "Light Yellow 4", "Light Gold 4", "Light Yellow 3", "Light Gold 3"}}),
            {{"Black", 2}, {"Dark Gray", 4}, {"Gray", 2}, {"Light Gray", 5},
                {"White, Yellow, Gold, Orange, Brick, Red, Magenta", 7}, {"Purple, Indigo, Blue, Teal, Green, Lime", 6},
                {"Light Yellow", 2}, {"Light Gold", 2}}},
        // As Inkscape's Tango palette, with a family longer than seven.
        {"one-colour families between families",
            Joined({Numbered("Scarlet Red", {1, 2, 3}), {"Snowy White"},
                Numbered("Aluminium", {1, 2, 3, 4, 5, 6, 7, 8, 9}), {"Jet Black"}}),
            {{"Scarlet Red", 3}, {"Snowy White", 2}, {"Aluminium", 5}, {"Aluminium (2)", 4}, {"Jet Black", 2}}},
        {"number, accent and note in any order",
            {"Rose 1", "Rose 2 (print)", "Rose (print) 3", "Rose Accent", "Rose 4 Accent", "Moss (dark)", "Moss"},
            {{"Rose", 5}, {"Moss", 2}}},
        {"a name that never varies is no family", {"Untitled", "Untitled", "Untitled", "Dusk 1", "Dusk 2", "Untitled"},
            {{"p 1", 3}, {"Dusk", 2}, {"p 2", 2}}},
    };
    for (const Case& c : cases) {
        FileResult r;
        const std::vector<Seen> got = Schemes(SocFile(c.names), "/x/p.soc", &r);
        std::vector<std::pair<std::string, int>> shape;
        for (const Seen& s : got) shape.push_back({s.name, int(s.colors.size())});
        EXPECT_EQ(shape, c.schemes) << c.what << ": " << r.error;
    }
    // The colours stay in the file's order within a family; a lone one is shown twice.
    const std::vector<Seen> got =
        Schemes(SocFile(Joined({{"Black"}, Numbered("Dark Gray", {4, 3, 2, 1})})), "/x/p.soc");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (Seen{"Black", {Rgb(0, 0, 0), Rgb(0, 0, 0)}}));
    // The greys 1 to 4 come out in the order of the file, not sorted by the number in the name,
    // even though the names count down from 4.
    EXPECT_EQ(got[1], (Seen{"Dark Gray", {Rgb(1, 1, 1), Rgb(2, 2, 2), Rgb(3, 3, 3), Rgb(4, 4, 4)}}));
}

TEST(PaletteImport, RepeatedNamesAreNamedInOnePassAndTooManyColoursAreRefusedAtOnce)
{
    // Two thousand colours all called "X 1": one family cut into parts of
    // seven, each named once.
    std::string gpl = "GIMP Palette\n";
    // 2000 colours in parts of seven make ceil(2000 / 7) = 286 schemes. The first keeps "X" and
    // the rest are "X (2)" to "X (286)".
    for (int i = 0; i < 2000; ++i) gpl += "1 2 3 X 1\n";
    Palette palette;
    ASSERT_TRUE(PaletteImport::Read(gpl, "x.gpl", palette));
    const std::vector<FavoriteScheme> schemes = PaletteImport::ToSchemes(palette);
    ASSERT_EQ(schemes.size(), 286u);
    EXPECT_EQ(schemes[1].name, "X (2)");
    EXPECT_EQ(schemes.back().name, "X (286)");

    // 16,000 such colours, in a GIMP palette and in CSS: refused by their count.
    std::string css;
    for (int i = 0; i < 16000; ++i) css += "--x-1: #010203;\n";
    // Extends the same GIMP palette to 16,000 lines; 16000 / 7 rounds up to 2286 schemes.
    for (int i = 2000; i < 16000; ++i) gpl += "1 2 3 X 1\n";
    for (const auto& [file, bytes] : {std::pair{"big.gpl", gpl}, std::pair{"big.css", css}}) {
        FavoriteList list;
        const FileResult r = PaletteImport::ImportBytes(bytes, file, list);
        EXPECT_FALSE(r) << file;
        // The refusal states both the scheme count and the colour count, and the empty list is
        // left untouched.
        EXPECT_NE(r.error.find("makes at least 2286 schemes (16000 colours)"), std::string::npos) << r.error;
        EXPECT_TRUE(list.Empty());
    }
}

TEST(PaletteImport, PhotoshopNamedSectionIsUsedOnlyWhenItHoldsEverySwatch)
{
    const std::vector<fixtures::AcoSwatch> three = {
        {0, 255 * 257, 0, 0, 0, "a"}, {0, 0, 255 * 257, 0, 0, "b"}, {0, 0, 0, 255 * 257, 0, "c"}};
    const std::string named = fixtures::AcoFile({three[0]}, true);
    // Three swatches in version 1, then a named section of only the first.
    const std::string bytes = fixtures::AcoFile(three, false) + named.substr(4 + 10);
    FavoriteList list;
    const FileResult r = PaletteImport::ImportBytes(bytes, "/p/short.aco", list);
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(list.Count(), 1);
    // The short named section is ignored rather than refused: all three colours are kept in one
    // scheme under the file name, and a note in the result explains why.
    EXPECT_EQ(list.Schemes()[0].count, 3);
    EXPECT_EQ(list.Schemes()[0].name, "short");
    EXPECT_NE(r.note.find("named section holds 1 swatches and the first 3"), std::string::npos) << r.note;
}

TEST(PaletteImport, NamesBecomeUtf8AtImport)
{
    struct Case {
        const char* file;
        std::string bytes;
        std::string name;
    };
    const Case cases[] = {
        // Raw Latin-1 in a GIMP palette, which declares no encoding.
        {"l.gpl", "GIMP Palette\n1 2 3 Caf\xE9 1\n4 5 6 Caf\xE9 2\n", "Caf\xEF\xBF\xBD"},
        // A stray continuation byte and a cut sequence.
        {"c.gpl",
            "GIMP Palette\n1 2 3 a\x80"
            "b\xC3 1\n4 5 6 a\x80"
            "b\xC3 2\n",
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD"},
        // A colour table that says it is Latin-1 is read as Latin-1.
        {"g.soc", SocFile({"Gr\xFCn 1", "Gr\xFCn 2"}, "ISO-8859-1"), "Gr\xC3\xBCn"},
    };
    for (const Case& c : cases) {
        FileResult r;
        const std::vector<Seen> got = Schemes(c.bytes, std::string("/p/") + c.file, &r);
        ASSERT_EQ(got.size(), 1u) << c.file << ": " << r.error;
        EXPECT_EQ(got[0].name, c.name) << c.file;
    }
}

int CountColourLines(const std::string& text)
{
    // Matches a line of three integers, followed optionally by whitespace and any text such as a
    // name. Header, Name and comment lines do not match.
    static const std::regex line(R"(^\s*\d+\s+\d+\s+\d+(\s.*)?$)");
    int n = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string one = text.substr(start, end - start);
        // GIMP files may end lines with CRLF; dropping the '\r' lets the anchored regex match
        // those lines.
        if (!one.empty() && one.back() == '\r')
            one.pop_back();
        // regex_match returns a bool, which adds 0 or 1.
        n += std::regex_match(one, line);
        start = end + 1;
    }
    return n;
}

TEST(PaletteImport, EveryPaletteGimpShipsImportsWithItsColourCount)
{
    const std::filesystem::path folder = "/usr/share/gimp/2.0/palettes";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        ORACLE_MISSING("GIMP's palettes (gimp-data) are not installed");
    int files = 0, refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".gpl")
            continue;
        ++files;
        const std::string bytes = ReadBytes(entry.path().string());
        const int lines = CountColourLines(bytes);
        FavoriteList list;
        int added = 0;
        const FileResult r = PaletteImport::ImportBytes(bytes, entry.path().string(), list, &added);
        // Since no scheme holds more than seven colours, ceil(lines / 7) is the fewest schemes a
        // file can make; any file that needs more than the list holds must be refused.
        const int schemes = (lines + 6) / 7;
        if (schemes > FavoriteList::kMaxSchemes) {
            ++refused;
            EXPECT_FALSE(r) << entry.path();
            EXPECT_NE(r.error.find("makes at least " + std::to_string(schemes) + " schemes (" + std::to_string(lines) +
                          " colours)"),
                std::string::npos)
                << r.error;
            EXPECT_TRUE(list.Empty());
            continue;
        }
        ASSERT_TRUE(r) << entry.path() << ": " << r.error;
        // A colour that makes a scheme of its own is shown twice.
        int colours = 0;
        for (const FavoriteScheme& s : list.Schemes())
            colours += s.count == 2 && s.colors[0] == s.colors[1] ? 1 : s.count;
        EXPECT_EQ(colours, lines) << entry.path();
        EXPECT_EQ(added, list.Count());
    }
    EXPECT_GT(files, 30);
    // At least one shipped palette must be large enough to exercise the refusal path.
    EXPECT_GE(refused, 1) << "no palette larger than fifty schemes hold";
}

}  // namespace
