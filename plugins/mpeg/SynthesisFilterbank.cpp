/*
 * Turns each slot of 32 subband samples into 32 PCM samples. Each slot gets a 32-point DCT; the
 * result is written into a 16-entry ring of 64-value vectors per channel, and the newest 16
 * entries are windowed into output. The DCT and window are templates over a lane type V, built for
 * scalar floats and, when vector paths are compiled, 4- and 8-lane vectors; the path is chosen
 * once in the constructor. Rings and heads persist per channel, so consecutive calls continue one
 * signal until Reset.
 */
#include "SynthesisFilterbank.h"

#include "SynthesisWindowTable.h"
#include "VectorLanes.h"

#include <cmath>
#include <cstring>

namespace mpeg {

namespace {

using lanes::Load;
using lanes::Store;

constexpr double kPi = 3.14159265358979323846;

// Factors 1 / (2 cos(pi (2k+1) / 2N)) of the even/odd DCT recursion for N = 32, 16, 8, 4, 2.
struct DctFactors {
    float f32[16];
    float f16[8];
    float f8[4];
    float f4[2];
    float f2[1];
    // The factor tables are filled once, through the function-local static in Factors, whose
    // initialisation C++ runs only once even with several threads.
    DctFactors()
    {
        Fill(f32, 32);
        Fill(f16, 16);
        Fill(f8, 8);
        Fill(f4, 4);
        Fill(f2, 2);
    }
    static void Fill(float* f, int n)
    {
        // Example: for n = 2 and k = 0 the factor is 0.5 / cos(pi / 4), about 0.7071.
        for (int k = 0; k < n / 2; ++k) f[k] = static_cast<float>(0.5 / std::cos(kPi * (2 * k + 1) / (2.0 * n)));
    }
};

const DctFactors& Factors()
{
    static const DctFactors factors;
    return factors;
}

template <int N> const float* FactorsFor(const DctFactors& f)
{
    if constexpr (N == 32)
        return f.f32;
    else if constexpr (N == 16)
        return f.f16;
    else if constexpr (N == 8)
        return f.f8;
    else if constexpr (N == 4)
        return f.f4;
    else
        return f.f2;
}

// out[m] = sum_k in[k] cos(pi m (2k+1) / 2N), unnormalised DCT-II, in every lane of V.
template <int N, class V> MPEG_LANE_INLINE void Dct(const V* in, V* out, const DctFactors& factors)
{
    if constexpr (N == 1) {
        out[0] = in[0];
    } else {
        constexpr int H = N / 2;
        const float* f = FactorsFor<N>(factors);
        V even[H];
        V odd[H];
        // Mirrored pairs are split: their sums form a half-size DCT of the even outputs, and their
        // differences, scaled by the factors, form one of the odd outputs.
        for (int k = 0; k < H; ++k) {
            even[k] = in[k] + in[N - 1 - k];
            odd[k] = (in[k] - in[N - 1 - k]) * f[k];
        }
        V evenOut[H];
        V oddOut[H];
        Dct<H>(even, evenOut, factors);
        Dct<H>(odd, oddOut, factors);
        // Each odd output adds two neighbouring terms of the odd half; the last one has no
        // neighbour and is taken alone.
        for (int m = 0; m < H - 1; ++m) {
            out[2 * m] = evenOut[m];
            out[2 * m + 1] = oddOut[m] + oddOut[m + 1];
        }
        out[N - 2] = evenOut[H - 1];
        out[N - 1] = oddOut[H - 1];
    }
}

// The DCTs of count slots, kWidth<V> slots at a time: x[t] receives slot t's transform.
template <class V> MPEG_LANE_INLINE void Matrix(const float (*slots)[32], int count, float (*x)[32])
{
    const DctFactors& factors = Factors();
    constexpr int W = lanes::kWidth<V>;
    if constexpr (W == 1) {
        for (int t = 0; t < count; ++t) Dct<32>(slots[t], x[t], factors);
    } else {
        for (int t0 = 0; t0 < count; t0 += W) {
            // Example: 18 slots with 8 lanes run as groups of 8, 8 and 2.
            const int lanes = count - t0 < W ? count - t0 : W;
            // Slots side by side: in[sb] holds subband sb of the W slots.
            V in[32];
            // Unused lanes of a short group are zeroed so the DCT reads defined values; their
            // results are not copied out.
            if (lanes < W)
                for (int sb = 0; sb < 32; ++sb) in[sb] = lanes::Splat<V>(0.0f);
            for (int l = 0; l < lanes; ++l)
                for (int sb = 0; sb < 32; ++sb) in[sb][l] = slots[t0 + l][sb];
            V out[32];
            Dct<32>(in, out, factors);
            for (int l = 0; l < lanes; ++l)
                for (int m = 0; m < 32; ++m) x[t0 + l][m] = out[m][l];
        }
    }
}

// Puts one slot's transform into the ring as its V vector and windows the last 16 of them.
template <class V>
MPEG_LANE_INLINE void Window(
    const float* x, float (*ring)[64], int& head, const float (*window)[64], int16_t* frames, int channel, int channels)
{
    constexpr int W = lanes::kWidth<V>;
    // The head moves back one place modulo 16 (0 becomes 15), so head holds the newest vector and
    // head + k the one k slots older.
    head = (head - 1) & 15;
    float* v = ring[head];
    // The 64 values are mirrored copies of x: v[0..15] = x[16..31], v[16] = 0, v[17..47] =
    // -x[31..1] and v[48..63] = -x[0..15].
    for (int i = 0; i < 16; ++i) v[i] = x[16 + i];
    v[16] = 0.0f;
    for (int i = 17; i < 48; ++i) v[i] = -x[48 - i];
    for (int i = 48; i < 64; ++i) v[i] = -x[i - 48];

    V acc[32 / W];
    for (int j = 0; j < 32 / W; ++j) acc[j] = lanes::Splat<V>(0.0f);
    // Each of the 8 window rows combines the first half of an even-age vector with the second half
    // of the next older one, 16 vectors in all.
    for (int i = 0; i < 8; ++i) {
        const float* even = ring[(head + 2 * i) & 15];
        const float* odd = ring[(head + 2 * i + 1) & 15] + 32;
        const float* w = window[i];
        for (int j = 0; j < 32 / W; ++j)
            acc[j] += Load<V>(even + W * j) * Load<V>(w + W * j) + Load<V>(odd + W * j) * Load<V>(w + 32 + W * j);
    }
    for (int j = 0; j < 32 / W; ++j) {
        // Scaling to the 16-bit range and clipping come before rounding, so the converted value
        // always fits an int16_t.
        V s = lanes::Clip(acc[j] * 32768.0f, -32768.0f, 32767.0f);
        // Adding and taking away 1.5 * 2^23 rounds half to even, as the processor's
        // default rounding does; the result converts to an integer exactly.
        s = (s + 12582912.0f) - 12582912.0f;
        // Writes W samples of this channel into the interleaved output at a stride of channels.
        lanes::StoreSamples(s, frames + W * j * channels, channel, channels);
    }
}

template <class V>
MPEG_LANE_INLINE void Run(const float (*slots)[32], int count, float (*ring)[64], int& head, const float (*window)[64],
    int16_t* frames, int channel, int channels)
{
    // x lives on the stack and holds kMaxSlots slots, which is why Synthesize splits larger
    // counts.
    float x[SynthesisFilterbank::kMaxSlots][32];
    Matrix<V>(slots, count, x);
    for (int t = 0; t < count; ++t) Window<V>(x[t], ring, head, window, frames + 32 * t * channels, channel, channels);
}

void RunScalar(const float (*slots)[32], int count, float (*ring)[64], int& head, const float (*window)[64],
    int16_t* frames, int channel, int channels)
{
    Run<float>(slots, count, ring, head, window, frames, channel, channels);
}

#if MPEG_HAVE_VECTOR_PATHS
void RunSse2(const float (*slots)[32], int count, float (*ring)[64], int& head, const float (*window)[64],
    int16_t* frames, int channel, int channels)
{
    Run<lanes::F4>(slots, count, ring, head, window, frames, channel, channels);
}

MPEG_TARGET_AVX2 void RunAvx2(const float (*slots)[32], int count, float (*ring)[64], int& head,
    const float (*window)[64], int16_t* frames, int channel, int channels)
{
    Run<lanes::F8>(slots, count, ring, head, window, frames, channel, channels);
}
#endif

}  // namespace

SynthesisFilterbank::SynthesisFilterbank() : path_(BestVectorPath())
{
    // Each window row holds 64 coefficients, taken from the scaled table and multiplied back by
    // its scale.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 32; ++j) {
            window_[i][j] = static_cast<float>(kSynthesisWindowScaled[64 * i + j] * kSynthesisWindowScale);
            window_[i][32 + j] = static_cast<float>(kSynthesisWindowScaled[64 * i + 32 + j] * kSynthesisWindowScale);
        }
    Reset();
}

void SynthesisFilterbank::Reset()
{
    // Clearing the rings and heads makes the next slots start from silence.
    std::memset(v_, 0, sizeof v_);
    head_[0] = head_[1] = 0;
}

void SynthesisFilterbank::Synthesize(int channel, int channels, const float (*slots)[32], int count, int16_t* frames)
{
    // Larger blocks go through in pieces; the ring carries over between them.
    while (count > kMaxSlots) {
        Synthesize(channel, channels, slots, kMaxSlots, frames);
        slots += kMaxSlots;
        count -= kMaxSlots;
        frames += 32 * kMaxSlots * channels;
    }
    // path_ comes from BestVectorPath at construction; the scalar default also serves every path
    // when vector paths are not compiled.
    switch (path_) {
#if MPEG_HAVE_VECTOR_PATHS
    case VectorPath::Avx2:
        RunAvx2(slots, count, v_[channel], head_[channel], window_, frames, channel, channels);
        return;
    case VectorPath::Sse2:
        RunSse2(slots, count, v_[channel], head_[channel], window_, frames, channel, channels);
        return;
#endif
    default: RunScalar(slots, count, v_[channel], head_[channel], window_, frames, channel, channels); return;
    }
}

}  // namespace mpeg
