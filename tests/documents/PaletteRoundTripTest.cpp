/*
 * Sends favourite schemes out and back through every palette format and compares names, counts and
 * colours. Some tests work in memory with PaletteExport::Render and PaletteImport::Read; others
 * run the command-line binary's export and import commands on files in a TempFolder. Outside
 * readers act as oracles for output the importer does not read: python3 for JSON and zip files,
 * xmllint for XML, and convert for the PNG sheet. A shell status of 127 means a tool is missing
 * and is passed to ORACLE_MISSING. The import command is also checked for refusing too many
 * schemes without touching the favourites file, for reading pipes to their end, and for refusing a
 * FIFO quickly.
 */
#include "DesignWriters.h"
#include "ExchangeWriters.h"
#include "FspFile.h"
#include "Oracle.h"
#include "PaletteExport.h"
#include "PaletteFormats.h"
#include "PaletteImport.h"
#include "SwatchSheet.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <map>

namespace {

// Names that need escaping in one format or another.
const std::vector<FavoriteScheme> kSchemes = {
    Scheme("Warm & \"Spring\" <1>", {Rgb(255, 0, 0), Rgb(0, 128, 255), Rgb(1, 2, 3)}),
    Scheme("Nacht \xC3\xBC \xF0\x9F\x8E\xB5",
        {Rgb(1, 1, 1), Rgb(4, 5, 6), Rgb(250, 251, 252), Rgb(127, 128, 129), Rgb(0, 0, 0), Rgb(255, 255, 255),
            Rgb(17, 34, 51)}),
    Scheme("Sea", {Rgb(9, 99, 199), Rgb(200, 10, 10)}),
};

// The file name only chooses the format. Failures are EXPECTs, not ASSERTs, so the function still
// returns what ToSchemes gives, and the caller's size check stops the test.
std::vector<FavoriteScheme> RoundTrip(const std::string& file, const std::vector<FavoriteScheme>& schemes)
{
    std::string bytes;
    // The context is empty, so only formats that need nothing from it can be passed here.
    EXPECT_TRUE(PaletteExport::Render(file, schemes, {}, bytes)) << file;
    Palette palette;
    const FileResult r = PaletteImport::Read(bytes, file, palette);
    EXPECT_TRUE(r) << file << ": " << r.error;
    return PaletteImport::ToSchemes(palette);
}

TEST(PaletteRoundTrip, EveryFormatWithNamesKeepsColoursExactlyAndNames)
{
    struct Case {
        const char* file;
        // Set for the formats whose names come back as CssIdentifier of the original name, such as
        // "Lone" as "lone".
        bool identifiers;  // names come back as the format's identifiers
    };
    // Each case runs RoundTrip on its own; a format that fails stops the loop at the size ASSERT.
    for (const Case c : {Case{"p.gpl", false}, Case{"p.ase", false}, Case{"p.kpl", false}, Case{"p.soc", false},
             Case{"p.tokens.json", false}, Case{"p.css", true}, Case{"p.scss", true}, Case{"p.tailwind.css", true}}) {
        const std::vector<FavoriteScheme> back = RoundTrip(c.file, kSchemes);
        ASSERT_EQ(back.size(), kSchemes.size()) << c.file;
        for (std::size_t i = 0; i < kSchemes.size(); ++i) {
            const std::string name =
                c.identifiers ? ExchangeWriters::CssIdentifier(kSchemes[i].name) : kSchemes[i].name;
            EXPECT_EQ(back[i].name, name) << c.file;
            EXPECT_EQ(back[i].count, kSchemes[i].count) << c.file << " " << name;
            // The whole colors member is compared, not just the first count entries, so any slots
            // past count must come back as they went in.
            EXPECT_EQ(back[i].colors, kSchemes[i].colors) << c.file << " " << name;
        }
    }
}

// Twenty favourites whose names the flat formats could confuse: names that
// end in a number or a note, and one that is another's family with "Accent".
std::vector<FavoriteScheme> TwentySchemes()
{
    // The first three schemes are kSchemes as they are; only schemes from index 3 on get generated
    // colours.
    std::vector<FavoriteScheme> schemes = kSchemes;
    // These names end in a number, a bracketed word or "Accent" after another scheme's name, all
    // forms a flat format might take for its own numbering or grouping.
    for (const auto& [name, count] : std::vector<std::pair<std::string, int>>{
             {"Sea (dark)", 3}, {"Green", 2}, {"Green Accent", 2}, {"Green 2", 3}, {"Dark Gray 4", 4}, {"Night", 2}})
        schemes.push_back({name, count, {}});
    // Fills up to twenty with "Scheme 9" onward, counts 2 + k % 6. For example k = 9 gives 5
    // colours, k = 10 gives 6 and k = 12 gives 2.
    for (int k = 9; schemes.size() < 20; ++k) schemes.push_back({"Scheme " + std::to_string(k), 2 + k % 6, {}});
    for (std::size_t k = 3; k < schemes.size(); ++k)
        for (int i = 0; i < schemes[k].count; ++i)
            schemes[k].colors[std::size_t(i)] = Rgb(int(k) * 12, 40 * i, 255 - int(k));
    // Index 8 is "Night", the sixth added name after the three from kSchemes; its count is 2.
    schemes[8].colors[1] = Rgb(0, 0, 0);  // "Night" ends in black, as the padding is
    return schemes;
}

TEST(PaletteRoundTrip, EveryExportFormatImportsBackAsTheSameSchemesOrIsRefusedWithAWord)
{
    enum class Back { Names, Identifiers, NotRead };
    // Names means exact names come back, Identifiers means CSS identifiers, and NotRead means the
    // import must refuse the file with a message.
    const std::map<std::string, Back> expected = {{"aco", Back::Names}, {"ase", Back::Names}, {"gpl", Back::Names},
        {"kpl", Back::Names}, {"soc", Back::Names}, {"tokens.json", Back::Names}, {"css", Back::Identifiers},
        {"scss", Back::Identifiers}, {"tailwind.css", Back::Identifiers}, {"PspPalette", Back::NotRead},
        {"txt", Back::NotRead}, {"cpl", Back::NotRead}, {"ai", Back::NotRead}, {"cpi", Back::NotRead},
        {"svg", Back::NotRead}, {"png", Back::NotRead}};
    const std::vector<FavoriteScheme> schemes = TwentySchemes();
    TempFolder folder;
    // The binary exports from a favourites file, so the schemes are saved first.
    ASSERT_TRUE(FspFile::Save(folder / "fav.fsp", schemes));
    const std::string cli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";
    int formats = 0;
    for (const PaletteFormats::Entry& entry : PaletteFormats::Writable()) {
        ++formats;
        const std::string ext = entry.extension;
        // A writable format with no entry fails here, so every new format has to be placed in one
        // of the three outcomes.
        ASSERT_EQ(expected.count(ext), 1u) << ext << " has no expectation here";
        // Each extension gets its own output file and favourites file, so imports do not pile into
        // one another.
        const std::string file = folder / ("p." + ext), into = folder / ("back-" + ext + ".fsp");
        int status = -1;
        // "2>&1" folds the binary's error text into out, for the failure message and for the
        // refusal check below.
        std::string out = RunCommand(cli + " export " + folder / "fav.fsp" + " " + file + " 2>&1", &status);
        ASSERT_EQ(status, 0) << ext << ": " << out;
        out = RunCommand(cli + " import " + file + " --into " + into + " 2>&1", &status);
        // Formats that are only written must be refused with exit status 1 and the phrase "does
        // not read them back".
        if (expected.at(ext) == Back::NotRead) {
            EXPECT_EQ(status, 1) << ext << ": " << out;
            EXPECT_NE(out.find("does not read them back"), std::string::npos) << ext << ": " << out;
            continue;
        }
        ASSERT_EQ(status, 0) << ext << ": " << out;
        std::vector<FavoriteScheme> back;
        ASSERT_TRUE(FspFile::Load(into, back)) << ext;
        ASSERT_EQ(back.size(), schemes.size()) << ext << ": " << out;
        for (std::size_t k = 0; k < schemes.size(); ++k) {
            const std::string name = expected.at(ext) == Back::Identifiers
                ? ExchangeWriters::CssIdentifier(schemes[k].name)
                : schemes[k].name;
            EXPECT_EQ(back[k].name, name) << ext;
            EXPECT_EQ(back[k].count, schemes[k].count) << ext << " " << name;
            EXPECT_EQ(back[k].colors, schemes[k].colors) << ext << " " << name;
        }
    }
    // The map has 16 entries, so this count also notices a format dropped from Writable().
    EXPECT_EQ(formats, 16);
}

TEST(PaletteRoundTrip, PhotoshopSwatchesWithoutTheirNamedCopyStillGiveOneSchemePerBlock)
{
    // Files this program wrote before they carried names: version 1 alone.
    const std::vector<FavoriteScheme> schemes = TwentySchemes();
    std::string bytes;
    ASSERT_TRUE(PaletteExport::Render("p.aco", schemes, {}, bytes));
    // Keeps the version 1 header (4 bytes) plus 16 ten-byte swatches per scheme: 4 + 20 * 160 =
    // 3204 bytes, dropping the named version 2 copy.
    bytes.resize(4 + schemes.size() * 16 * 10);
    Palette palette;
    // With no names in the file, scheme names come from the file stem "old" and a 1-based index.
    ASSERT_TRUE(PaletteImport::Read(bytes, "/x/old.aco", palette));
    const std::vector<FavoriteScheme> back = PaletteImport::ToSchemes(palette);
    ASSERT_EQ(back.size(), schemes.size());
    EXPECT_EQ(back[0].name, "old 1");
    EXPECT_EQ(back[19].name, "old 20");
    EXPECT_EQ(back[1].colors, schemes[1].colors);
    // Trailing black cannot be told from padding: "Night" keeps its first colour, shown twice.
    EXPECT_EQ(back[8].count, 2);
    EXPECT_EQ(back[8].colors[1], schemes[8].colors[0]);
}

TEST(PaletteRoundTrip, ASchemeOfOneColourComesBackShownTwice)
{
    const std::vector<FavoriteScheme> one = {Scheme("Lone", {Rgb(1, 2, 3)})};
    // Each format gets one scheme with one colour; the import reads it back as two slots showing
    // the same colour.
    for (const char* file : {"p.gpl", "p.soc", "p.aco", "p.ase", "p.css"}) {
        const std::vector<FavoriteScheme> back = RoundTrip(file, one);
        ASSERT_EQ(back.size(), 1u) << file;
        // Only the .css file changes the name, to its identifier form.
        EXPECT_EQ(back[0].name, std::string(file) == "p.css" ? "lone" : "Lone") << file;
        EXPECT_EQ(back[0].count, 2) << file;
        EXPECT_EQ(back[0].colors[1], Rgb(1, 2, 3)) << file;
    }
}

TEST(PaletteRoundTrip, TokensFileFollowsTheColourType)
{
    TempFolder folder;
    // Writes DesignWriters::Tokens straight to disk, with no export front end in between.
    WriteBytes(folder / "p.tokens.json", DesignWriters::Tokens(kSchemes));
    // Python's JSON reader as the oracle: every token of every group is a
    // colour whose sRGB components match its hex value.
    WriteBytes(folder / "check.py",
        "import json, sys\n"
        "doc = json.load(open(sys.argv[1], encoding='utf-8'))\n"
        "for group, tokens in doc.items():\n"
        "    assert tokens['$type'] == 'color', group\n"
        "    for key, token in tokens.items():\n"
        "        if key.startswith('$'): continue\n"
        "        v = token['$value']\n"
        "        assert v['colorSpace'] == 'srgb'\n"
        "        assert len(v['components']) == 3 and all(0 <= c <= 1 for c in v['components'])\n"
        "        rgb = [round(c * 255) for c in v['components']]\n"
        "        assert v['hex'] == '#%02x%02x%02x' % tuple(rgb), (v, rgb)\n"
        "        print(group, key, v['hex'])\n");
    int status = -1;
    const std::string out =
        RunCommand("python3 " + folder / "check.py" + " " + folder / "p.tokens.json" + " 2>&1", &status);
    // Any failed assert in the script exits non-zero and prints its traceback into out.
    ASSERT_EQ(status, 0) << out;
    // Keys count colours from 1, and hex is lower case: the second colour Rgb(0, 128, 255) is key
    // 2, #0080ff.
    EXPECT_NE(out.find("Warm & \"Spring\" <1> 2 #0080ff"), std::string::npos) << out;
    // Rgb(9, 99, 199) is 09 63 c7 in hex.
    EXPECT_NE(out.find("Sea 1 #0963c7"), std::string::npos) << out;
}

TEST(PaletteRoundTrip, XmlAndJsonOutputsStayWellFormedWhateverTheNames)
{
    TempFolder folder;
    // Latin-1 and a control character in an imported GIMP palette, and names
    // a damaged favourites file could hold: U+FFFE, U+FFFF, C0 controls, a
    // stray byte.
    Palette palette;
    // The two lines share a name apart from the trailing 1 and 2, and the expected output shows
    // them read back as one scheme.
    ASSERT_TRUE(
        PaletteImport::Read("GIMP Palette\n1 2 3 Caf\xE9\x01 1\n4 5 6 Caf\xE9\x01 2\n", folder / "latin.gpl", palette));
    std::vector<FavoriteScheme> schemes = PaletteImport::ToSchemes(palette);
    schemes.push_back(Scheme("x\xEF\xBF\xBEy\xEF\xBF\xBFz\x01\x0B\x1F\x80", {Rgb(7, 8, 9), Rgb(10, 11, 12)}));
    // The same name once made well-formed: two keys of the tokens file, not one.
    schemes.push_back(Scheme("xyz\x01\x0B\x1F\x81", {Rgb(7, 8, 9), Rgb(10, 11, 12)}));
    PaletteExport::Context context;
    // The colour set takes its name from the file name, so a byte that is not valid UTF-8 in the
    // path must also come out as valid text.
    const std::string kpl = folder / "caf\xE9.kpl";
    for (const std::string& file : {folder / "p.soc", folder / "p.svg", kpl, folder / "p.tokens.json"})
        ASSERT_TRUE(PaletteExport::Export(file, schemes, context)) << file;
    int status = -1;
    std::string out = RunCommand("xmllint --noout " + folder / "p.soc" + " " + folder / "p.svg" + " 2>&1", &status);
    // Status 127 is the shell's code for a command it cannot find.
    if (status == 127)
        ORACLE_MISSING("xmllint (libxml2-utils) is not installed");
    EXPECT_EQ(status, 0) << out;
    // Python's strict readers: expat refuses what XML forbids, the JSON file must be UTF-8.
    WriteBytes(folder / "check.py",
        "import sys, json, zipfile, xml.dom.minidom\n"
        "doc = xml.dom.minidom.parseString(zipfile.ZipFile(sys.argv[1]).read('colorset.xml'))\n"
        "print(doc.documentElement.getAttribute('name'))\n"
        "print([g.getAttribute('name') for g in doc.getElementsByTagName('Group')])\n"
        "print(list(json.load(open(sys.argv[2], encoding='utf-8', errors='strict'))))\n");
    out =
        RunCommand("python3 " + folder / "check.py" + " '" + kpl + "' " + folder / "p.tokens.json" + " 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    // The XML group names drop the control characters, while the JSON keys keep them as escapes.
    EXPECT_EQ(out,
        "caf\xC3\xA9 of Tintonia\n"
        "['Caf\xEF\xBF\xBD', 'xyz\xEF\xBF\xBD', 'xyz\xEF\xBF\xBD']\n"
        "['Caf\xEF\xBF\xBD\\x01', 'xyz\\x01\\x0b\\x1f\xEF\xBF\xBD', 'xyz\\x01\\x0b\\x1f\xEF\xBF\xBD 2']\n");
}

TEST(PaletteRoundTrip, SvgSheetIsWellFormedXml)
{
    TempFolder folder;
    WriteBytes(folder / "p.svg", DesignWriters::Svg(kSchemes));
    int status = -1;
    const std::string out = RunCommand("xmllint --noout " + folder / "p.svg" + " 2>&1", &status);
    if (status == 127)
        ORACLE_MISSING("xmllint (libxml2-utils) is not installed");
    EXPECT_EQ(status, 0) << out;
    const std::string svg = ReadBytes(folder / "p.svg");
    // The four characters &, ", < and > in the first name each appear as an entity.
    EXPECT_NE(svg.find("Warm &amp; &quot;Spring&quot; &lt;1&gt;"), std::string::npos);
    // The swatch label is the colour's upper-case hex with a leading #.
    EXPECT_NE(svg.find(">#0080FF</text>"), std::string::npos);
}

TEST(PaletteRoundTrip, KritaAndLibreOfficeFilesOpenInPythonsReaders)
{
    TempFolder folder;
    // Kpl takes the file name as its second argument.
    WriteBytes(folder / "p.kpl", DesignWriters::Kpl(kSchemes, "p.kpl"));
    WriteBytes(folder / "p.soc", DesignWriters::Soc(kSchemes));
    // Python's zip and XML readers as the oracle: the archive's CRCs hold, the
    // colour set parses and names its groups, the colour table parses.
    WriteBytes(folder / "check.py",
        "import sys, zipfile, xml.dom.minidom\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "assert z.read('mimetype') == b'krita/x-colorset'\n"
        "doc = xml.dom.minidom.parseString(z.read('colorset.xml'))\n"
        "print([g.getAttribute('name') for g in doc.getElementsByTagName('Group')])\n"
        "soc = xml.dom.minidom.parse(sys.argv[2])\n"
        "print(len(soc.getElementsByTagName('draw:color')))\n");
    int status = -1;
    const std::string out = RunCommand(
        "python3 " + folder / "check.py" + " " + folder / "p.kpl" + " " + folder / "p.soc" + " 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    // 12 draw:color elements is 3 + 7 + 2, one for each colour in kSchemes.
    EXPECT_EQ(out, "['Warm & \"Spring\" <1>', 'Nacht \xC3\xBC \xF0\x9F\x8E\xB5', 'Sea']\n12\n");
}

TEST(PaletteRoundTrip, PngSheetShowsEachColourAtItsSwatchCentre)
{
    TempFolder folder;
    ASSERT_TRUE(FspFile::Save(folder / "fav.fsp", kSchemes));
    int status = -1;
    const std::string cli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";
    std::string out = RunCommand(cli + " export " + folder / "fav.fsp" + " " + folder / "sheet.png 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    // ImageMagick reads the file and names the pixel at each swatch's centre.
    const SwatchSheet::Layout layout = SwatchSheet::Arrange(kSchemes);
    std::string format;
    for (const SwatchSheet::Square& q : layout.squares)
        format += "%[hex:p{" + std::to_string(q.x + q.size / 2) + "," + std::to_string(q.y + q.size / 2) + "}] ";
    // The %[hex:...] escapes print each sampled pixel as hex without a #, and "%w %h" adds the
    // image size. Both must match the layout.
    out = RunCommand("convert " + folder / "sheet.png" + " -format '" + format + "%w %h' info: 2>&1", &status);
    if (status == 127)
        ORACLE_MISSING("ImageMagick is not installed");
    ASSERT_EQ(status, 0) << out;
    std::string expected;
    // SwatchSheet::Hex includes a leading #, which substr(1) drops to match convert's output.
    for (const SwatchSheet::Square& q : layout.squares) expected += SwatchSheet::Hex(q.color).substr(1) + " ";
    expected += std::to_string(layout.width) + " " + std::to_string(layout.height);
    EXPECT_EQ(out, expected);
}

TEST(PaletteImportCommand, AddsToTheFavouritesFileOrRefusesLeavingItWhole)
{
    TempFolder folder;
    const std::string cli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";
    WriteBytes(folder / "p.gpl", ExchangeWriters::Gpl(kSchemes, "p.gpl"));
    int status = -1;
    // fav.fsp does not exist yet, so this import creates it.
    std::string out = RunCommand(cli + " import " + folder / "p.gpl" + " --into " + folder / "fav.fsp 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    std::vector<FavoriteScheme> saved;
    ASSERT_TRUE(FspFile::Load(folder / "fav.fsp", saved));
    // The whole vector is compared, names and padding included.
    EXPECT_EQ(saved, kSchemes);
    // Listing without --into names each scheme and its colours.
    out = RunCommand(cli + " import " + folder / "p.gpl 2>&1", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("Sea: #0963C7 #C80A0A\n"), std::string::npos) << out;

    std::string big = "GIMP Palette\n";
    // 350 identical unnamed colours, 50 times seven; per the expected message they make at least
    // 50 schemes.
    for (int i = 0; i < 50 * 7; ++i) big += "1 2 3\n";
    WriteBytes(folder / "big.gpl", big);
    const std::string before = ReadBytes(folder / "fav.fsp");
    out = RunCommand(cli + " import " + folder / "big.gpl" + " --into " + folder / "fav.fsp 2>&1", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("makes at least 50 schemes"), std::string::npos) << out;
    // A refused import must leave the favourites file byte for byte as it was.
    EXPECT_EQ(ReadBytes(folder / "fav.fsp"), before);
}

TEST(PaletteImportCommand, ReadsPipesToTheEndAndKeepsFavouritesInARegularFile)
{
    TempFolder folder;
    const std::string cli = std::string(TINTONIA_BIN_DIR) + "/tintonia-cli";
    WriteBytes(folder / "p.gpl", ExchangeWriters::Gpl(kSchemes, "p.gpl"));
    // Standard input and a shell's process substitution are pipes without a size.
    for (const std::string& command : {cli + " import /dev/stdin < " + folder / "p.gpl",
             "bash -c \"" + cli + " import <(cat " + folder / "p.gpl" + ")\""}) {
        int status = -1;
        const std::string out = RunCommand(command + " 2>&1", &status);
        EXPECT_EQ(status, 0) << command << ": " << out;
        EXPECT_NE(out.find("Sea: #0963C7 #C80A0A\n"), std::string::npos) << command << ": " << out;
    }
    // Favourites kept in a FIFO could be neither read back nor replaced: refused at once.
    ASSERT_EQ(::mkfifo((folder / "fav.fsp").c_str(), 0600), 0);
    int status = -1;
    const auto start = std::chrono::steady_clock::now();
    const std::string out =
        RunCommand(cli + " import " + folder / "p.gpl" + " --into " + folder / "fav.fsp 2>&1", &status);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("is a FIFO, not a regular file"), std::string::npos) << out;
    // The FIFO must still be in place, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "fav.fsp"));
}

}  // namespace
