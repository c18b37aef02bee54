#pragma once
#include "VectorPath.h"

#include <cstdint>

namespace mpeg {

// The polyphase synthesis filterbank: 32 subband samples in, 32 PCM samples out, per
// channel and time slot. The matrixing is a 32-point DCT (even/odd recursion) expanded to
// the 64-value V vector; the windowing runs over the last 16 V vectors kept in a ring.
// Output is rounded to the nearest 16-bit value and clipped. The DCTs of a block of slots
// run side by side in vector lanes (the slots are independent until the windowing).
class SynthesisFilterbank {
public:
    SynthesisFilterbank();
    void Reset();
    void SetVectorPath(VectorPath path) { path_ = path; }
    VectorPath Path() const { return path_; }

    // Synthesises count slots of one channel into interleaved frames of 1 or 2 channels:
    // sample j of slot t goes to frames[(32 * t + j) * channels + channel]. The other
    // channel's samples in frames are kept.
    void Synthesize(int channel, int channels, const float (*slots)[32], int count, int16_t* frames);

    static constexpr int kMaxSlots = 36;

private:
    float v_[2][16][64];
    int head_[2] = {0, 0};
    float window_[8][64];  // window_[i][j]: coefficient for V vector 2i (j < 32) and 2i+1 (j >= 32)
    VectorPath path_;
};

}  // namespace mpeg
