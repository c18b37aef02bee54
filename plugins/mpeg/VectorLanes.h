#pragma once
// Lane types for the decoder's vector kernels. A kernel is written once as a template
// over its lane type V: float (one lane), F4 (four) or F8 (eight), with the compiler's
// vector extensions, and instantiated inside functions built for SSE2 or AVX2
// (MPEG_TARGET_AVX2). Kernels are inlined into those functions, so nothing built for
// AVX2 is ever shared with code that runs on other processors.
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MPEG_TARGET_AVX2 __attribute__((target("avx2")))
#define MPEG_HAVE_VECTOR_PATHS 1
#else
#define MPEG_TARGET_AVX2
#define MPEG_HAVE_VECTOR_PATHS 0
#endif

#define MPEG_LANE_INLINE inline __attribute__((always_inline))

namespace mpeg::lanes {

using F4 = float __attribute__((vector_size(16)));
using F8 = float __attribute__((vector_size(32)));
using I16x4 = int16_t __attribute__((vector_size(8)));
using I16x8 = int16_t __attribute__((vector_size(16)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using I32x8 = int32_t __attribute__((vector_size(32)));
using U32x4 = uint32_t __attribute__((vector_size(16)));
using U32x8 = uint32_t __attribute__((vector_size(32)));

template <class V> inline constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(float));

template <class V> MPEG_LANE_INLINE V Load(const float* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V> MPEG_LANE_INLINE void Store(float* p, V v) { std::memcpy(p, &v, sizeof v); }

template <class V> MPEG_LANE_INLINE V Splat(float x)
{
    if constexpr (std::is_same_v<V, float>) {
        return x;
    } else {
        V v;
        for (int i = 0; i < kWidth<V>; ++i) v[i] = x;
        return v;
    }
}

MPEG_LANE_INLINE float Reverse(float v) { return v; }

// The lanes in the opposite order.
template <class V> MPEG_LANE_INLINE V Reverse(V v)
{
#if defined(__clang__)
    if constexpr (kWidth<V> == 4)
        return __builtin_shufflevector(v, v, 3, 2, 1, 0);
    else
        return __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0);
#else
    if constexpr (kWidth<V> == 4)
        return __builtin_shuffle(v, I32x4{3, 2, 1, 0});
    else
        return __builtin_shuffle(v, I32x8{7, 6, 5, 4, 3, 2, 1, 0});
#endif
}

// s limited to lo..hi (s > hi gives hi, s < lo gives lo), as the scalar comparisons do.
MPEG_LANE_INLINE float Clip(float s, float lo, float hi) { return s > hi ? hi : (s < lo ? lo : s); }

template <class V> MPEG_LANE_INLINE V Clip(V s, float lo, float hi)
{
    using Mask = std::conditional_t<kWidth<V> == 4, I32x4, I32x8>;
    const V high = Splat<V>(hi);
    const V low = Splat<V>(lo);
    Mask above = s > high;
    s = reinterpret_cast<V>((reinterpret_cast<Mask>(s) & ~above) | (reinterpret_cast<Mask>(high) & above));
    Mask below = s < low;
    return reinterpret_cast<V>((reinterpret_cast<Mask>(s) & ~below) | (reinterpret_cast<Mask>(low) & below));
}

// Lanes holding whole numbers within the 16-bit range, as the samples of one channel in
// interleaved frames of 1 or 2 channels: lane i goes to frames[i * channels + channel].
MPEG_LANE_INLINE void StoreSamples(float s, int16_t* frames, int channel, int)
{
    frames[channel] = static_cast<int16_t>(s);
}

template <class V> MPEG_LANE_INLINE void StoreSamples(V s, int16_t* frames, int channel, int channels)
{
    if (channels == 1) {
        using Int16 = std::conditional_t<kWidth<V> == 4, I16x4, I16x8>;
        const Int16 n = __builtin_convertvector(s, Int16);
        std::memcpy(frames, &n, sizeof n);
        return;
    }
    // A stereo frame is one 32-bit word, the first channel in its low half: the samples
    // go into their halves and the other channel's halves stay as they are.
    using Word = std::conditional_t<kWidth<V> == 4, U32x4, U32x8>;
    using Int32 = std::conditional_t<kWidth<V> == 4, I32x4, I32x8>;
    const Word n = reinterpret_cast<Word>(__builtin_convertvector(s, Int32));
    Word words;
    std::memcpy(&words, frames, sizeof words);
    if (channel == 0)
        words = (words & 0xFFFF0000u) | (n & 0xFFFFu);
    else
        words = (words & 0xFFFFu) | (n << 16);
    std::memcpy(frames, &words, sizeof words);
}

}  // namespace mpeg::lanes
