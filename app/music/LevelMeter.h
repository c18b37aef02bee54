#pragma once
// CLevelMeter: the music panel's input level, a thin bar that shows, while a
// live input records, how loud the newest samples are, so a person sees at a
// glance that the signal arrives. The bar spans 60 dB: an empty bar is
// -60 dBFS or quieter, a full one full scale; the last sixth (above -10 dBFS)
// is drawn in a warning colour.
#include <cstddef>
#include <cstdint>

#include "ui/Window.h"

class CLevelMeter : public ui::Window {
public:
    static constexpr double kRangeDb = 60;

    // The bar's length, 0..1, for 16-bit samples: their peak on the decibel scale.
    static double Fraction(const std::int16_t* samples, std::size_t count);

    void SetFraction(double fraction);
    double FractionShown() const { return fraction_; }

protected:
    void OnPaint(ui::DeviceContext& dc) override;

private:
    double fraction_ = 0;
};
