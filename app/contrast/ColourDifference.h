#pragma once
// Colour difference: CIELAB (D65) of an sRGB colour 0x00BBGGRR and the
// CIEDE2000 difference of two CIELAB colours (Sharma, Wu and Dalal, "The
// CIEDE2000 color-difference formula: implementation notes", 2005), with
// kL = kC = kH = 1.
#include <cstdint>
#include <utility>
#include <vector>

struct Lab {
    double L = 0, a = 0, b = 0;
};

Lab SrgbToLab(uint32_t color);
double Ciede2000(const Lab& x, const Lab& y);

// Below this CIEDE2000 difference two scheme colours count as hard to tell
// apart: differences of a few units are visible side by side, but a colour
// that must be recognised on its own across a picture needs about ten.
constexpr double kConfusableDeltaE = 10.0;

// The pairs (i < j) of the first count colours closer than kConfusableDeltaE.
std::vector<std::pair<int, int>> ConfusablePairs(const uint32_t* colors, int count);
