/*
 * Writes one colour in several colour spaces, one text line per space. ShortNumber formats each
 * value and Line joins a name with its numbers. ColourSpaceLines computes every space from the
 * same 24-bit colour, taking HSL and CMYK from the ColorSystem it is given.
 */
#include "ColourSpaces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "ColorScience.h"
#include "ColorSystem.h"
#include "SchemeRequest.h"

namespace {

// Each number is written with its own count of decimals.
std::string Line(const char* name, std::initializer_list<std::pair<double, int>> numbers)
{
    std::string text = name;
    for (const auto& [value, decimals] : numbers) {
        text += ' ';
        text += ShortNumber(value, decimals);
    }
    text += '\n';
    return text;
}

}  // namespace

// Example: 280.50 becomes "280.5"; -0.001 with 2 decimals becomes "-0.00", then "-0.", then "-0",
// and is returned as "0". With 0 decimals there is no dot, so the trimming never touches integer
// zeros.
std::string ShortNumber(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

std::string ColourSpaceLines(uint32_t colour, ColorSystem& colors)
{
    using namespace colormath;
    // Drops the top byte, so any alpha or flag bits do not affect the result.
    colour &= 0xFFFFFF;
    const int r = int(colour & 0xFF), g = int((colour >> 8) & 0xFF), b = int((colour >> 16) & 0xFF);
    const Vec3 lab = LabD50Of(colour), lch = LabToLch(lab);
    const Vec3 oklab = OklabOf(colour), oklch = LabToLch(oklab);
    const Vec3 xyz = XyzD65Of(colour);
    const HLSINFO hls = colors.RgbToHls(r, g, b, 100);
    // Example, #3366CC: r 51, g 102, b 204 give whiteness 51 / 2.55 = 20 and blackness 100 - 204 /
    // 2.55 = 20.
    const double whiteness = std::min({r, g, b}) / 2.55, blackness = 100 - std::max({r, g, b}) / 2.55;
    const CMYKINFO cmyk = colors.RgbToCmyk(colour);
    std::string text = HexColor(colour) + "\n";
    text += Line("lab", {{lab[0], 2}, {lab[1], 2}, {lab[2], 2}});
    text += Line("lch", {{lch[0], 2}, {lch[1], 2}, {lch[2], 2}});
    text += Line("oklab", {{oklab[0], 4}, {oklab[1], 4}, {oklab[2], 4}});
    text += Line("oklch", {{oklch[0], 4}, {oklch[1], 4}, {oklch[2], 2}});
    text += Line("rgb", {{r, 0}, {g, 0}, {b, 0}});
    text += Line("hsl", {{hls.hue, 2}, {hls.saturation, 2}, {hls.lightness, 2}});
    text += Line("hwb", {{hls.hue, 2}, {whiteness, 2}, {blackness, 2}});
    text += Line("xyz-d65", {{xyz[0], 4}, {xyz[1], 4}, {xyz[2], 4}});
    text += Line("cmyk", {{cmyk.cyan, 2}, {cmyk.magenta, 2}, {cmyk.yellow, 2}, {cmyk.black, 2}});
    return text;
}
