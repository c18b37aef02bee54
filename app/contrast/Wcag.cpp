#include "Wcag.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// sRGB channel to linear light, with the WCAG 2.x threshold 0.03928 (the same
// split as sRGB's 0.04045 for every 8-bit value).
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double WcagRelativeLuminance(uint32_t color)
{
    return 0.2126 * Linear(color & 0xFF) + 0.7152 * Linear((color >> 8) & 0xFF) + 0.0722 * Linear((color >> 16) & 0xFF);
}

double WcagContrastRatio(uint32_t a, uint32_t b)
{
    const double la = WcagRelativeLuminance(a), lb = WcagRelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

WcagMarks WcagMarksOf(double ratio)
{
    WcagMarks m;
    m.aaNormal = ratio >= 4.5;
    m.aaaNormal = ratio >= 7.0;
    m.aaLarge = ratio >= 3.0;
    m.aaaLarge = ratio >= 4.5;
    return m;
}

std::string WcagRatioText(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f:1", std::floor(ratio * 100.0 + 0.5) / 100.0);
    return text;
}

std::string WcagMarksText(const WcagMarks& m)
{
    if (m.aaaNormal)
        return "AAA";
    if (m.aaNormal)
        return "AA, large AAA";
    return m.aaLarge ? "large AA" : "fail";
}
