#pragma once
// ForRowBands: work on rows 0..rows-1 shared among the processor's cores (two
// to four bands of neighbouring rows), the first band on the calling thread,
// returning when every band is done. A job of fewer than kBandPixels pixels,
// or one a thread cannot be started for, runs on the calling thread alone.
// Bands never share a row; the work must not touch rows outside its band.
#include <cstdint>
#include <functional>

constexpr int64_t kBandPixels = 1 << 18;

void ForRowBands(int rows, int64_t pixelsPerRow, const std::function<void(int top, int bottom)>& work);
