// Painting a 400 x 600 window holding fifty rows of text, as a list window
// does: the cost of DrawText on a window surface.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/UiHarness.h"
#include "ui/Window.h"

namespace {

// kRowHeight is 600 / 50 = 12, so row 0 spans y 0..12 and row 49 ends exactly at the bottom edge,
// 600.
constexpr int kWidth = 400, kHeight = 600, kRows = 50, kRowHeight = kHeight / kRows;

class TextRows : public ui::Window {
protected:
    void OnPaint(ui::DeviceContext& dc) override
    {
        // The whole client area is filled before the text, so every paint starts from the same
        // background. The transparent background mode then lets the text draw over it without
        // boxes of its own.
        dc.FillSolidRect(ClientRect(), ui::Rgb(250, 250, 250));
        dc.SetFont("Arial", 9);
        dc.SetTextColor(ui::Rgb(51, 51, 51));
        dc.SetBkMode(ui::BkMode::Transparent);
        for (int row = 0; row < kRows; ++row) {
            const ui::Rect r{4, row * kRowHeight, kWidth - 4, (row + 1) * kRowHeight};
            dc.DrawText("Scheme " + std::to_string(row + 1) + "  C major seventh, bright", r,
                ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
        }
    }
};

void BM_FiftyTextRows(benchmark::State& state)
{
    ui::harness::EnsureApplication();
    TextRows window;
    window.Create({0, 0, kWidth, kHeight}, nullptr, ui::WS_POPUP);
    // Invalidating before PaintNow makes every iteration repaint. Reading one pixel gives
    // DoNotOptimize a value taken from the painted surface.
    for (auto _ : state) {
        window.Invalidate();
        window.PaintNow();
        benchmark::DoNotOptimize(window.Surface().GetPixel(10, 10));
    }
}
BENCHMARK(BM_FiftyTextRows)->Unit(benchmark::kMicrosecond);

}  // namespace
