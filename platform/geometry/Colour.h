#pragma once
// Colours as packed values 0x00BBGGRR, with the one value no colour can have.
#include <cstdint>

namespace geo {

using Colour = uint32_t;

constexpr Colour Rgb(int r, int g, int b)
{
    return uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
}
constexpr int RedOf(Colour c) { return int(c & 0xFF); }
constexpr int GreenOf(Colour c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(Colour c) { return int((c >> 16) & 0xFF); }
constexpr Colour kInvalidColour = 0xFFFFFFFF;

}  // namespace geo
