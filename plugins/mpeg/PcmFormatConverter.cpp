/*
 * Converts each decoded frame to the target channel layout and rate by one of three paths: a plain
 * copy, a channel mapping only, or linear interpolation. Across calls it carries the last
 * converted sample (previous_) and the fractional read position (phase_), so interpolation spans
 * frame boundaries.
 */
#include "PcmFormatConverter.h"

#include <cmath>
#include <cstring>

namespace mpeg {

void PcmFormatConverter::SetTarget(int channels, int rate)
{
    // Any channel count other than 1 targets stereo, and a rate of 0 or below falls back to 44100.
    targetChannels_ = channels == 1 ? 1 : 2;
    targetRate_ = rate > 0 ? rate : 44100;
    Reset();
}

void PcmFormatConverter::Reset()
{
    phase_ = 0.0;
    previous_[0] = previous_[1] = 0;
    havePrevious_ = false;
}

int PcmFormatConverter::Convert(const int16_t* in, int samples, int channels, int rate, int16_t* out)
{
    // Maps input to target channels: mono is copied to both sides, and stereo is averaged to mono
    // (1000 and -200 give 400). Index -1 reads previous_, which is already in the target layout.
    auto sampleAt = [&](int index, int channel) -> int {
        if (index < 0)
            return previous_[channel];  // last sample of the previous frame, already converted
        const int16_t* frame = in + index * channels;
        if (targetChannels_ == channels)
            return frame[channel];
        if (targetChannels_ == 2)
            return frame[0];
        return (frame[0] + frame[1]) / 2;
    };
    if (samples <= 0)
        return 0;
    // A rate of 0 or below counts as unknown and is passed through without resampling.
    if (channels == targetChannels_ && (rate == targetRate_ || rate <= 0)) {
        // The usual case: the frame is in the format already.
        std::memcpy(out, in, sizeof(int16_t) * static_cast<size_t>(samples * channels));
        for (int c = 0; c < channels; ++c) previous_[c] = in[(samples - 1) * channels + c];
        havePrevious_ = true;
        return samples;
    }
    if (rate == targetRate_ || rate <= 0) {
        for (int i = 0; i < samples; ++i)
            for (int c = 0; c < targetChannels_; ++c)
                out[i * targetChannels_ + c] = static_cast<int16_t>(sampleAt(i, c));
        for (int c = 0; c < targetChannels_; ++c) previous_[c] = static_cast<int16_t>(sampleAt(samples - 1, c));
        havePrevious_ = true;
        return samples;
    }
    // On the first resampled frame, previous_ is seeded with the first input sample, so index -1
    // starts flat instead of from zeros.
    if (!havePrevious_) {
        for (int c = 0; c < targetChannels_; ++c) previous_[c] = static_cast<int16_t>(sampleAt(0, c));
        havePrevious_ = true;
    }
    // Positions are measured from previous_ (index -1) in input samples.
    const double step = static_cast<double>(rate) / targetRate_;
    int produced = 0;
    while (produced < kMaxOutputSamples) {
        const double position = phase_ - 1.0;  // relative to in[0]
        const int left = static_cast<int>(std::floor(position));
        // Stops when the right neighbour would lie past the last input sample; the remaining
        // positions wait for the next frame.
        if (left + 1 > samples - 1)
            break;
        const double weight = position - left;
        for (int c = 0; c < targetChannels_; ++c) {
            const double a = sampleAt(left, c);
            const double b = sampleAt(left + 1, c);
            out[produced * targetChannels_ + c] = static_cast<int16_t>(std::lround(a + (b - a) * weight));
        }
        ++produced;
        phase_ += step;
    }
    // Example: at step 0.5 over 1152 samples, phase_ ends at 1152, and subtracting gives 0
    // relative to the new previous_.
    phase_ -= samples;
    for (int c = 0; c < targetChannels_; ++c) previous_[c] = static_cast<int16_t>(sampleAt(samples - 1, c));
    return produced;
}

}  // namespace mpeg
