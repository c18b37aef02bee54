/*
 * Splits rows into up to four bands of neighbouring rows and starts a thread for each band after
 * the first. The caller runs the first band itself, then joins every helper before returning;
 * small jobs stay on one thread.
 */
#include "RowBands.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

void ForRowBands(int rows, int64_t pixelsPerRow, const std::function<void(int top, int bottom)>& work)
{
    if (rows <= 0)
        return;
    const int cores = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    const int bands = int64_t(rows) * pixelsPerRow < kBandPixels ? 1 : std::min(cores, rows);
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band) {
        // Band edges split the rows evenly: 10 rows in 3 bands give 0..3 on the caller, then 3..6
        // and 6..10 on helpers.
        const int top = int(int64_t(rows) * band / bands), bottom = int(int64_t(rows) * (band + 1) / bands);
        try {
            helpers.emplace_back(work, top, bottom);
        } catch (const std::system_error&) {
            // No thread to be had: the rest is done here.
            work(top, rows);
            break;
        }
    }
    work(0, int(int64_t(rows) / bands));
    for (std::thread& t : helpers) t.join();
}
