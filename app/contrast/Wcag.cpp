/*
 * Forwards WCAG luminance, contrast ratio and APCA to colormath, and turns ratios and Lc values
 * into pass marks and display text.
 */
#include "Wcag.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ColorScience.h"

double WcagRelativeLuminance(uint32_t color) { return colormath::WcagLuminance(color); }

double WcagContrastRatio(uint32_t a, uint32_t b) { return colormath::WcagRatio(a, b); }

double ApcaLc(uint32_t text, uint32_t background) { return colormath::ApcaContrast(text, background); }

std::string ApcaText(double lc)
{
    // std::round rounds halves away from zero; the zero test below turns -0.0 into 0.0, so "Lc
    // -0.00" never appears.
    const double rounded = std::round(lc * 100.0) / 100.0;
    char text[32];
    std::snprintf(text, sizeof text, "Lc %.2f", rounded == 0 ? 0.0 : rounded);
    return text;
}

WcagMarks WcagMarksOf(double ratio)
{
    WcagMarks m;
    // These use the unrounded ratio: 4.499 displays as "4.50:1" yet fails AA for normal text.
    m.aaNormal = ratio >= 4.5;
    m.aaaNormal = ratio >= 7.0;
    m.aaLarge = ratio >= 3.0;
    m.aaaLarge = ratio >= 4.5;
    return m;
}

std::string WcagRatioText(double ratio)
{
    char text[32];
    // floor(x * 100 + 0.5) rounds halves up, for example 4.4849 to 448.99, then 448, shown as
    // "4.48:1".
    std::snprintf(text, sizeof text, "%.2f:1", std::floor(ratio * 100.0 + 0.5) / 100.0);
    return text;
}

std::string WcagMarksText(const WcagMarks& m)
{
    // Checked from the highest level down; a ratio of 7 or more passes every mark, and 4.5 to 7
    // also passes large AAA.
    if (m.aaaNormal)
        return "AAA";
    if (m.aaNormal)
        return "AA, large AAA";
    return m.aaLarge ? "large AA" : "fail";
}
