#pragma once
// The packets on the wire, built from their public layouts: the E1.31 (sACN)
// data packet with its root, framing and DMP layers; Art-Net's ArtDmx; and the
// OSC bundle of one frame (encoded by liblo). Each function returns the whole
// datagram, big-endian fields as the protocols give them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "LightFrame.h"

namespace E131 {
constexpr uint8_t kOptionStreamTerminated = 0x40;
constexpr uint8_t kDefaultPriority = 100;
constexpr std::size_t kHeaderBytes = 126;  // root, framing and DMP layers up to the first slot
}  // namespace E131

// One sACN data packet: `slots` (1..512 DMX values after the start code) for
// `universe`, from the component `cid` named `source` (cut to 63 bytes).
std::vector<uint8_t> E131DataPacket(const std::array<uint8_t, 16>& cid, const std::string& source, uint16_t universe,
    uint8_t sequence, uint8_t options, std::span<const uint8_t> slots);

// One ArtDmx packet (protocol version 14) for the 15-bit port-address. An odd
// count of slots is padded with a zero: the length must be even (2..512).
std::vector<uint8_t> ArtDmxPacket(uint16_t portAddress, uint8_t sequence, std::span<const uint8_t> slots);

// One OSC bundle (time tag "immediately") holding the frame: for the scheme,
// "/tintonia/scheme" with the count and "/tintonia/colour/N" (N from 1) with
// red, green and blue 0..1; for music, "/tintonia/voice/N" with red, green,
// blue, level and the note name.
std::vector<uint8_t> OscFrameBundle(const LightFrame& frame);
