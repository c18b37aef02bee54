#include "PaletteColors.h"

#include <cmath>

namespace PaletteColors {

namespace {

double Clamp01(double v) { return std::isnan(v) ? 0.0 : v < 0 ? 0.0 : v > 1 ? 1.0 : v; }

// The sRGB transfer curve (IEC 61966-2-1).
double Encode(double linear)
{
    linear = Clamp01(linear);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

}  // namespace

uint32_t Pack(int red, int green, int blue)
{
    return static_cast<uint32_t>(red & 0xFF) | static_cast<uint32_t>(green & 0xFF) << 8 |
        static_cast<uint32_t>(blue & 0xFF) << 16;
}

int UnitToByte(double v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0)); }

uint32_t FromLab(double l, double a, double b)
{
    if (std::isnan(l) || std::isnan(a) || std::isnan(b))
        return 0;
    // CIE 15 inverse of L*a*b*, white D50 (ICC PCS).
    constexpr double kXn = 0.96422, kYn = 1.0, kZn = 0.82521;
    constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
    const double fy = (l + 16.0) / 116.0;
    const double fx = fy + a / 500.0;
    const double fz = fy - b / 200.0;
    auto inverse = [&](double f) { return f * f * f > kEpsilon ? f * f * f : (116.0 * f - 16.0) / kKappa; };
    const double x = kXn * inverse(fx);
    const double y = kYn * (l > kKappa * kEpsilon ? fy * fy * fy : l / kKappa);
    const double z = kZn * inverse(fz);
    // Bradford D50 to D65 (Lindbloom's published matrix).
    const double x65 = 0.9555766 * x - 0.0230393 * y + 0.0631636 * z;
    const double y65 = -0.0282895 * x + 1.0099416 * y + 0.0210077 * z;
    const double z65 = 0.0122982 * x - 0.0204830 * y + 1.3299098 * z;
    // XYZ (D65) to linear sRGB (IEC 61966-2-1).
    const double r = 3.2404542 * x65 - 1.5371385 * y65 - 0.4985314 * z65;
    const double g = -0.9692660 * x65 + 1.8760108 * y65 + 0.0415560 * z65;
    const double bl = 0.0556434 * x65 - 0.2040259 * y65 + 1.0572252 * z65;
    return Pack(UnitToByte(Encode(r)), UnitToByte(Encode(g)), UnitToByte(Encode(bl)));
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
    const int i = static_cast<int>(sector) % 6;
    const double f = sector - std::floor(sector);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return Pack(UnitToByte(rgb[i][0]), UnitToByte(rgb[i][1]), UnitToByte(rgb[i][2]));
}

}  // namespace PaletteColors
