#pragma once
// Pairs a colour-vision deficiency makes hard to tell apart, and the nearest
// variants of a scheme that have none. Colours are 0x00BBGGRR.
//
// A pair is confused when its simulated colours are closer than
// kConfusableDeltaE (CIEDE2000) while the colours themselves are not: pairs
// close already in normal vision are the scheme's own choice.
//
// The variants, nearest first within each kind: the whole scheme turned
// round the hue circle in 5° steps (the chord's root turns, every colour keeps
// its relation to the others), at most one each way; then the confused pairs
// spread apart in lightness in 5 % steps (HLS), the lighter colour of each
// pair lighter and the darker darker.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "VisionSimulation.h"

std::vector<std::pair<int, int>> ConfusedPairs(const uint32_t* colors, int count, const VisionSimulator& sim);

struct SchemeVariant {
    std::string what;  // "turn +15°", "lightness ±10 %"
    std::vector<uint32_t> colors;
    int turn = 0;              // degrees round the hue circle; 0 for a lightness step
    int lightnessPercent = 0;  // the step of a lightness variant
    std::vector<int> lighter;  // the colours a lightness step made lighter, ascending
    std::vector<int> darker;   // and darker
};

// Empty when the scheme has no confused pair or nothing up to a half turn
// and 40 % lightness helps.
std::vector<SchemeVariant> DistinguishableVariants(const uint32_t* colors, int count, const VisionSimulator& sim);
