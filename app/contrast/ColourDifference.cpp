/*
 * Converts 0x00BBGGRR sRGB colours to CIELAB through D65 XYZ and measures CIEDE2000 differences
 * through colormath. ConfusablePairs compares every pair once.
 */
#include "ColourDifference.h"

#include "ColorScience.h"

namespace {

colormath::Vec3 ToVec(const Lab& lab) { return {lab.L, lab.a, lab.b}; }

}  // namespace

Lab SrgbToLab(uint32_t color)
{
    const colormath::Vec3 lab = colormath::XyzToLab(colormath::XyzD65Of(color), colormath::kD65);
    return {lab[0], lab[1], lab[2]};
}

double Ciede2000(const Lab& x, const Lab& y) { return colormath::Ciede2000(ToVec(x), ToVec(y)); }

// Makes count x (count - 1) / 2 comparisons, with pairs ordered by i and then by j.
std::vector<std::pair<int, int>> ConfusablePairs(const uint32_t* colors, int count)
{
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (Ciede2000(SrgbToLab(colors[i]), SrgbToLab(colors[j])) < kConfusableDeltaE)
                pairs.emplace_back(i, j);
    return pairs;
}
