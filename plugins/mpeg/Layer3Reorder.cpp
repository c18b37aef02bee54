/*
 * Rearranges short-block lines from window-by-window band order into the interleaved order the
 * IMDCT reads, and applies the alias-reduction butterflies across long-block subband boundaries.
 * Both work in place on one channel's 576 lines. Reordering goes through the caller's scratch
 * buffer, and the butterfly coefficients are built once on first use.
 */
#include "Layer3Reorder.h"

#include "VectorLanes.h"

#include <cmath>
#include <cstring>

namespace mpeg {

void Layer3Reorder::Apply(const GranuleChannel& gc, const ScaleFactorBands& bands, float* xr, float* scratch)
{
    if (gc.blockType != 2)
        return;
    int band = 0;
    if (gc.mixedBlock)
        while (band < 13 && 3 * bands.shortBands[band] < 36) ++band;
    const int start = 3 * bands.shortBands[band];
    for (; band < 13; ++band) {
        const int base = 3 * bands.shortBands[band];
        const int width = bands.shortBands[band + 1] - bands.shortBands[band];
        for (int w = 0; w < 3; ++w)
            for (int j = 0; j < width; ++j) scratch[base + 3 * j + w] = xr[base + w * width + j];
    }
    // Only the rebuilt short part is copied back.
    std::memcpy(xr + start, scratch + start, sizeof(float) * static_cast<size_t>(576 - start));
}

namespace {

struct AliasTables {
    float cs[8];
    float ca[8];
    AliasTables()
    {
        for (int i = 0; i < 8; ++i) {
            double c = kAliasCoefficients[i];
            // Dividing by sqrt(1 + c²) makes cs² + ca² equal 1.
            double d = std::sqrt(1.0 + c * c);
            cs[i] = static_cast<float>(1.0 / d);
            ca[i] = static_cast<float>(c / d);
        }
    }
};

}  // namespace

namespace {

const AliasTables& Aliases()
{
    static const AliasTables tables;
    return tables;
}

// The eight butterflies across each boundary below limit, kWidth<V> of them at a time: the
// lines below a boundary are taken in reverse so that each lane pairs line -1-i with line i.
template <class V> MPEG_LANE_INLINE void Butterflies(float* xr, int limit, const AliasTables& t)
{
    constexpr int W = lanes::kWidth<V>;
    for (int sb = 1; sb < limit; ++sb) {
        float* boundary = xr + 18 * sb;
        for (int i = 0; i < 8; i += W) {
            // Reversing puts line boundary-1-i in the lane that holds line boundary+i in b.
            const V a = lanes::Reverse(lanes::Load<V>(boundary - i - W));
            const V b = lanes::Load<V>(boundary + i);
            const V cs = lanes::Load<V>(t.cs + i);
            const V ca = lanes::Load<V>(t.ca + i);
            lanes::Store(boundary - i - W, lanes::Reverse(a * cs - b * ca));
            lanes::Store(boundary + i, b * cs + a * ca);
        }
    }
}

#if MPEG_HAVE_VECTOR_PATHS
void ButterfliesSse2(float* xr, int limit, const AliasTables& t) { Butterflies<lanes::F4>(xr, limit, t); }
MPEG_TARGET_AVX2 void ButterfliesAvx2(float* xr, int limit, const AliasTables& t)
{
    Butterflies<lanes::F8>(xr, limit, t);
}
#endif

}  // namespace

void Layer3Antialias::Apply(const GranuleChannel& gc, float* xr, int activeSubbands, VectorPath path)
{
    if (gc.blockType == 2 && !gc.mixedBlock)
        return;
    const int limit = (gc.blockType == 2) ? 2 : (activeSubbands < 32 ? activeSubbands : 32);
    const AliasTables& tables = Aliases();
    switch (path) {
#if MPEG_HAVE_VECTOR_PATHS
    case VectorPath::Avx2: ButterfliesAvx2(xr, limit, tables); return;
    case VectorPath::Sse2: ButterfliesSse2(xr, limit, tables); return;
#endif
    default: Butterflies<float>(xr, limit, tables); return;
    }
}

}  // namespace mpeg
