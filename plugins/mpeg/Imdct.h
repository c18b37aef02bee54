#pragma once
#include "VectorPath.h"

namespace mpeg {

// The hybrid filterbank's second half for one channel: IMDCT of each subband (36 points
// for long blocks, three 12-point transforms for short blocks), windowing by block type,
// overlap-add with the previous granule, and frequency inversion of the odd subbands.
// Owns the overlap of each channel. Neighbouring subbands of the same block kind are
// transformed side by side in vector lanes.
class Imdct {
public:
    Imdct();
    void Reset();
    void SetVectorPath(VectorPath path) { path_ = path; }

    // xr: 576 spectral lines (reordered, alias reduced). Subbands from activeSubbands on
    // are zero. out[t][sb] receives 18 time samples for each of the 32 subbands.
    void Process(int channel, const float* xr, int blockType, bool mixed, int activeSubbands, float out[18][32]);

private:
    float overlap_[2][18][32];  // [channel][time][subband]
    VectorPath path_;
};

}  // namespace mpeg
