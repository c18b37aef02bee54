#include "PaletteWriters.h"
#include "PaletteExport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include "Oracle.h"

#include <clocale>
#include <cmath>
#include <sstream>

namespace {

using PaletteExport::Format;

const std::vector<FavoriteScheme> kRedBlue = {Scheme("warm", {Rgb(255, 0, 0), Rgb(0, 0, 255)})};

std::vector<FavoriteScheme> Mixed()
{
    // Counts 5, 2 and 0; the empty last scheme checks that empty schemes add no colours.
    return {Scheme("five", {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(128, 51, 7), Rgb(1, 254, 100)}),
        Scheme("two", {Rgb(12, 34, 56), Rgb(200, 100, 50)}), Scheme("none", {})};
}

std::vector<uint32_t> AllColors(const std::vector<FavoriteScheme>& schemes)
{
    std::vector<uint32_t> out;
    // Takes only the first count colours of each scheme, in scheme order, so padding never enters
    // the list.
    for (const FavoriteScheme& s : schemes) out.insert(out.end(), s.colors.begin(), s.colors.begin() + s.count);
    return out;
}

// Two upper-case hex digits per byte, so a byte mismatch shows as readable text in the failure
// output.
std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// --- Adobe Photoshop swatches, version 1 section: u16 version, u16 count, then per
// swatch u16 colour space and four u16 components, all big-endian; RGB components
// scale 0..65535.
struct AcoSwatch {
    // The colour space word; 0 is checked for every swatch below.
    int space;
    // Stored components divided by 257, since 255 * 257 = 65535 maps 0..255 onto the 16-bit range
    // exactly.
    int r, g, b;
};
std::vector<AcoSwatch> ReadAco(const std::string& bytes)
{
    // Big-endian 16-bit read. string::at throws std::out_of_range if the file is shorter than
    // expected.
    auto u16 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes.at(at)) << 8) | static_cast<unsigned char>(bytes.at(at + 1));
    };
    EXPECT_EQ(u16(0), 1);
    const int count = u16(2);
    // The named version 2 copy follows, as long as the first.
    EXPECT_GT(bytes.size(), 4u + 10u * count);
    EXPECT_EQ(u16(4 + 10 * count), 2);
    EXPECT_EQ(u16(6 + 10 * count), count);
    std::vector<AcoSwatch> swatches;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 4 + 10 * i;
        swatches.push_back({u16(at), u16(at + 2) / 257, u16(at + 4) / 257, u16(at + 6) / 257});
        // The red component must be an exact multiple of 257, so no 8-bit value is lost; the
        // fourth component is never read.
        EXPECT_EQ(u16(at + 2) % 257, 0);
    }
    return swatches;
}

TEST(PaletteWriters, AcoBytes)
{
    // One black swatch: ten zero bytes, written as twenty hex digits.
    const std::string black = "00000000000000000000";
    // Version 1, count 0x10 = 16: four black slots, then red and blue, then ten black slots.
    std::string expected = "0001"
                           "0010" +
        black + black + black + black + "0000FFFF000000000000" +
        "00000000"
        "0000FFFF0000";
    for (int i = 0; i < 10; ++i) expected += black;
    // Then version 2: the same swatches, each with its name (a 32-bit length in
    // UTF-16 units with the terminator, the units, the terminator): "warm 1",
    // "warm 2" for the colours and an empty name for the padding.
    const std::string unnamed = "000000010000";
    const auto named = [](char n) {
        return std::string("00000007") + "0077006100720" + "06D" + "002000" + "3" + std::string(1, n) + "0000";
    };
    expected += "0002"
                "0010";
    for (int i = 0; i < 4; ++i) expected += black + unnamed;
    expected += "0000FFFF000000000000" + named('1') + "00000000" + "0000FFFF0000" + named('2');
    for (int i = 0; i < 10; ++i) expected += black + unnamed;
    const std::string bytes = PaletteWriters::Aco(kRedBlue);
    // 4 + 160 bytes for version 1, the same again for version 2's headers and swatches, 14 empty
    // names of 6 bytes, and 2 names of 18 bytes (a 4-byte length plus 7 UTF-16 units).
    EXPECT_EQ(bytes.size(), 164u + 4u + 160u + 14 * 6u + 2 * 18u);
    EXPECT_EQ(Hex(bytes), expected);
}

TEST(PaletteWriters, AcoReadsBackPerSchemeBlocksOfSixteen)
{
    const auto schemes = Mixed();
    const std::vector<AcoSwatch> swatches = ReadAco(PaletteWriters::Aco(schemes));
    // 16 slots for each of the three schemes: 48 swatches.
    ASSERT_EQ(swatches.size(), 16 * schemes.size());
    for (std::size_t k = 0; k < schemes.size(); ++k)
        for (int i = 0; i < 16; ++i) {
            const AcoSwatch& w = swatches[16 * k + i];
            // Colours fill slots 4 to count + 3. "five" uses slots 4 to 8, and "none" is all
            // black.
            const bool used = i >= 4 && i < schemes[k].count + 4;
            EXPECT_EQ(w.space, 0);
            EXPECT_EQ(Rgb(w.r, w.g, w.b), used ? schemes[k].colors[i - 4] : 0u) << k << "/" << i;
        }
}

// --- JASC palette as GIMP reads it: "JASC-PAL", "0100", the colour count, then that
// many lines of three decimal numbers.
std::vector<uint32_t> ReadJasc(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    // Strips the CR of a CRLF line ending, so the expected lines compare equal.
    auto next = [&] {
        std::getline(in, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    };
    EXPECT_EQ(next(), "JASC-PAL");
    EXPECT_EQ(next(), "0100");
    const int count = std::stoi(next());
    std::vector<uint32_t> colors;
    for (int i = 0; i < count; ++i) {
        std::istringstream fields(next());
        int r = -1, g = -1, b = -1;
        fields >> r >> g >> b;
        EXPECT_TRUE(r >= 0 && r < 256 && g >= 0 && g < 256 && b >= 0 && b < 256) << "line " << i << ": " << line;
        colors.push_back(Rgb(r, g, b));
    }
    // The file must end after exactly as many lines as its count line announces.
    EXPECT_FALSE(std::getline(in, line)) << "no lines after the counted colours";
    return colors;
}

TEST(PaletteWriters, PspPaletteCountLineMatchesTheLines)
{
    const std::string bytes = PaletteWriters::PspPalette(kRedBlue);
    // 39 bytes run up to the end of the second colour line; two schemes' worth would still
    // announce 256.
    EXPECT_EQ(bytes.substr(0, 39), "JASC-PAL\r\n0100\r\n256\r\n255 0 0\r\n0 0 255\r\n");

    for (std::size_t schemes : {1u, 19u, 20u, 30u}) {
        std::vector<FavoriteScheme> list(schemes, Scheme("s", {Rgb(10, 20, 30), Rgb(40, 50, 60)}));
        const std::vector<uint32_t> colors = ReadJasc(PaletteWriters::PspPalette(list));
        // Each scheme takes 13 lines, padded with black, and the count is at least 256. For
        // example 19 schemes make 247 lines, announced as 256, while 20 make 260 and 30 make 390.
        EXPECT_EQ(colors.size(), std::max<std::size_t>(256, 13 * schemes)) << schemes << " schemes";
        for (std::size_t k = 0; k < schemes; ++k)
            for (int i = 0; i < 13; ++i) EXPECT_EQ(colors[13 * k + i], i < 2 ? list[k].colors[i] : 0u);
    }
}

TEST(PaletteWriters, PainterText)
{
    // COLS is the total number of colours, one row; each colour line pads its numbers to three
    // places.
    EXPECT_EQ(PaletteWriters::PainterTxt(kRedBlue),
        "ROWS 1\r\nCOLS 2\r\nWIDTH 32\r\nHEIGHT 32\r\nTEXTHEIGHT 0\r\nSPACING 1\r\n"
        "R: 255, G:   0, B:   0\r\nR:   0, G:   0, B: 255\r\n");
    const std::string mixed = PaletteWriters::PainterTxt(Mixed());
    // Mixed has 5 + 2 + 0 = 7 colours.
    EXPECT_NE(mixed.find("COLS 7\r\n"), std::string::npos) << "empty schemes add nothing";
}

TEST(PaletteWriters, CorelDrawPalette)
{
    // The palette name is the base name up to its first dot, whatever dots the folders hold:
    // "/x/warm.2.cpl" still gives "warm".
    for (const char* path : {"warm.cpl", "/tmp/some.folder/warm.cpl", "/x/warm.2.cpl"}) {
        const std::string bytes = PaletteWriters::Cpl(kRedBlue, path);
        // 162 bytes: 19 for the header and name, a 10-byte block, ten 13-byte slots and 3 trailing
        // zeros.
        ASSERT_EQ(bytes.size(), 162u) << path;
        // 0x10 is 16, the length of the name that follows.
        EXPECT_EQ(bytes.substr(0, 19), std::string("\xDC\xDC\x10warm of Tintonia", 19)) << path;
    }
    const std::string bytes = PaletteWriters::Cpl(kRedBlue, "warm.cpl");
    const std::string slotTail("\x00\x05\x00\x05\x05\x00\x00\x00\x00", 9);
    const std::string blackSlot = std::string(4, '\0') + slotTail;
    std::string expected = std::string("\xFA\x01\x05\x00\x05\x05\x00\x00\x00\x00", 10) + blackSlot + blackSlot +
        std::string("\x00\x00\xFF\x00", 4) + slotTail + std::string("\xFF\x00\x00\x00", 4) + slotTail;
    for (int i = 0; i < 6; ++i) expected += blackSlot;
    expected += std::string(3, '\0');
    EXPECT_EQ(Hex(bytes.substr(19)), Hex(expected));

    const std::string longName = PaletteWriters::CplPaletteName("/a/" + std::string(300, 'n') + ".cpl");
    // A long name is cut to 255 bytes: 243 from the file name and the 12-byte " of Tintonia".
    EXPECT_EQ(longName.size(), 255u);
    EXPECT_EQ(longName.substr(243), " of Tintonia");
}

TEST(PaletteWriters, IllustratorNumbersAndDate)
{
    const std::pair<int, const char*> fractions[] = {
        {0, "0"}, {255, "1"}, {128, "0.501961"}, {51, "0.2"}, {1, "0.003922"}};
    for (const auto& [channel, text] : fractions)
        EXPECT_EQ(PaletteWriters::IllustratorFraction(channel), text) << channel;

    struct DateCase {
        // mon is 0-based and year is full, as in std::tm before the 1900 offset is taken off
        // below.
        int mon, mday, year, hour, min;
        const char* text;
    };
    // Month + 1 and day without padding, minutes as two digits, and a 12-hour clock where hour 0
    // shows as 12 AM and hour 12 as 12 PM.
    const DateCase dates[] = {
        {2, 7, 2026, 21, 5, "3/7/2026 9:05 PM"},
        {11, 31, 1999, 0, 0, "12/31/1999 12:00 AM"},
        {0, 1, 2030, 12, 59, "1/1/2030 12:59 PM"},
        {9, 10, 2026, 9, 30, "10/10/2026 9:30 AM"},
    };
    for (const DateCase& d : dates) {
        std::tm t{};
        t.tm_mon = d.mon, t.tm_mday = d.mday, t.tm_year = d.year - 1900, t.tm_hour = d.hour, t.tm_min = d.min;
        EXPECT_EQ(PaletteWriters::IllustratorDate(t), d.text);
    }
}

std::tm FixedClock()
{
    std::tm t{};
    // tm_year 126 is 2026, and tm_mon 2 is the third month, so the date prints as "3/7/2026 9:05
    // PM".
    t.tm_year = 126, t.tm_mon = 2, t.tm_mday = 7, t.tm_hour = 21, t.tm_min = 5;
    return t;
}

TEST(PaletteWriters, IllustratorLayout)
{
    // The title carries only the base name "mine.ai".
    const std::string text = PaletteWriters::Illustrator(Mixed(), "/some/where/mine.ai", FixedClock());
    EXPECT_EQ(text.substr(0, 16), "%!PS-Adobe-3.0\r\n");
    EXPECT_NE(text.find("\r\n%%Title: (mine.ai)\r\n%%CreationDate: 3/7/2026 9:05 PM\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n%%PageOrigin:0 0\r\n"), std::string::npos);
    // The LF in the file name becomes a space, keeping the title on one line.
    EXPECT_NE(PaletteWriters::Illustrator({}, "/x/a\nquit.ai", FixedClock()).find("%%Title: (a quit.ai)\r\n"),
        std::string::npos)
        << "a line break in the name cannot end the comment";
    // The palette opens with a registration swatch set by Xs before the first colour.
    EXPECT_NE(text.find("%%BeginSetup\r\n%AI5_BeginPalette\r\n0 0 Pb\r\n0 0 0 1 ([Registration]) 0 Xs\r\n"
                        "([Registration]) Pc\r\n1 0 0 Xa\r\n(FF0000 255, 0, 0) Pc\r\n"),
        std::string::npos);
    // Rgb(128, 51, 7) as fractions, named by its hex and decimal components.
    EXPECT_NE(text.find("0.501961 0.2 0.027451 Xa\r\n(803307 128, 51, 7) Pc\r\n"), std::string::npos);
    EXPECT_NE(text.find("(01FE64 1, 254, 100) Pc\r\n0 0 0 Xa\r\n(Divider 1) Pc\r\n"), std::string::npos);
    // Each scheme is padded with black dividers to twelve swatches: five colours take dividers 1
    // to 7, and two colours take 8 to 17.
    EXPECT_NE(text.find("0 0 0 Xa\r\n(Divider 7) Pc\r\n0.047059 0.133333 0.219608 Xa\r\n"), std::string::npos)
        << "five colours get seven dividers, then the next scheme";
    EXPECT_NE(text.find("(Divider 17) Pc\r\nPB\r\n"), std::string::npos) << "two colours get ten";
    EXPECT_EQ(text.find("(Divider 18)"), std::string::npos) << "no dividers after the last scheme";
    // The file ends in exactly these 51 bytes.
    EXPECT_EQ(text.substr(text.size() - 51), "PB\r\n%AI5_EndPalette\r\n%%EndSetup\r\n%%Trailer\r\n%%EOF\r\n");
}

// --- The Illustrator file run through Ghostscript with stand-in definitions of the
// palette operators: each swatch prints its three components and its name.
struct AiSwatch {
    double r, g, b;
    std::string name;
};
std::vector<AiSwatch> ReadAiWithGhostscript(const std::string& path)
{
    // Pb, PB and Xs consume their operands. Xa prints its three numbers followed by "|", and Pc
    // prints the name.
    const std::string stubs =
        "/Pb {pop pop} def /PB {} def /Xs {6 {pop} repeat} def "
        "/Xa {/bb exch def /gg exch def /rr exch def rr =only ( ) print gg =only ( ) print bb =only (|) print} def "
        "/Pc {=} def";
    int status = 0;
    const std::string out =
        RunCommand("gs -q -dNODISPLAY -dBATCH -dNOPAUSE -c '" + stubs + "' -f '" + path + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << out;
    std::vector<AiSwatch> swatches;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const auto bar = line.find('|');
        // The registration name follows Xs, which prints no bar, so its line is skipped here.
        if (bar == std::string::npos)
            continue;
        AiSwatch s;
        std::istringstream(line.substr(0, bar)) >> s.r >> s.g >> s.b;
        s.name = line.substr(bar + 1);
        swatches.push_back(s);
    }
    return swatches;
}

TEST(PaletteWriters, IllustratorReadByPostScript)
{
    if (RunCommand("command -v gs").empty())
        ORACLE_MISSING("Ghostscript (gs) is not installed");
    TempFolder folder;
    const auto schemes = Mixed();
    PaletteExport::Context context;
    context.now = FixedClock();
    ASSERT_TRUE(PaletteExport::Export(folder / "p.ai", schemes, context));
    const std::vector<AiSwatch> swatches = ReadAiWithGhostscript(folder / "p.ai");

    std::vector<uint32_t> colors;
    int dividers = 0;
    for (const AiSwatch& s : swatches) {
        // lround of the fraction times 255 undoes IllustratorFraction; for example 0.501961 gives
        // 128.
        const int r = static_cast<int>(std::lround(s.r * 255)), g = static_cast<int>(std::lround(s.g * 255)),
                  b = static_cast<int>(std::lround(s.b * 255));
        // Dividers must be numbered 1, 2, ... in file order and black.
        if (s.name.rfind("Divider ", 0) == 0) {
            EXPECT_EQ(s.name, "Divider " + std::to_string(++dividers));
            EXPECT_EQ(Rgb(r, g, b), 0u);
            continue;
        }
        char name[64];
        std::snprintf(name, sizeof name, "%02X%02X%02X %d, %d, %d", r, g, b, r, g, b);
        EXPECT_EQ(s.name, name);
        colors.push_back(Rgb(r, g, b));
    }
    EXPECT_EQ(colors, AllColors(schemes));
    // Seven dividers after "five" and ten after "two".
    EXPECT_EQ(dividers, 7 + 10);
}

TEST(PaletteWriters, IllustratorTitleRunsNoPostScriptWhateverTheFileName)
{
    int status = -1;
    // Status 127 means the shell could not find gs.
    RunCommand("gs --version 2>&1", &status);
    if (status == 127)
        ORACLE_MISSING("Ghostscript (gs) is not installed");
    TempFolder folder;
    // A form feed (or any control character) would end the comment holding
    // the title, and the rest of the name would run as PostScript.
    const char* const names[] = {"x\f(OWNED-FF) print flush (.ai", "x\v(OWNED-VT) print flush (.ai",
        "x\x1b\n(OWNED-NL) print flush (.ai", "x\r(OWNED-CR) print flush (.ai"};
    for (const char* name : names) {
        const std::string ai = PaletteWriters::Illustrator(kRedBlue, "/some/folder/" + std::string(name), std::tm{});
        const std::size_t title = ai.find("%%Title: ");
        const std::string line = ai.substr(title, ai.find("\r\n", title) - title);
        // Every byte of the title line must be 0x20 or above.
        for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << name;
        WriteBytes(folder / "p.ai", ai);
        // Stand-ins for Illustrator's operators, so that the file runs to its end.
        const std::string out = RunCommand("gs -q -dSAFER -dNODISPLAY -dBATCH -dNOPAUSE -c '/Pb {pop pop} def "
                                           "/Xs {pop pop pop pop pop pop} def /Pc {pop} def /Xa {pop pop pop} def "
                                           "/PB {} def' -f " +
                folder / "p.ai" + " 2>&1",
            &status);
        EXPECT_EQ(out.find("OWNED"), std::string::npos) << name << ": " << out;
        EXPECT_EQ(status, 0) << out;
    }
    // Inside the title's parentheses, parentheses and backslashes are escaped.
    const std::string ai = PaletteWriters::Illustrator(kRedBlue, "/f/a) (b\\.ai", std::tm{});
    // "/f/a) (b\\.ai" becomes "(a\\) \\(b\\\\.ai)": each parenthesis and backslash gets a
    // backslash before it.
    EXPECT_NE(ai.find("%%Title: (a\\) \\(b\\\\.ai)\r\n"), std::string::npos) << ai.substr(0, 200);
}

TEST(PaletteWriters, NamesInCommentsHoldNoControlCharacters)
{
    // The name holds a form feed, vertical tab, escape, LF and DEL; the string is split so that
    // \x1b does not swallow the "d".
    const std::vector<FavoriteScheme> schemes = {Scheme("a\fb\vc\x1b"
                                                        "d\ne\x7F",
        {Rgb(1, 2, 3), Rgb(4, 5, 6)})};
    struct Case {
        const char* file;
        const char* keeps;  // the name as the comment shows it (the GIMP file parts its columns by tabs)
    };
    for (const Case c : {Case{"p.css", "/* a b c d e  */"}, Case{"p.scss", "/* a b c d e  */"},
             Case{"p.tailwind.css", "/* a b c d e  */"}, Case{"p.gpl", "# a b c d e \n"}}) {
        std::string bytes;
        ASSERT_TRUE(PaletteExport::Render(c.file, schemes, {}, bytes)) << c.file;
        // Only CR, LF and tab may remain below 0x20, and DEL may not appear at all.
        for (char ch : bytes)
            EXPECT_TRUE(
                (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) || ch == '\n' || ch == '\r' || ch == '\t')
                << c.file << " holds control character " << int(ch);
        EXPECT_NE(bytes.find(c.keeps), std::string::npos) << c.file << ":\n" << bytes;
    }
}

TEST(PaletteExport, FormatsOfPaths)
{
    struct FormatCase {
        const char* path;
        std::optional<Format> format;
    };
    // Extensions match without regard to case, and two-part extensions such as .tokens.json are
    // matched as a whole. A name that is only an extension, or an extension on a folder, is not a
    // format.
    const FormatCase formats[] = {
        {"a.aco", Format::Aco},
        {"a.PspPalette", Format::PspPalette},
        {"a.psppalette", Format::PspPalette},
        {"a.txt", Format::PainterTxt},
        {"A.CPL", Format::Cpl},
        {"a.ai", Format::Illustrator},
        {"a.cpi", Format::Report},
        {"a.png", Format::Png},
        {"a.bmp", std::nullopt},
        {"a.css", Format::Css},
        {"a.Tailwind.CSS", Format::Tailwind},
        {"a.tokens.json", Format::Tokens},
        {"a.json", std::nullopt},
        {"a.hex", std::nullopt},  // read, never written
        {".tokens.json", std::nullopt},
        {"/x.aco/palette", std::nullopt},
        {".aco", std::nullopt},
    };
    for (const FormatCase& c : formats) EXPECT_EQ(PaletteExport::FormatOf(c.path), c.format) << c.path;
}

TEST(PaletteExport, UnknownExtensionWritesNothing)
{
    TempFolder folder;
    const FileResult r = PaletteExport::Export(folder / "palette.bmp", kRedBlue, {});
    EXPECT_FALSE(r);
    // A refused export must create no file at all.
    EXPECT_TRUE(folder.Entries().empty());
    // The .cpi report needs context.report; an empty context is refused.
    EXPECT_FALSE(PaletteExport::Export(folder / "palette.cpi", kRedBlue, {})) << "the report needs its sources";
}

TEST(PaletteWriters, CommaLocaleStillWritesDots)
{
    CommaLocale locale;
    if (!CommaLocale::Active())
        ORACLE_MISSING("no comma-decimal locale available (install the locales package)");
    // The fraction keeps a decimal point even while the comma locale is active.
    EXPECT_EQ(PaletteWriters::IllustratorFraction(128), "0.501961");
    const std::string text = PaletteWriters::Illustrator(Mixed(), "x.ai", FixedClock());
    EXPECT_NE(text.find("0.501961 0.2 0.027451 Xa"), std::string::npos);
    // A comma inside any number would show up as "0,5".
    EXPECT_EQ(text.find("0,5"), std::string::npos);
}

}  // namespace
