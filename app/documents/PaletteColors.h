#pragma once
#include <cstdint>

// Colours of other colour models brought to the program's sRGB values
// (0x00BBGGRR), each channel rounded to the nearest byte and clamped.
namespace PaletteColors {

uint32_t Pack(int red, int green, int blue);
// A fraction 0..1 to a byte: round(v × 255), clamped; NaN gives 0.
int UnitToByte(double v);
// CIE L*a*b* relative to D50 (as print and swatch files keep it): to XYZ, to
// D65 by the Bradford transform, to linear sRGB by the sRGB matrix, then the
// sRGB transfer curve.
uint32_t FromLab(double l, double a, double b);
// Ink fractions 0..1, without a profile: each channel is 255 (1 - ink)(1 - k).
uint32_t FromCmyk(double c, double m, double y, double k);
// A grey level 0 (black) .. 1 (white).
uint32_t FromGrey(double level);
// Hue in degrees, saturation and brightness 0..1.
uint32_t FromHsb(double hue, double saturation, double brightness);

}  // namespace PaletteColors
