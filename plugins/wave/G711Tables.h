#pragma once
// A-law and µ-law bytes expanded to 16-bit linear samples, after the decoding
// rules of ITU-T G.711 (tables 1a and 2a): 256 entries each, indexed by the
// byte as it stands in the file.
#include <array>
#include <cstdint>

namespace g711 {

constexpr std::int16_t ExpandALaw(std::uint8_t code)
{
    const int a = code ^ 0x55;  // even bits are sent inverted
    const int segment = (a & 0x70) >> 4;
    int magnitude = (a & 0x0F) << 4;
    if (segment == 0)
        magnitude += 8;
    else
        magnitude = (magnitude + 0x108) << (segment - 1);
    return static_cast<std::int16_t>((a & 0x80) ? magnitude : -magnitude);
}

constexpr std::int16_t ExpandMuLaw(std::uint8_t code)
{
    constexpr int kBias = 0x84;
    const int u = ~code & 0xFF;  // every bit is sent inverted
    const int magnitude = (((u & 0x0F) << 3) + kBias) << ((u & 0x70) >> 4);
    return static_cast<std::int16_t>((u & 0x80) ? kBias - magnitude : magnitude - kBias);
}

template <std::int16_t (*Expand)(std::uint8_t)> constexpr std::array<std::int16_t, 256> MakeTable()
{
    std::array<std::int16_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = Expand(static_cast<std::uint8_t>(i));
    return table;
}

constexpr std::array<std::int16_t, 256> kALaw = MakeTable<ExpandALaw>();
constexpr std::array<std::int16_t, 256> kMuLaw = MakeTable<ExpandMuLaw>();

}  // namespace g711
