#pragma once
// ColourSpaces: one colour written out in the colour spaces designers compare
// with other tools, each line the space's CSS name and its numbers:
//
//   #3366CC
//   lab 44.12 10.95 -59.09        CIE L*a*b*, relative to D50 (Bradford)
//   lch 44.12 60.09 280.5         its polar form, hue in degrees
//   oklab 0.5325 -0.0225 -0.1663  OKLab, L 0..1
//   oklch 0.5325 0.1679 262.29    OKLCH, L 0..1, hue in degrees
//   rgb 51 102 204                bytes
//   hsl 220 60 50                 hue in degrees, saturation and lightness in %
//   hwb 220 20 20                 hue, whiteness and blackness in %
//   xyz-d65 0.1701 0.1457 0.5904  CIE XYZ relative to D65, white Y = 1
//   cmyk 75 50 0 20               percent, without a profile
//
// The colour is sRGB (0x00BBGGRR), as every colour on screen. Numbers are
// rounded to the decimals shown, trailing zeros dropped, never "-0".
#include <cstdint>
#include <string>

class ColorSystem;

std::string ColourSpaceLines(uint32_t colour, ColorSystem& colors);

// A number with at most `decimals` decimals, trailing zeros dropped.
std::string ShortNumber(double value, int decimals);
