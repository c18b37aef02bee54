/*
 * Spreads the colours of a scheme apart in luminance or in relative saturation, measured against
 * the scheme's first colour. Analyse builds one record per colour, sorted by distance from colour
 * 0. AssignLevels moves every other record onto a distinct level of a grid on its own side of the
 * reference. RoomOf counts how many further grid steps fit before the floor or ceiling, and the
 * Apply steps rewrite scheme_ in place, k steps out. Those calls must follow a range call, which
 * fills the records. The engine also caches reference-system blocks and palettes read from tables_
 * for Quantize, SnapToSystem and NearestNamed.
 */
#include "ContrastEngine.h"

#include <algorithm>
#include <cmath>

#include "ColorSystem.h"
#include "MonitorState.h"

namespace {

// Luminance levels run from 3 to 93 and relative saturation from 5 to 100;
// the grid itself starts at 3 and reaches 103.
constexpr float kGridStart = 3.0f;
constexpr float kLuminanceFloor = 3.0f, kLuminanceCeiling = 93.0f;
constexpr float kSaturationFloor = 5.0f, kSaturationCeiling = 100.0f;
// Lightening stops above this luminance, darkening below kDarkest.
constexpr double kLightest = 95.0, kDarkest = 1.0;
// Scale 2 gives a step of 5 and 21 levels from 3 to 103; scale 10 gives a step of 1 and 101
// levels.
constexpr int kAutoScale = 2, kSliderScale = 10;

constexpr uint32_t Rgb(uint32_t c) { return c & 0xFFFFFFu; }

// One side's room in steps, tagged with the side it came from.
struct RoomEntry {
    float value;
    bool lowerKind;
};

}  // namespace

CContrastEngine::CContrastEngine(
    ColorSystem& colors, const MonitorState& monitor, ColorTables* tables, uint32_t* scheme, const uint32_t* references)
    : colors_(colors),
      monitor_(monitor),
      tables_(tables),
      scheme_(scheme),
      references_(references)
{
    // Every colour starts at a saturation factor of 100 percent.
    factors_.fill(100.0);
    SetStepScale(kSliderScale);
}

void CContrastEngine::SetCount(int count) { count_ = std::clamp(count, 0, kMaxColors); }

// Out-of-range indices and non-finite or non-positive percentages are ignored.
void CContrastEngine::SetSaturationFactor(int i, double percent)
{
    if (i < 0 || i >= kMaxColors || !std::isfinite(percent) || percent <= 0)
        return;
    factors_[i] = percent;
}

void CContrastEngine::SetStepScale(int k)
{
    k = std::clamp(k, 1, kMaxScale);
    step_ = 10.0f / static_cast<float>(k);
    grid_[0] = kGridStart;
    // Added up one step at a time in single precision, as the levels are compared as floats.
    for (int j = 1; j <= 10 * k; ++j) grid_[j] = grid_[j - 1] + step_;
    gridSize_ = 10 * k + 1;
}

double CContrastEngine::Luminance(uint32_t color) const { return monitor_.Luminance(Rgb(color)); }

// A linear scan; returns -1 when x lies above the last level.
int CContrastEngine::FirstAtOrAbove(float x) const
{
    for (int i = 0; i < gridSize_; ++i)
        if (x <= grid_[i])
            return i;
    return -1;
}

// Returns -1 when x lies below the first level, 3.
int CContrastEngine::LastAtOrBelow(float x) const
{
    for (int i = gridSize_ - 1; i >= 0; --i)
        if (x >= grid_[i])
            return i;
    return -1;
}

bool CContrastEngine::Analyse(bool forLuminance)
{
    // The records are cleared first, so a refusal leaves none.
    if (forLuminance)
        luminance_.clear();
    else
        saturation_.clear();
    const uint32_t first = Rgb(scheme_[0]);
    // Refuses fewer than two colours, and a first colour that is pure black or pure white.
    if (count_ < 2 || first == 0 || first == 0xFFFFFF)
        return false;
    if (forLuminance) {
        const float y0 = static_cast<float>(Luminance(first));
        for (int i = 0; i < count_; ++i) {
            LuminanceRecord r;
            r.index = i;
            r.color = Rgb(scheme_[i]);
            r.target = r.assigned = static_cast<float>(Luminance(r.color));
            r.distance = std::fabs(y0 - r.target);
            r.hls = colors_.RgbToHHls(r.color, 255);
            luminance_.push_back(r);
        }
        // Record 0 has distance 0, so the stable sort keeps it first, and it serves as the
        // reference in AssignLevels and RoomOf.
        std::stable_sort(luminance_.begin(), luminance_.end(),
            [](const LuminanceRecord& a, const LuminanceRecord& b) { return a.distance < b.distance; });
    } else {
        auto relative = [&](int i) {
            const uint32_t c = Rgb(scheme_[i]);
            // HLS saturation 0..255 scaled by the factor: full saturation at 100 percent gives
            // 100.
            return static_cast<float>(colors_.RgbToHHls(c, 255).saturation * factors_[i] / 255.0);
        };
        const float v0 = relative(0);
        for (int i = 0; i < count_; ++i) {
            SaturationRecord r;
            r.index = i;
            r.color = Rgb(scheme_[i]);
            const HLSINFO hls = colors_.RgbToHHls(r.color, 255);
            r.target = r.assigned = static_cast<float>(hls.saturation * factors_[i] / 255.0);
            r.lightness = hls.lightness;
            // The highest relative saturation this colour can reach, equal to its factor.
            r.top = static_cast<float>(factors_[i]);
            r.distance = std::fabs(v0 - r.target);
            uint32_t reference = Rgb(references_[i]);
            // The reference colour's hue, used when ApplySaturationStep rebuilds the colour.
            r.referenceHue = colors_.OutColorData(&reference, ColorSystem::cmNoteHue);
            saturation_.push_back(r);
        }
        std::stable_sort(saturation_.begin(), saturation_.end(),
            [](const SaturationRecord& a, const SaturationRecord& b) { return a.distance < b.distance; });
    }
    return true;
}

void CContrastEngine::AssignLevels(bool forLuminance)
{
    // Switches the grid to step 5; LuminanceRange and SaturationRange decide whether to restore
    // scale 10 afterwards.
    SetStepScale(kAutoScale);
    const float floor = forLuminance ? kLuminanceFloor : kSaturationFloor;
    const float ceiling = forLuminance ? kLuminanceCeiling : kSaturationCeiling;
    const int n = forLuminance ? static_cast<int>(luminance_.size()) : static_cast<int>(saturation_.size());
    if (n < 2)
        return;
    const float reference = forLuminance ? luminance_[0].target : saturation_[0].target;
    const int m = gridSize_;
    // Chosen grid indices of the records; those not yet processed hold 0.
    int chosen[kMaxColors] = {};
    // Whether another record already holds grid index idx. Records not yet processed hold 0, so
    // index 0 counts as taken while any remain.
    auto taken = [&](int idx, int r) {
        for (int j = 1; j < n; ++j)
            if (j != r && chosen[j] == idx)
                return true;
        return false;
    };
    for (int r = 1; r < n; ++r) {
        float& target = forLuminance ? luminance_[r].target : saturation_[r].target;
        float& assigned = forLuminance ? luminance_[r].assigned : saturation_[r].assigned;
        bool& lower = forLuminance ? luminance_[r].darker : saturation_[r].less;
        const float x = target;
        lower = x < reference;
        if (lower) {
            int i = FirstAtOrAbove(x);
            if (i < 0)
                i = m - 1;
            // With step 5 (levels 3, 8, 13, 18, 23): x 20 gives i 4; 20 is at or below the
            // midpoint 20.5, so idx 2, level 13. x 22 gives idx 3, level 18.
            int idx = x <= (grid_[std::max(i - 1, 0)] + grid_[i]) / 2 ? i - 2 : i - 1;
            while (taken(idx, r)) --idx;
            chosen[r] = idx;
            target = assigned = idx > 0 ? grid_[idx] : floor;
        } else {
            const int i = LastAtOrBelow(x);
            if (i < 0)
                continue;  // below the grid: the colour keeps its level
            // With step 5: x 20 gives i 3 (level 18); 20 is at or below 20.5, so idx 4, level 23.
            // x 22 gives idx 5, level 28.
            int idx = x <= (grid_[i] + grid_[std::min(i + 1, m - 1)]) / 2 ? i + 1 : i + 2;
            while (taken(idx, r)) ++idx;
            chosen[r] = idx;
            // The last index or beyond takes the ceiling.
            target = assigned = idx < m - 1 ? grid_[idx] : ceiling;
        }
    }
}

// Measures room per side as a running minimum in record order, nearest first, so each entry is the
// least room on its side so far. With only two colours, any colour already out of range gives 0.
int CContrastEngine::RoomOf(bool forLuminance, bool forAuto)
{
    const int n = forLuminance ? static_cast<int>(luminance_.size()) : static_cast<int>(saturation_.size());
    float runningLower = 100, runningHigher = 100;
    std::vector<RoomEntry> higher, lower;
    for (int r = 1; r < n; ++r) {
        if (forLuminance) {
            const LuminanceRecord& rec = luminance_[r];
            const float y = rec.assigned;
            if (rec.darker) {
                if (y < kLuminanceFloor) {
                    if (count_ == 2)
                        return 0;
                    lower.push_back({0, true});
                    continue;
                }
                // Example, darker at y 23: with the auto step 5 the room is (23 + 5) / 5 = 5.6;
                // with step 1 it is 23.
                const float q = forAuto ? (y + step_) / step_ : y / step_;
                runningLower = std::min(runningLower, q);
                lower.push_back({runningLower, true});
            } else {
                if (y > kLuminanceCeiling) {
                    if (count_ == 2)
                        return 0;
                    higher.push_back({0, false});
                    continue;
                }
                // Example: step 1 and y 50 give (1 + 93 - 50) / 1 = 44.
                const float q = (step_ + kLuminanceCeiling - y) / step_;
                runningHigher = std::min(runningHigher, q);
                higher.push_back({runningHigher, false});
            }
        } else {
            const SaturationRecord& rec = saturation_[r];
            const float v = rec.assigned;
            if (rec.less) {
                if (v <= kSaturationFloor || v > rec.top) {
                    if (count_ == 2)
                        return 0;
                    lower.push_back({0, true});
                    continue;
                }
                // Example: step 1 and v 40 give 35 steps down to 5.
                runningLower = std::min(runningLower, (v - kSaturationFloor) / step_);
                lower.push_back({runningLower, true});
            } else {
                if (v >= kSaturationCeiling || v > rec.top) {
                    if (count_ == 2)
                        return 0;
                    higher.push_back({0, false});
                    continue;
                }
                runningHigher = std::min(runningHigher, (rec.top - v) / step_);
                higher.push_back({runningHigher, false});
            }
        }
    }
    std::vector<RoomEntry> entries;
    entries.reserve(higher.size() + lower.size());
    for (const RoomEntry& e : higher) entries.push_back(e);
    for (const RoomEntry& e : lower) entries.push_back(e);
    if (entries.empty())
        return 0;
    std::stable_sort(
        entries.begin(), entries.end(), [](const RoomEntry& a, const RoomEntry& b) { return a.value < b.value; });
    float result = entries[0].value;
    // When the two smallest entries come from opposite sides, the second smallest is returned.
    if (count_ > 2 && !higher.empty() && !lower.empty() && entries.size() > 1 &&
        entries[0].lowerKind != entries[1].lowerKind)
        result = entries[1].value;
    // Truncates, so 5.6 gives 5.
    return static_cast<int>(result);
}

int CContrastEngine::LuminanceRange(bool forAuto)
{
    if (!Analyse(true))
        return 0;
    AssignLevels(true);
    // For auto the grid stays at step 5; otherwise step 1 is restored before the room is measured.
    if (!forAuto)
        SetStepScale(kSliderScale);
    return RoomOf(true, forAuto);
}

int CContrastEngine::SaturationRange()
{
    if (!Analyse(false)) {
        // Scale 10 is restored even when Analyse refuses.
        SetStepScale(kSliderScale);
        return 0;
    }
    AssignLevels(false);
    SetStepScale(kSliderScale);
    return RoomOf(false, false);
}

// Example, step-1 grid (level = 3 + index), level 20 with k 3: the lower side gives i 17, n 15,
// level 18; the higher side gives n 19, level 22. A k of 1 keeps the level, and indices past
// either end take the floor or the ceiling.
float CContrastEngine::StepTarget(bool lowerKind, float level, int k, float floor, float ceiling) const
{
    const int m = gridSize_;
    if (lowerKind) {
        int i = FirstAtOrAbove(level);
        if (i < 0)
            i = m - 1;
        const int n = i - k + 1;
        return n > 0 ? grid_[n] : floor;
    }
    // A level below the grid counts as its first entry.
    const int i = std::max(LastAtOrBelow(level), 0);
    const int n = i + k - 1;
    return n < m - 1 ? grid_[n] : ceiling;
}

void CContrastEngine::ApplyLuminanceStep(int k)
{
    // A k of 0 or below restores every record's original colour.
    if (k <= 0) {
        for (const LuminanceRecord& r : luminance_) scheme_[r.index] = r.color;
        return;
    }
    for (size_t r = 1; r < luminance_.size(); ++r) {
        LuminanceRecord& rec = luminance_[r];
        rec.target = StepTarget(rec.darker, rec.assigned, k, kLuminanceFloor, kLuminanceCeiling);
        uint32_t c = rec.color;
        if (rec.darker) {
            // Lowers HLS lightness one unit at a time, keeping hue and saturation, until luminance
            // reaches the target or drops below kDarkest.
            for (float l = rec.hls.lightness; l >= 0; l -= 1) {
                c = colors_.HHlsToRgb(rec.hls.hue, l, rec.hls.saturation, 255);
                const double y = Luminance(c);
                if (y <= rec.target || y < kDarkest)
                    break;
            }
        } else {
            for (float l = rec.hls.lightness; l <= 255; l += 1) {
                c = colors_.HHlsToRgb(rec.hls.hue, l, rec.hls.saturation, 255);
                const double y = Luminance(c);
                if (y >= rec.target || y > kLightest)
                    break;
            }
        }
        scheme_[rec.index] = c;
        // Keeps the assigned level as the target, so each call steps from the same start.
        rec.target = rec.assigned;
    }
}

void CContrastEngine::ApplySaturationStep(int k)
{
    if (k <= 0) {
        for (const SaturationRecord& r : saturation_) scheme_[r.index] = r.color;
        return;
    }
    for (size_t r = 1; r < saturation_.size(); ++r) {
        SaturationRecord& rec = saturation_[r];
        const float target =
            std::min(StepTarget(rec.less, rec.assigned, k, kSaturationFloor, kSaturationCeiling), rec.top);
        // Turns relative saturation back into HLS saturation: target 40 with factor 100 gives 102.
        const double s = std::clamp(target * 255.0 / factors_[rec.index], 0.0, 255.0);
        // Rebuilds from the reference hue and the original lightness.
        scheme_[rec.index] = colors_.HHlsToRgb(rec.referenceHue, rec.lightness, static_cast<float>(s), 255);
        rec.target = rec.assigned;
    }
}

const std::vector<uint32_t>& CContrastEngine::SystemBlock(int system)
{
    // Read once per system until ReloadTables; an empty result is cached as well.
    if (!blockRead_[system]) {
        blockRead_[system] = true;
        blocks_[system].clear();
        if (tables_ && tables_->ReadSystemBlock(system) > 0)
            blocks_[system] = tables_->Block();
    }
    return blocks_[system];
}

const std::vector<uint32_t>& CContrastEngine::Palette(int kind)
{
    const int slot = kind - 1;
    if (!paletteRead_[slot]) {
        paletteRead_[slot] = true;
        palettes_[slot] = tables_ ? tables_->ReadPaletteBlock(kind) : std::vector<uint32_t>();
    }
    return palettes_[slot];
}

void CContrastEngine::ReloadTables()
{
    // Only marks the caches; each block is read again on its next use.
    blockRead_.fill(false);
    paletteRead_.fill(false);
}

bool CContrastEngine::HasSystemData(int system)
{
    return system >= 0 && system < kReferenceSystemCount && !SystemBlock(system).empty();
}

void CContrastEngine::Quantize(int kind, int count, uint32_t* out)
{
    count = std::clamp(count, 0, kMaxColors);
    for (int i = 0; i < count; ++i) {
        const uint32_t c = Rgb(scheme_[i]);
        // An unknown kind stops at the first colour, leaving out untouched from there.
        switch (kind) {
        case kSimulateWebSafe: out[i] = colors_.To216WebColor(c); break;
        case kSimulateHighColor: out[i] = colors_.ToH16BitWebColor(c); break;
        case kSimulatePaletteA:
        case kSimulatePaletteB: {
            const std::vector<uint32_t>& palette = Palette(kind);
            // Without a palette the colour passes through unchanged.
            out[i] = palette.empty()
                ? c
                : palette[colors_.ColorResemble(c, palette.data(), static_cast<int>(palette.size()))];
            break;
        }
        default: return;
        }
    }
}

void CContrastEngine::SnapToSystem(int system, int count, uint32_t* out)
{
    if (system < 0 || system >= kReferenceSystemCount)
        return;
    count = std::clamp(count, 0, kMaxColors);
    for (int i = 0; i < count; ++i) out[i] = NearestNamed(system, scheme_[i]).color;
}

ReferenceMatch CContrastEngine::NearestNamed(int system, uint32_t color)
{
    ReferenceMatch match;
    match.color = Rgb(color);
    // Cleared on every call, so a failed lookup leaves no old name.
    name_.clear();
    if (system < 0 || system >= kReferenceSystemCount)
        return match;
    const std::vector<uint32_t>& block = SystemBlock(system);
    // With no block the match keeps the input colour and its default index.
    if (block.empty())
        return match;
    const int idx = colors_.ColorResemble(match.color, block.data(), static_cast<int>(block.size()));
    match.index = idx;
    match.color = block[idx];
    match.name = name_ = ReferenceColorName(system, idx);
    return match;
}

std::vector<int> CContrastEngine::LuminanceOrder(int count, const uint32_t* colours) const
{
    count = std::clamp(count, 0, kMaxColors);
    std::vector<int> order(count);
    double y[kMaxColors];
    for (int i = 0; i < count; ++i) {
        order[i] = i;
        y[i] = Luminance(colours[i]);
    }
    // Darkest first; colours of equal luminance keep their input order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return y[a] < y[b]; });
    return order;
}

uint32_t CContrastEngine::Mix(int count, const uint32_t* colours) const
{
    return count > 0 ? colors_.CalculMix(colours, std::min(count, kMaxColors)) : 0;
}

uint32_t CContrastEngine::ReferenceHueMix(int count, const uint32_t* colours)
{
    count = std::min(count, kMaxColors);
    // Returns 0 for no colours or when the first colour is black.
    if (count < 1 || Rgb(colours[0]) == 0)
        return 0;
    uint32_t hues[kMaxColors];
    for (int i = 0; i < count; ++i) {
        uint32_t c = Rgb(colours[i]);
        const float hue = colors_.OutColorData(&c, ColorSystem::cmNoteHue);
        // Each colour becomes its hue at full saturation and middle lightness (127.5 of 255)
        // before mixing.
        hues[i] = colors_.HHlsToRgb(hue, 127.5f, 255, 255);
    }
    return colors_.CalculMix(hues, count);
}
