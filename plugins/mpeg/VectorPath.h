#pragma once

namespace mpeg {

// Which instruction set the filterbank and the IMDCT run their inner loops on. Every
// path computes the same operations in the same order per value (no fused multiply-add),
// so all of them give bit for bit the same samples; they differ only in speed.
enum class VectorPath {
    Scalar,  // one value at a time
    Sse2,    // four lanes, every x86-64 processor
    Avx2,    // eight lanes, picked when the processor has AVX2
};

// The fastest path this processor runs.
VectorPath BestVectorPath();
// Whether this processor (and this build) can run the path.
bool VectorPathAvailable(VectorPath path);

}  // namespace mpeg
