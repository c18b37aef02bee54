/*
 * Finds colour pairs that a vision simulator makes confusable although they differ in normal
 * vision, and proposes whole-scheme hue turns and per-pair lightness spreads that leave none. Each
 * candidate is built in HLS with the local conversions and then checked again with ConfusedPairs,
 * so a variant is offered only when the simulator shows no confused pair at all. The two turn
 * directions are searched independently, and the lightness search stops at its first success.
 */
#include "DistinguishableFix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ColourDifference.h"

namespace {

// Turns are tried in 5-degree steps up to 180, so each direction has at most 36 candidates.
constexpr int kHueStep = 5, kMaxTurn = 180;
constexpr double kLightnessStep = 0.05;
constexpr int kMaxLightnessSteps = 8;

struct Hls {
    double h = 0, l = 0, s = 0;  // h in degrees, l and s 0..1
};

// RGB to HLS on the low three bytes. For example, pure red 0x0000FF gives mx 1, mn 0, l 0.5, s
// 1/(1+0) = 1 and h 0. Greys return hue and saturation 0.
Hls ToHls(uint32_t c)
{
    const double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = ((c >> 16) & 0xFF) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hls out;
    out.l = (mx + mn) / 2;
    const double d = mx - mn;
    if (d == 0)
        return out;
    out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    if (mx == r)
        out.h = 60 * std::fmod((g - b) / d + 6, 6.0);
    else if (mx == g)
        out.h = 60 * ((b - r) / d + 2);
    else
        out.h = 60 * ((r - g) / d + 4);
    return out;
}

uint32_t FromHls(const Hls& x)
{
    const double c = (1 - std::abs(2 * x.l - 1)) * x.s;
    // Wraps any hue into 0..360 before splitting it into six sectors, so -30 becomes 330, which is
    // sector 5. Example: h 120, l 0.5, s 1 gives c 1, sector 2 and xx 0, so only green is 255:
    // 0x00FF00.
    const double h = std::fmod(std::fmod(x.h, 360.0) + 360.0, 360.0) / 60.0;
    const double xx = c * (1 - std::abs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0: r = c, g = xx; break;
    case 1: r = xx, g = c; break;
    case 2: g = c, b = xx; break;
    case 3: g = xx, b = c; break;
    case 4: r = xx, b = c; break;
    default: r = c, b = xx; break;
    }
    const double m = x.l - c / 2;
    auto channel = [&](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v + m, 0.0, 1.0) * 255)); };
    return channel(r) | channel(g) << 8 | channel(b) << 16;
}

std::vector<uint32_t> Turned(const uint32_t* colors, int count, int degrees)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) {
        Hls x = ToHls(colors[i]);
        // Greys have no hue to turn.
        if (x.s > 0)
            x.h += degrees;
        out.push_back(x.s > 0 ? FromHls(x) : colors[i] & 0xFFFFFF);
    }
    return out;
}

std::string TurnText(int degrees)
{
    char text[32];
    std::snprintf(text, sizeof text, "turn %+d\xC2\xB0", degrees);
    return text;
}

}  // namespace

std::vector<std::pair<int, int>> ConfusedPairs(const uint32_t* colors, int count, const VisionSimulator& sim)
{
    // An identity simulator changes nothing, so no pair can be newly confused.
    if (sim.IsIdentity())
        return {};
    std::vector<uint32_t> seen(colors, colors + count);
    for (uint32_t& c : seen) c = sim.Apply(c);
    std::vector<std::pair<int, int>> pairs;
    for (const auto& pair : ConfusablePairs(seen.data(), count)) {
        // Keeps only pairs whose original colours are at least kConfusableDeltaE apart, so pairs
        // that are already close without simulation are not reported.
        const double normal = Ciede2000(SrgbToLab(colors[pair.first]), SrgbToLab(colors[pair.second]));
        if (normal >= kConfusableDeltaE)
            pairs.push_back(pair);
    }
    return pairs;
}

std::vector<SchemeVariant> DistinguishableVariants(const uint32_t* colors, int count, const VisionSimulator& sim)
{
    std::vector<SchemeVariant> out;
    const auto pairs = ConfusedPairs(colors, count, sim);
    if (pairs.empty())
        return out;
    // The nearest turn each way, the smaller one first.
    std::vector<std::pair<int, SchemeVariant>> turns;
    for (int sign : {+1, -1}) {
        for (int turn = kHueStep; turn <= kMaxTurn; turn += kHueStep) {
            std::vector<uint32_t> v = Turned(colors, count, sign * turn);
            // The first turn that leaves no confused pair ends this direction. If nothing up to
            // 180 works, that direction contributes no variant.
            if (ConfusedPairs(v.data(), count, sim).empty()) {
                SchemeVariant variant;
                variant.what = TurnText(sign * turn);
                variant.colors = std::move(v);
                variant.turn = sign * turn;
                turns.push_back({turn, std::move(variant)});
                break;
            }
        }
    }
    // Orders by turn size only; the stable sort keeps the + turn ahead of the - turn when both
    // need the same size.
    std::stable_sort(turns.begin(), turns.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& t : turns) out.push_back(std::move(t.second));
    for (int step = 1; step <= kMaxLightnessSteps; ++step) {
        std::vector<Hls> hls;
        // Every step starts again from the original colours, so the steps do not accumulate.
        for (int i = 0; i < count; ++i) hls.push_back(ToHls(colors[i]));
        std::vector<int> moved(count, 0);  // +1 lighter, -1 darker: the last pair a colour is in decides
        for (const auto& [a, b] : pairs) {
            // On equal lightness, a counts as the lighter. A colour in several pairs ends where
            // the last pair it appears in puts it, overwriting earlier moves in this step.
            // Lightness is clamped to 0..1.
            const int lighter = hls[a].l >= hls[b].l ? a : b, darker = lighter == a ? b : a;
            hls[lighter].l = std::min(1.0, ToHls(colors[lighter]).l + step * kLightnessStep);
            hls[darker].l = std::max(0.0, ToHls(colors[darker]).l - step * kLightnessStep);
            moved[lighter] = +1;
            moved[darker] = -1;
        }
        std::vector<uint32_t> v;
        for (int i = 0; i < count; ++i) v.push_back(FromHls(hls[i]));
        if (ConfusedPairs(v.data(), count, sim).empty()) {
            char text[32];
            // Step 3 moves each colour by 0.15 in lightness and is labelled ±15 %; the eighth step
            // reaches ±40 %.
            std::snprintf(text, sizeof text, "lightness \xC2\xB1%d %%", step * 5);
            SchemeVariant variant;
            variant.what = text;
            variant.colors = std::move(v);
            variant.lightnessPercent = step * 5;
            for (int i = 0; i < count; ++i) {
                if (moved[i] > 0)
                    variant.lighter.push_back(i);
                else if (moved[i] < 0)
                    variant.darker.push_back(i);
            }
            out.push_back(std::move(variant));
            break;
        }
    }
    return out;
}
