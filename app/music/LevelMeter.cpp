/*
 * Draws the input level bar and turns raw 16-bit samples into its length. Fraction maps the peak
 * sample to decibels of full scale and onto 0..1 over kRangeDb. SetFraction stores that value and
 * repaints only when it has changed. OnPaint draws a one-pixel shade border, a well, a green part
 * and, past five sixths of the width, a red part.
 */
#include "LevelMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ui/Palette.h"

namespace {

constexpr double kWarnFraction = 5.0 / 6.0;
constexpr ui::Colour kGood = ui::Rgb(40, 160, 60);
constexpr ui::Colour kLoud = ui::Rgb(210, 60, 40);

}  // namespace

double CLevelMeter::Fraction(const std::int16_t* samples, std::size_t count)
{
    int peak = 0;
    // The peak of the absolute values. A sample of -32768 gives 32768, which the next line caps at
    // 32767, so it reads as 0 dB.
    for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    if (peak == 0)
        return 0;
    // A peak of 3277 gives about -20 dB and a fraction of (-20 + 60) / 60 = 0.67. A peak of 32 is
    // about -60.2 dB and clamps to 0.
    const double db = 20 * std::log10(std::min(peak, 32767) / 32767.0);
    return std::clamp((db + kRangeDb) / kRangeDb, 0.0, 1.0);
}

void CLevelMeter::SetFraction(double fraction)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    // An unchanged value causes no repaint, so a steady signal does not redraw the bar on every
    // tick.
    if (fraction == fraction_)
        return;
    fraction_ = fraction;
    Invalidate();
}

void CLevelMeter::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    dc.FillSolidRect(client, ui::Palette::kShade);
    ui::Rect inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    dc.FillSolidRect(inside, ui::Palette::kWell);
    const int width = inside.Width();
    const int filled = int(std::lround(fraction_ * width));
    // With the panel's 316-pixel inner width, warnAt is 263. A fraction of 0.9 fills 284 pixels:
    // green from 0 to 263, then red from 263 to 284.
    const int warnAt = int(std::lround(kWarnFraction * width));
    if (filled > 0)
        dc.FillSolidRect({inside.left, inside.top, inside.left + std::min(filled, warnAt), inside.bottom}, kGood);
    if (filled > warnAt)
        dc.FillSolidRect({inside.left + warnAt, inside.top, inside.left + filled, inside.bottom}, kLoud);
}
