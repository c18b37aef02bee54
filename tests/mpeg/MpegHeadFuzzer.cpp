// libFuzzer entry: any bytes as the head of a file, as --info and the player read it: the
// ID3v2 size, the first frame with its Xing/Info or VBRI count checked against a file size
// taken from the input, and the seek table.
#include "StreamHead.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    // The first 8 bytes give the file size (up to 2^40) so that counts meet every size.
    uint64_t fileSize = 0;
    std::memcpy(&fileSize, data, 8);
    fileSize &= (uint64_t(1) << 40) - 1;
    data += 8;
    size -= 8;
    const int64_t tag = mpeg::StreamHead::Id3v2Size(data, size);
    const size_t at = tag > 0 && static_cast<uint64_t>(tag) < size ? static_cast<size_t>(tag) : 0;
    const mpeg::StreamHead head = mpeg::StreamHead::Analyse(data + at, size - at, static_cast<int64_t>(fileSize), tag);
    if (!head.valid)
        return 0;
    if (head.bitRateKbps < 0 || head.durationMs < 0 || (head.exactDuration && head.frameCount < 0))
        __builtin_trap();
    for (double f : {0.0, 0.25, 0.999, 1.0}) {
        const double to = head.FractionToFileFraction(f);
        if (!(to >= 0.0 && to <= 1.0))
            __builtin_trap();
    }
    head.OffsetToFraction(static_cast<int64_t>(fileSize / 2));
    return 0;
}
