#pragma once
// CContrastEngine: the contrast variations of a scheme and the scheme
// operations the scheme panel calls through it.
//
// It works in place on a seven-colour scheme array it is given (the program's
// schemeColors) and reads the reference colours beside it. In every variation
// the first colour stays as it is and each other colour moves away from it on
// a grid of levels (luminance 0..100 on the monitor model, or relative
// saturation in percent of the colour's note saturation), so that no two
// colours share a level. A range operation analyses the scheme afresh and the
// step operations use that analysis; a scheme whose first colour is black or
// white, or with fewer than two colours, has no range (0) and clears the
// records, so a later step changes nothing.
//
// The display simulation and named systems read their tables once from the
// colour tables given (ReloadTables reads them again); with no data a colour
// stays as it is and its name is empty.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ColorRecords.h"
#include "ColorTables.h"
#include "SchemeSize.h"

class ColorSystem;
class MonitorState;

class CContrastEngine {
public:
    static constexpr int kMaxColors = kMaxSchemeColors;
    static constexpr int kMaxGrid = 101;
    static constexpr int kMaxScale = 10;

    struct LuminanceRecord {
        int index = 0;
        float target = 0, assigned = 0, distance = 0;
        HLSINFO hls;
        uint32_t color = 0;
        bool darker = false;  // fixed when the level is assigned
    };
    struct SaturationRecord {
        int index = 0;
        float target = 0, assigned = 0, top = 0, distance = 0, referenceHue = 0;
        float lightness = 0;
        uint32_t color = 0;
        bool less = false;  // fixed when the level is assigned
    };

    // scheme and references point to seven colours each and outlive the
    // engine; tables may be null (no simulation tables, no names).
    CContrastEngine(ColorSystem& colors, const MonitorState& monitor, ColorTables* tables, uint32_t* scheme,
        const uint32_t* references);

    void SetCount(int count);
    int Count() const { return count_; }
    // Reference saturation (percent) of colour i's note; non-finite or
    // non-positive values are ignored. Every factor starts at 100.
    void SetSaturationFactor(int i, double percent);
    double SaturationFactor(int i) const { return factors_[i]; }

    // k levels per 10 units (1..10; values outside are clamped).
    void SetStepScale(int k);
    int GridSize() const { return gridSize_; }
    float Step() const { return step_; }
    float Grid(int i) const { return grid_[i]; }

    int LuminanceRange(bool forAuto);
    int SaturationRange();
    void ApplyLuminanceStep(int k);
    void ApplySaturationStep(int k);
    const std::vector<LuminanceRecord>& LuminanceRecords() const { return luminance_; }
    const std::vector<SaturationRecord>& SaturationRecords() const { return saturation_; }

    // Luminance 0..100 of a colour on the monitor model.
    double Luminance(uint32_t color) const;

    // Display simulation of the first count scheme colours into out: kind 0
    // web-safe, 1 and 2 the two fixed palettes, 3 16-bit colour; 4 leaves out
    // alone.
    void Quantize(int kind, int count, uint32_t* out);
    // The nearest colour of named system 0..4 for each of the first count
    // scheme colours into out; kNoReferenceSystem leaves out alone.
    void SnapToSystem(int system, int count, uint32_t* out);
    // The nearest named colour of system 0..4; its name is kept (Name()).
    ReferenceMatch NearestNamed(int system, uint32_t color);
    const std::string& Name() const { return name_; }
    // True when system 0..4 has colour values to name with.
    bool HasSystemData(int system);

    // Indices of the first count colours ordered by luminance, darkest first
    // (equal luminance keeps the given order).
    std::vector<int> LuminanceOrder(int count, const uint32_t* colours) const;
    uint32_t Mix(int count, const uint32_t* colours) const;
    // 0 when the first colour is 0; otherwise the mix of the colours of each
    // colour's note hue at full saturation and middle lightness.
    uint32_t ReferenceHueMix(int count, const uint32_t* colours);

    // Drops the cached tables, so the next use reads them again.
    void ReloadTables();

private:
    bool Analyse(bool forLuminance);
    void AssignLevels(bool forLuminance);
    int RoomOf(bool forLuminance, bool forAuto);
    float StepTarget(bool lowerKind, float level, int k, float floor, float ceiling) const;
    int FirstAtOrAbove(float x) const;
    int LastAtOrBelow(float x) const;
    const std::vector<uint32_t>& SystemBlock(int system);
    const std::vector<uint32_t>& Palette(int kind);

    ColorSystem& colors_;
    const MonitorState& monitor_;
    ColorTables* tables_;
    uint32_t* scheme_;
    const uint32_t* references_;
    int count_ = 2;
    std::array<double, kMaxColors> factors_;
    std::array<float, kMaxGrid> grid_{};
    int gridSize_ = 0;
    float step_ = 1;
    std::vector<LuminanceRecord> luminance_;
    std::vector<SaturationRecord> saturation_;
    std::string name_;
    std::array<std::vector<uint32_t>, kReferenceSystemCount> blocks_;
    std::array<bool, kReferenceSystemCount> blockRead_{};
    std::array<std::vector<uint32_t>, 2> palettes_;
    std::array<bool, 2> paletteRead_{};
};
