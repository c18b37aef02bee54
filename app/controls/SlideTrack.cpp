/*
 * Holds a slider's length, step count, step size, thumb offset and limit, and converts between
 * step indices and pixel offsets. SetRange reads length_ to derive the step size, so the length
 * must be set before the range.
 */
#include "SlideTrack.h"

#include <cmath>

void SlideTrack::SetRange(int n)
{
    if (n <= 0) {
        steps_ = 0;
        step_ = 0;
        offset_ = 0;
        return;
    }
    steps_ = n;
    // The integer division happens first, so a length of 100 with 3 steps gives a step of 33, not
    // 33.33.
    step_ = float(length_ / n);
    SetPosition(0);
}

void SlideTrack::SetLimitPercent(int percent)
{
    // The product times the float nearest 0.01, held in double precision: a
    // multiple of 100 then lands just below its hundredth.
    limit_ = int(double(length_ * percent) * double(0.01f));
}

void SlideTrack::SetPosition(int v) { offset_ = steps_ > 0 ? float(length_) * float(v) / float(steps_) : 0.0f; }

int SlideTrack::GetPosition() const { return length_ > 0 ? int(float(steps_) * offset_ / float(length_) + 0.5f) : 0; }

int SlideTrack::Snap(float s, float p, float* snapped)
{
    if (s <= 0) {
        if (snapped)
            *snapped = p;
        return 0;
    }
    const float f = std::floor(p / s) * s;
    const float b = f + s;
    // Ties go down: with step 10 and p 15, f is 10, b is 20 and the midpoint 15 >= 15, so the
    // result is 10 at index 1.
    const float chosen = (f + b) / 2 >= p ? f : b;
    if (snapped)
        *snapped = chosen;
    return int(chosen / s);
}

int SlideTrack::SnapTo(float p)
{
    float snapped = p;
    const int index = Snap(step_, p, &snapped);
    offset_ = snapped;
    return index;
}
