/*
 * Converts colours from Lab, CMYK, grey and HSB into packed 0x00BBGGRR values. CMYK, grey and HSB
 * clamp their fractions and go through UnitToByte and Pack; Lab goes through the colormath chain
 * instead.
 */
#include "PaletteColors.h"

#include <cmath>

#include "ColorScience.h"

namespace PaletteColors {

namespace {

// NaN is tested first, because every comparison with NaN is false and NaN would otherwise pass
// through unchanged.
double Clamp01(double v) { return std::isnan(v) ? 0.0 : v < 0 ? 0.0 : v > 1 ? 1.0 : v; }

}  // namespace

uint32_t Pack(int red, int green, int blue)
{
    // Masking keeps an out-of-range channel from spilling into its neighbour; red takes the low
    // byte.
    return static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8 |
        static_cast<uint32_t>(blue & 0xFF) << 16;
}

int UnitToByte(double v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0)); }

uint32_t FromLab(double l, double a, double b)
{
    if (std::isnan(l) || std::isnan(a) || std::isnan(b))
        return 0;
    using namespace colormath;
    return ColourOfLinearSrgb(XyzToSrgb() * (D50ToD65() * LabToXyz({l, a, b}, kD50)));
}

uint32_t FromCmyk(double c, double m, double y, double k)
{
    const double white = 1.0 - Clamp01(k);
    return Pack(UnitToByte((1.0 - Clamp01(c)) * white), UnitToByte((1.0 - Clamp01(m)) * white),
        UnitToByte((1.0 - Clamp01(y)) * white));
}

uint32_t FromGrey(double level)
{
    const int v = UnitToByte(level);
    return Pack(v, v, v);
}

uint32_t FromHsb(double hue, double saturation, double brightness)
{
    if (std::isnan(hue))
        hue = 0;
    const double s = Clamp01(saturation), v = Clamp01(brightness);
    double h = std::fmod(hue, 360.0);
    if (h < 0)
        h += 360.0;
    const double sector = h / 60.0;
    // Example: hue 90, s 1, v 1 gives sector 1.5, i 1, f 0.5 and q 0.5, so the row {q, v, p}
    // yields the bytes 128, 255, 0.
    const int i = static_cast<int>(sector) % 6;
    const double f = sector - std::floor(sector);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return Pack(UnitToByte(rgb[i][0]), UnitToByte(rgb[i][1]), UnitToByte(rgb[i][2]));
}

}  // namespace PaletteColors
