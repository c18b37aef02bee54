/*
 * Shared state for the contrast tests: a colour system, the default monitor, colour tables loaded
 * from the build's generated ColorSystem.csd, and a scheme state. SetScheme copies the given
 * colours into the scheme, chord and reference arrays. Engine builds a CContrastEngine over the
 * scheme and reference arrays, so any step it applies shows up in state.schemeColors.
 */
#pragma once
#include <memory>
#include <string>

#include "ColorSystem.h"
#include "ColorTables.h"
#include "MonitorState.h"
#include "SchemePanelLogic.h"

// Packs red into the low byte, in the same layout Pack uses in TestColors.h.
constexpr uint32_t Rgb(int r, int g, int b)
{
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
constexpr uint32_t kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0), kBlue = Rgb(0, 0, 255);

// A scheme state with the default monitor and the generated colour tables.
struct ContrastFixture {
    ColorSystem colors;
    MonitorState monitor;
    ColorTables tables{colors, std::string(TINTONIA_BIN_DIR) + "/SetUp/ColorSystem.csd"};
    SchemeState state;

    void SetScheme(std::initializer_list<uint32_t> scheme)
    {
        state.colorCount = static_cast<int>(scheme.size());
        int i = 0;
        for (uint32_t c : scheme) {
            state.schemeColors[i] = state.chordColors[i] = state.referenceColors[i] = c;
            ++i;
        }
    }
    std::unique_ptr<CContrastEngine> Engine()
    {
        auto e = std::make_unique<CContrastEngine>(
            colors, monitor, &tables, state.schemeColors.data(), state.referenceColors.data());
        e->SetCount(state.colorCount);
        return e;
    }
};
