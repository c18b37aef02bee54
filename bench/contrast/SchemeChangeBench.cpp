// One scheme change of seven colours through the scheme panel's rules and the
// contrast engine: display simulation, naming in a colour system and the
// contrast refresh (sliders, then automatic steps). The goal is well under
// 1 ms a change.
#include <benchmark/benchmark.h>

#include "ColorSystem.h"
#include "ColorTables.h"
#include "MonitorState.h"
#include "SchemePanelLogic.h"

namespace {

constexpr uint32_t kScheme[7] = {0x3060C0, 0x20A040, 0xA05050, 0x303070, 0xD0D080, 0x6090F0, 0x402010};

void SchemeChange(benchmark::State& state, int quantize, int namedItem, bool automatic)
{
    ColorSystem colors;
    MonitorState monitor;
    ColorTables tables(colors, std::string(TINTONIA_SETUP_DIR) + "/ColorSystem.csd");
    SchemeState s;
    s.colorCount = 7;
    SchemePanelLogic panel(colors, monitor, &tables, s);
    panel.ChooseQuantize(quantize);
    panel.ChooseNamedItem(namedItem);
    if (automatic)
        panel.SetAutoContrast(true);
    int shift = 0;
    for (auto _ : state) {
        // A new scheme each time, as a mode window would write it.
        for (int i = 0; i < 7; ++i)
            s.schemeColors[i] = s.chordColors[i] = s.referenceColors[i] = kScheme[(i + shift) % 7];
        shift = (shift + 1) % 7;
        panel.OnSchemeChanged(7);
        benchmark::DoNotOptimize(s.variedColors);
        benchmark::DoNotOptimize(panel.Shown());
    }
}

}  // namespace

BENCHMARK_CAPTURE(SchemeChange, sliders_web_safe, 0, 0, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SchemeChange, auto_contrast_palette_b, 2, 0, true)->Unit(benchmark::kMicrosecond);
// Naming in NCS (1750 colours) shows the named forms; contrast is off then.
BENCHMARK_CAPTURE(SchemeChange, named_ncs, 1, 2, false)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
