/*
 * Builds the palette information report as one text: a header with the favourites path and the
 * source's profile, white point and gammas, then two lines per colour of each scheme. The text is
 * built with "\n" and every "\n" is turned into CR LF at the end. All values come from the given
 * ReportColorSource except the RGB bytes and the hex code.
 */
#include "PaletteReport.h"
#include "TextAppend.h"
#include "WriterHelpers.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace {

// std::to_chars ignores the locale, so a gamma of 2.2 is always printed as "2.20".
std::string TwoDecimals(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
    return std::string(buffer, end);
}

// Text mode line ends: every "\n" becomes CR LF.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// Adds 0.5 and cuts toward zero, so 12.5 gives 13 and -2.7 gives -2.
int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }

}  // namespace

std::string PaletteReport(
    const std::vector<FavoriteScheme>& schemes, const std::string& favoritesPath, const ReportColorSource& source)
{
    std::string out;
    // A line break in a name or path would forge an entry of its own.
    out += "Favorites Scheme : " + writerhelpers::OneLine(favoritesPath) + "\n\n";
    out += "Profile     : " + source.ProfileName() + "\n";
    out += "\nWhitePoint  : " + source.WhitePointName() + "\n";
    const std::array<double, 3> gamma = source.Gammas();
    out += "\nRed Gamma   : " + TwoDecimals(gamma[0]) + "\nGreen Gamma : " + TwoDecimals(gamma[1]) +
        "\nBlue Gamma  : " + TwoDecimals(gamma[2]) + "\n";

    for (const FavoriteScheme& s : schemes) {
        out += "\n\nScheme Name : " + writerhelpers::OneLine(s.name) + "\n";
        // A count outside the range 0 to kMaxColors is clamped, so the colour loop never reads
        // past the array.
        const int count =
            s.count < 0 ? 0 : (s.count > FavoriteScheme::kMaxColors ? FavoriteScheme::kMaxColors : s.count);
        for (int i = 0; i < count; ++i) {
            // Red is the low byte, so 0x336699 gives r=0x99, g=0x66, b=0x33, and the Hex field
            // prints "996633".
            const uint32_t c = s.colors[i] & 0xFFFFFFu;
            const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            Append(out, "\nRGB : %3d, %3d, %3d / ", r, g, b);
            const std::array<double, 3> lab = source.Lab(c);
            Append(out, "Lab : %3d, %3d, %3d / ", RoundHalfUp(lab[0]), RoundHalfUp(lab[1]), RoundHalfUp(lab[2]));
            const std::array<float, 4> cmyk = source.Cmyk(c);
            // The CMYK percentages are cut toward zero, not rounded.
            Append(out, "CMYK : %3d, %3d, %3d, %3d ", static_cast<int>(cmyk[0]), static_cast<int>(cmyk[1]),
                static_cast<int>(cmyk[2]), static_cast<int>(cmyk[3]));
            Append(out, "\nHex : %06X / ", static_cast<unsigned>(r * 65536 + g * 256 + b));
            out += "Pantone : " + source.NearestName(ReportColorSource::Pantone, c) + " / ";
            out += "NCS : " + source.NearestName(ReportColorSource::Ncs, c) + "\n";
            out += "TOYO : " + source.NearestName(ReportColorSource::Toyo, c) + " / ";
            out += "DIC : " + source.NearestName(ReportColorSource::Dic, c) + " / ";
            out += "COS : " + source.NearestName(ReportColorSource::Cos, c) + "\n";
        }
    }
    return WithCrLf(out);
}
