/*
 * Checks the text report that PaletteReport builds from favourite schemes. A FixedSource supplies
 * fixed profile, gamma, Lab, CMYK and name answers, so only the report's layout, rounding, line
 * endings and decimal separator are under test. The report is checked three ways: called directly,
 * with line breaks planted in names and path, and written through PaletteExport::Export with the
 * source passed in the export context. A last test repeats the gamma lines under a comma-decimal
 * locale.
 */
#include "PaletteReport.h"
#include "PaletteExport.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include "Oracle.h"

#include <map>

namespace {

// Fixed answers, so the report's own formatting is what is tested.
class FixedSource : public ReportColorSource {
public:
    // Each answer is constant, so every scheme in the expected text shows the same profile, white
    // point and gammas.
    std::string ProfileName() const override { return "sRGB Color Space Profile.icm"; }
    std::string WhitePointName() const override { return "6500K"; }
    // The expected text shows these as 2.50, 2.65 and 1.55: two decimals, and 1.555 does not round
    // up to 1.56.
    std::array<double, 3> Gammas() const override { return {2.5, 2.65, 1.555}; }
    // map::at throws std::out_of_range for a colour missing from labs, so the report may only ask
    // about colours that appear in the test's schemes.
    std::array<double, 3> Lab(uint32_t color) const override { return labs.at(color); }
    std::array<float, 4> Cmyk(uint32_t color) const override { return cmyks.at(color); }
    // Builds a name from a letter for the system and the colour's low byte, so the expected text
    // shows which system was asked about which colour.
    std::string NearestName(System system, uint32_t color) const override
    {
        static const char* systems[] = {"P", "N", "T", "D", "C"};
        // Per the expected text, red Rgb(255, 0, 0) gives "P255" and blue Rgb(0, 0, 255) gives
        // "P0", so the red channel sits in the low byte.
        return std::string(systems[system]) + std::to_string(color & 0xFF);
    }

    // Fractional Lab values exercise the report's rounding; the Layout test's expected text gives
    // the integer each one becomes, for example 53.49 as 53 and 79.5 as 80.
    std::map<uint32_t, std::array<double, 3>> labs = {
        {Rgb(255, 0, 0), {53.49, 79.5, 66.7}},
        {Rgb(0, 0, 255), {29.5, -3.7, -0.4}},
        {Rgb(0, 255, 0), {87.7, -86.2, 83.2}},
    };
    // In the expected text 99.99 shows as 99 and -0.000001 as 0, so the CMYK columns never show a
    // negative zero.
    std::map<uint32_t, std::array<float, 4>> cmyks = {
        {Rgb(255, 0, 0), {0.0f, 100.0f, 99.99f, -0.000001f}},
        {Rgb(0, 0, 255), {100.0f, 100.0f, 0.0f, 0.0f}},
        {Rgb(0, 255, 0), {100.0f, 0.0f, 100.0f, 0.0f}},
    };
};

TEST(PaletteReport, Layout)
{
    // The "empty" scheme has no colours and must still get its own "Scheme Name" line, with no
    // colour lines after it.
    const std::vector<FavoriteScheme> schemes = {Scheme("warm", {Rgb(255, 0, 0), Rgb(0, 0, 255)}), Scheme("empty", {})};
    const std::string text = PaletteReport(schemes, "/home/me/mine.fsp", FixedSource());
    // Every line ends in CRLF, and each colour line ends in a space before its CRLF. Each colour
    // takes three lines: RGB, Lab and CMYK, then hex with two names, then the other three names.
    EXPECT_EQ(text,
        "Favorites Scheme : /home/me/mine.fsp\r\n\r\n"
        "Profile     : sRGB Color Space Profile.icm\r\n"
        "\r\nWhitePoint  : 6500K\r\n"
        "\r\nRed Gamma   : 2.50\r\nGreen Gamma : 2.65\r\nBlue Gamma  : 1.55\r\n"
        "\r\n\r\nScheme Name : warm\r\n"
        "\r\nRGB : 255,   0,   0 / Lab :  53,  80,  67 / CMYK :   0, 100,  99,   0 "
        "\r\nHex : FF0000 / Pantone : P255 / NCS : N255\r\nTOYO : T255 / DIC : D255 / COS : C255\r\n"
        "\r\nRGB :   0,   0, 255 / Lab :  30,  -3,   0 / CMYK : 100, 100,   0,   0 "
        "\r\nHex : 0000FF / Pantone : P0 / NCS : N0\r\nTOYO : T0 / DIC : D0 / COS : C0\r\n"
        "\r\n\r\nScheme Name : empty\r\n");
}

TEST(PaletteReport, LineBreaksInNamesForgeNoEntries)
{
    // The first name holds a CRLF and a bare LF followed by text that looks like a new entry and a
    // colour line.
    const std::vector<FavoriteScheme> schemes = {
        Scheme("warm\r\nScheme Name : forged\nRGB : 1, 2, 3", {Rgb(255, 0, 0)}), Scheme("cold", {Rgb(0, 0, 255)})};
    const std::string text = PaletteReport(schemes, "/home/me/a\nScheme Name : path.fsp", FixedSource());
    int entries = 0;
    // Counts each "\nScheme Name : " and starts the next search one character further on; only the
    // two real schemes may match.
    for (std::size_t at = 0; (at = text.find("\nScheme Name : ", at)) != std::string::npos; ++at) ++entries;
    EXPECT_EQ(entries, 2) << text;
    // Each CR and LF becomes one space, so "warm\r\n" turns into "warm" followed by two spaces,
    // and the forged text stays on the warm line.
    EXPECT_NE(text.find("\r\nScheme Name : warm  Scheme Name : forged RGB : 1, 2, 3\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\nRGB : 1,"), std::string::npos) << text;
    // 54 is the exact length of the expected header: the path's LF has become a space as well.
    EXPECT_EQ(text.substr(0, 54), "Favorites Scheme : /home/me/a Scheme Name : path.fsp\r\n") << text;
}

TEST(PaletteReport, ExportedThroughTheFrontEnd)
{
    TempFolder folder;
    FixedSource source;
    PaletteExport::Context context;
    // The report format takes its colour answers from context.report; Export without it is refused
    // in PaletteWritersTest.
    context.report = &source;
    ASSERT_TRUE(PaletteExport::Export(folder / "info.cpi", {Scheme("b", {Rgb(0, 0, 255), Rgb(0, 255, 0)})}, context));
    const std::string text = ReadBytes(folder / "info.cpi");
    // Through Export the header names "noname", not the output path.
    EXPECT_EQ(text.substr(0, 29), "Favorites Scheme : noname\r\n\r\n");
    // Six hexadecimal digits, leading zeros kept.
    EXPECT_NE(text.find("\r\nHex : 0000FF / "), std::string::npos);
    EXPECT_NE(text.find("\r\nHex : 00FF00 / "), std::string::npos);
}

TEST(PaletteReport, CommaLocaleStillWritesDots)
{
    CommaLocale locale;
    // When no comma-decimal locale could be set, ORACLE_MISSING handles the missing oracle instead
    // of running the check.
    if (!CommaLocale::Active())
        ORACLE_MISSING("no comma-decimal locale available (install the locales package)");
    // An empty scheme list still writes the gamma lines, which are the part that a locale could
    // change.
    const std::string text = PaletteReport({}, "noname", FixedSource());
    EXPECT_NE(text.find("Red Gamma   : 2.50\r\nGreen Gamma : 2.65\r\n"), std::string::npos) << text;
}

}  // namespace
