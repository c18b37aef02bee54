/*
 * Reads three tags as primaries; only when all parse are matrices computed, against
 * WhitePointOfTemperature(6500).
 */
#include <cstddef>
#include <cstdint>

#include "MonitorState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XyzValue primaries[3];
    const char* tags[3] = {"rXYZ", "gXYZ", "bXYZ"};
    bool all = true;
    // The parse stands before && so every tag is parsed even after one fails.
    for (int i = 0; i < 3; ++i) all = ParseXyzTag(data, size, tags[i], primaries[i]).ok && all;
    if (all) {
        MonitorState state;
        state.ComputeMatrices(primaries, WhitePointOfTemperature(6500));
    }
    return 0;
}
