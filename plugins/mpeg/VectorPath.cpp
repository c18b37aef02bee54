/*
 * Scalar is always runnable, SSE2 whenever built for x86-64, and AVX2 only after a processor
 * check; BestVectorPath makes that check once, on its first call, and keeps the result.
 */
#include "VectorPath.h"

namespace mpeg {

bool VectorPathAvailable(VectorPath path)
{
    switch (path) {
    case VectorPath::Scalar: return true;
#if defined(__x86_64__)
    case VectorPath::Sse2: return true;
    case VectorPath::Avx2: __builtin_cpu_init(); return __builtin_cpu_supports("avx2");
#else
    case VectorPath::Sse2:
    case VectorPath::Avx2: return false;
#endif
    }
    // Reached only by values outside the enum.
    return false;
}

VectorPath BestVectorPath()
{
    static const VectorPath best = VectorPathAvailable(VectorPath::Avx2) ? VectorPath::Avx2
        : VectorPathAvailable(VectorPath::Sse2)                          ? VectorPath::Sse2
                                                                         : VectorPath::Scalar;
    return best;
}

}  // namespace mpeg
