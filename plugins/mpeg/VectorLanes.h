#pragma once
// Lane types for the decoder's vector kernels. A kernel is written once as a template
// over its lane type V: float (one lane), F4 (four) or F8 (eight), with the compiler's
// vector extensions, and instantiated inside functions built for SSE2 or AVX2
// (MPEG_TARGET_AVX2). Kernels are inlined into those functions, so nothing built for
// AVX2 is ever shared with code that runs on other processors.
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

}  // namespace mpeg::lanes
