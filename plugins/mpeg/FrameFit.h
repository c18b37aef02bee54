#pragma once
#include "FrameHeader.h"

#include <cstddef>
#include <cstdint>

namespace mpeg {

// Whether one frame's own fields fit inside it, as they do in every frame an encoder
// writes: a layer I or II frame holds its bit allocation, scale factors and samples and
// uses no forbidden allocation; a layer III frame holds its side information, whose
// values are allowed, and its granules take no more bits than the frame and the bit
// reservoir it points back into can give. A Xing/Info/VBRI frame fits. Checks only; the
// frame's audio is not synthesised.
struct FrameFit {
    bool fits = false;
    bool silent = true;     // no subband or granule carries any sound
    int mainDataBegin = 0;  // layer III: bytes taken from the main data of earlier frames
    int mainDataBytes = 0;  // layer III: main-data bytes this frame carries

    // frame holds frameBytes bytes from its header on; freeFormatKbps is the bit rate
    // measured for a free-format stream (0 otherwise).
    static FrameFit Check(const uint8_t* frame, size_t frameBytes, const FrameHeader& header, int freeFormatKbps);
};

}  // namespace mpeg
