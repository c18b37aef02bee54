#pragma once
// WCAG 2.x contrast and APCA: relative luminance of an sRGB colour (0x00BBGGRR) and the
// contrast ratio (L1 + 0.05) / (L2 + 0.05) of two colours, 1..21. The pass
// marks compare the unrounded ratio with the thresholds (4.5 and 7 for normal
// text, 3 and 4.5 for large text), as WCAG asks; only the shown number is
// rounded, to two decimals.
#include <cstdint>
#include <string>

double WcagRelativeLuminance(uint32_t color);
double WcagContrastRatio(uint32_t a, uint32_t b);

struct WcagMarks {
    bool aaNormal = false, aaaNormal = false, aaLarge = false, aaaLarge = false;
};
WcagMarks WcagMarksOf(double ratio);

// "4.48:1" (two decimals, rounded half up).
std::string WcagRatioText(double ratio);
// APCA lightness contrast of text on a background, signed: "Lc 63.06",
// "Lc -107.88" (two decimals, rounded half away from zero).
double ApcaLc(uint32_t text, uint32_t background);
std::string ApcaText(double lc);
// The highest levels passed, shortly: "AAA", "AA, large AAA", "large AA"
// (for example 4.48:1, which fails AA for normal text) or "fail".
std::string WcagMarksText(const WcagMarks& marks);
