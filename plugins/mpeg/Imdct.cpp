/*
 * Implements Imdct's per-channel transform, windowing and overlap-add over one granule of 576
 * spectral lines. Cosine and window tables are built once in function-local statics. Run is a
 * template over a lane type, so the same code serves scalar floats and, when vector paths are
 * compiled, 4- and 8-lane vectors. Run transposes the spectrum so each lane holds one subband and
 * calls Group for each run of kWidth subbands. Group writes 18 output samples and stores the other
 * 18 as the channel's overlap for the next call.
 */
#include "Imdct.h"

#include "VectorLanes.h"

#include <cmath>
#include <cstring>

namespace mpeg {

namespace {

using lanes::Load;
using lanes::Splat;
using lanes::Store;

constexpr double kPi = 3.14159265358979323846;

struct ImdctTables {
    // Only outputs 9..26 are tabulated; Long derives the other 18 from them by symmetry.
    float longCos[18][18];  // [k][i - 9] for outputs 9..26
    float shortCos[6][12];
    // The start window rises as a sine over 0..17, is flat over 18..23, falls as a short sine over
    // 24..29 and is zero after that; the stop window mirrors it. Long never reads window 2,
    // because Run maps block type 2 to window 0.
    float window[4][36];  // 0 normal, 1 start, 3 stop; 2 holds the 12-point short window

    ImdctTables()
    {
        for (int k = 0; k < 18; ++k)
            for (int i = 9; i < 27; ++i)
                longCos[k][i - 9] = static_cast<float>(std::cos(kPi / 72.0 * (2 * i + 19) * (2 * k + 1)));
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i < 12; ++i)
                shortCos[k][i] = static_cast<float>(std::cos(kPi / 24.0 * (2 * i + 7) * (2 * k + 1)));
        for (int i = 0; i < 36; ++i) {
            double longSine = std::sin(kPi / 36.0 * (i + 0.5));
            window[0][i] = static_cast<float>(longSine);
            window[1][i] = static_cast<float>(i < 18 ? longSine
                    : i < 24                         ? 1.0
                    : i < 30                         ? std::sin(kPi / 12.0 * (i - 18 + 0.5))
                                                     : 0.0);
            window[3][i] = static_cast<float>(i < 6 ? 0.0
                    : i < 12                        ? std::sin(kPi / 12.0 * (i - 6 + 0.5))
                    : i < 18                        ? 1.0
                                                    : longSine);
            window[2][i] = i < 12 ? static_cast<float>(std::sin(kPi / 12.0 * (i + 0.5))) : 0.0f;
        }
    }
};

const ImdctTables& Tables()
{
    // A function-local static, so the tables are built once on first use, and C++11 makes that
    // initialisation thread-safe.
    static const ImdctTables tables;
    return tables;
}

// The long transform's coefficients, each repeated across the lanes of V.
template <class V> struct LongCosLanes {
    V c[18][18];
    LongCosLanes()
    {
        const ImdctTables& t = Tables();
        for (int k = 0; k < 18; ++k)
            for (int r = 0; r < 18; ++r) c[k][r] = Splat<V>(t.longCos[k][r]);
    }
};

template <class V> const LongCosLanes<V>& LongCos()
{
    static const LongCosLanes<V> table;
    return table;
}

// Computes 18 outputs as the product of the 18 inputs with longCos, nine at a time, and then
// windows all 36 points with w.
template <class V> MPEG_LANE_INLINE void Long(const V* in, const float* w, const LongCosLanes<V>& cos, V* result)
{
    V mid[18];
    // Nine sums at a time stay in registers.
    for (int half = 0; half < 18; half += 9) {
        V sum[9];
        for (int r = 0; r < 9; ++r) sum[r] = Splat<V>(0.0f);
        for (int k = 0; k < 18; ++k) {
            const V x = in[k];
            const V* row = cos.c[k] + half;
            for (int r = 0; r < 9; ++r) sum[r] += x * row[r];
        }
        for (int r = 0; r < 9; ++r) mid[half + r] = sum[r];
    }
    // mid[r] is output 9 + r; the others follow from the transform's symmetries.
    for (int i = 0; i < 9; ++i) result[i] = (-mid[8 - i]) * w[i];
    for (int i = 9; i < 27; ++i) result[i] = mid[i - 9] * w[i];
    for (int i = 27; i < 36; ++i) result[i] = mid[44 - i] * w[i];
}

template <class V> MPEG_LANE_INLINE void Short(const V* in, const ImdctTables& t, V* result)
{
    // Points 0..5 and 30..35 stay zero. The three windows land at 6..17, 12..23 and 18..29 and
    // overlap by six points each.
    for (int i = 0; i < 36; ++i) result[i] = Splat<V>(0.0f);
    const float* w = t.window[2];
    for (int win = 0; win < 3; ++win) {
        V y[12];
        for (int i = 0; i < 12; ++i) y[i] = Splat<V>(0.0f);
        for (int k = 0; k < 6; ++k) {
            // Short-block lines are interleaved by window, so line k of window win sits at 3 * k +
            // win.
            const V x = in[3 * k + win];
            for (int i = 0; i < 12; ++i) y[i] += x * t.shortCos[k][i];
        }
        V* target = result + 6 + 6 * win;
        for (int i = 0; i < 12; ++i) target[i] += y[i] * w[i];
    }
}

// Transforms the kWidth<V> subbands from sb0, all long or all short, and overlaps them.
template <class V>
MPEG_LANE_INLINE void Group(const V* in, bool shortBlock, int windowType, const ImdctTables& t,
    const LongCosLanes<V>& cos, float (*overlap)[32], float (*out)[32], int sb0)
{
    V result[36];
    if (shortBlock)
        Short(in, t, result);
    else
        Long(in, t.window[windowType], cos, result);
    for (int i = 0; i < 18; ++i) {
        // The first half of the windowed result plus the previous granule's second half is this
        // granule's output. The new second half then replaces the overlap.
        Store(out[i] + sb0, result[i] + Load<V>(overlap[i] + sb0));
        Store(overlap[i] + sb0, result[18 + i]);
    }
}

template <class V>
MPEG_LANE_INLINE void Run(
    const float* xr, int blockType, bool mixed, int active, float (*overlap)[32], float (*out)[32])
{
    constexpr int W = lanes::kWidth<V>;
    const ImdctTables& t = Tables();
    const LongCosLanes<V>& cos = LongCos<V>();
    const LongCosLanes<float>& scalarCos = LongCos<float>();
    // Short subbands are windowed inside Short, so a short block only needs window 0, for the long
    // subbands of a mixed block.
    const int windowType = blockType == 2 ? 0 : blockType;
    // Subbands side by side: across[k][sb] is line k of subband sb.
    alignas(32) float across[18][32];
    if constexpr (W > 1) {
        // Rounds active up to a whole group, so every lane that an active group loads is filled.
        // For example, 5 active subbands with W = 4 become 8.
        const int used = active < 32 ? (active + W - 1) / W * W : 32;
        for (int k = 0; k < 18; ++k)
            for (int sb = 0; sb < used; ++sb) across[k][sb] = xr[18 * sb + k];
    }
    for (int sb0 = 0; sb0 < 32; sb0 += W) {
        // A zero spectrum transforms to zero, so an inactive group just emits its overlap and then
        // clears it.
        if (sb0 >= active) {
            for (int i = 0; i < 18; ++i) {
                Store(out[i] + sb0, Load<V>(overlap[i] + sb0));
                Store(overlap[i] + sb0, Splat<V>(0.0f));
            }
        } else if (W > 1 && blockType == 2 && mixed && sb0 < 2) {
            // The long subbands of a mixed block share a group with short ones.
            for (int sb = sb0; sb < sb0 + W; ++sb) {
                float in[18];
                for (int k = 0; k < 18; ++k) in[k] = xr[18 * sb + k];
                Group<float>(in, sb >= 2, windowType, t, scalarCos, overlap, out, sb);
            }
        } else {
            V in[18];
            for (int k = 0; k < 18; ++k) {
                if constexpr (W > 1)
                    in[k] = Load<V>(across[k] + sb0);
                else
                    in[k] = xr[18 * sb0 + k];
            }
            // With W = 1 this branch also receives mixed blocks and chooses long for subbands 0
            // and 1.
            Group<V>(in, blockType == 2 && !(mixed && sb0 < 2), windowType, t, cos, overlap, out, sb0);
        }
    }
    // Frequency inversion: odd time samples of odd subbands change sign.
    for (int i = 1; i < 18; i += 2)
        for (int sb = 1; sb < 32; sb += 2) out[i][sb] = -out[i][sb];
}

void RunScalar(const float* xr, int blockType, bool mixed, int active, float (*overlap)[32], float (*out)[32])
{
    Run<float>(xr, blockType, mixed, active, overlap, out);
}

#if MPEG_HAVE_VECTOR_PATHS
void RunSse2(const float* xr, int blockType, bool mixed, int active, float (*overlap)[32], float (*out)[32])
{
    Run<lanes::F4>(xr, blockType, mixed, active, overlap, out);
}

MPEG_TARGET_AVX2 void RunAvx2(
    const float* xr, int blockType, bool mixed, int active, float (*overlap)[32], float (*out)[32])
{
    Run<lanes::F8>(xr, blockType, mixed, active, overlap, out);
}
#endif

}  // namespace

Imdct::Imdct() : path_(BestVectorPath())
{
    // Builds the shared tables during construction rather than on the first Process call.
    Tables();
    Reset();
}

void Imdct::Reset() { std::memset(overlap_, 0, sizeof overlap_); }

void Imdct::Process(int channel, const float* xr, int blockType, bool mixed, int activeSubbands, float out[18][32])
{
    // channel selects one of the two overlaps in overlap_, so it must be 0 or 1.
    float(*overlap)[32] = overlap_[channel];
    switch (path_) {
#if MPEG_HAVE_VECTOR_PATHS
    case VectorPath::Avx2: RunAvx2(xr, blockType, mixed, activeSubbands, overlap, out); return;
    case VectorPath::Sse2: RunSse2(xr, blockType, mixed, activeSubbands, overlap, out); return;
#endif
    default: RunScalar(xr, blockType, mixed, activeSubbands, overlap, out); return;
    }
}

}  // namespace mpeg
