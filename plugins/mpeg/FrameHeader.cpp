/*
 * Turns a 32-bit MPEG audio frame header into a FrameHeader, rejecting reserved or forbidden field
 * values, and derives the frame length and layer III side-information size from the parsed fields.
 * Parse fills a local copy and writes out only on success, so a rejected word leaves out
 * untouched.
 */
#include "FrameHeader.h"

#include "ByteOrder.h"
#include "FrameHeaderTables.h"

namespace mpeg {

bool FrameHeader::Parse(const uint8_t* bytes, FrameHeader& out) { return Parse(bytes::Be32(bytes), out); }

bool FrameHeader::Parse(uint32_t word, FrameHeader& out)
{
    // The top 11 bits are the frame sync, and every one of them must be set.
    if ((word & 0xFFE00000u) != 0xFFE00000u)
        return false;
    int versionBits = (word >> 19) & 3;  // 0 MPEG 2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    int layerBits = (word >> 17) & 3;    // 0 reserved, 1 layer III, 2 layer II, 3 layer I
    int bitRateIndex = (word >> 12) & 15;
    int rateIndex = (word >> 10) & 3;
    int emphasis = word & 3;
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 15 || rateIndex == 3 || emphasis == 2)
        return false;

    FrameHeader h;
    h.version = versionBits == 3 ? MpegVersion::Mpeg1 : versionBits == 2 ? MpegVersion::Mpeg2 : MpegVersion::Mpeg25;
    h.layer = 4 - layerBits;
    h.hasCrc = ((word >> 16) & 1) == 0;
    h.bitRateIndex = bitRateIndex;
    // Row 1 of kBitRates serves both MPEG-2 and MPEG 2.5; index 0 yields 0, the free-format rate.
    h.bitRateKbps = kBitRates[h.IsLowSampleRate() ? 1 : 0][h.layer - 1][bitRateIndex];
    h.sampleRateIndex = rateIndex;
    h.sampleRate = static_cast<int>(kSampleRates[static_cast<int>(h.version)][rateIndex]);
    h.padding = ((word >> 9) & 1) != 0;
    h.mode = static_cast<ChannelMode>((word >> 6) & 3);
    h.modeExtension = (word >> 4) & 3;
    h.emphasis = emphasis;
    h.channels = h.mode == ChannelMode::Mono ? 1 : 2;
    if (h.layer == 1)
        h.samplesPerFrame = 384;
    else if (h.layer == 2 || !h.IsLowSampleRate())
        h.samplesPerFrame = 1152;
    else
        h.samplesPerFrame = 576;
    // Free format has no rate to derive a length from, so frameBytes stays 0.
    h.frameBytes = bitRateIndex == 0 ? 0 : h.FrameBytesFor(h.bitRateKbps);
    out = h;
    return true;
}

int FrameHeader::FrameBytesFor(int kbps) const
{
    int64_t bitsPerSecond = int64_t(kbps) * 1000;
    if (layer == 1)
        return static_cast<int>((12 * bitsPerSecond / sampleRate + (padding ? 1 : 0)) * 4);
    int64_t bytesPerSlot = samplesPerFrame / 8;  // 144 or 72
    // For example, layer III at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100, truncated to
    // 417 bytes, or 418 with padding.
    return static_cast<int>(bytesPerSlot * bitsPerSecond / sampleRate + (padding ? 1 : 0));
}

int FrameHeader::SideInfoBytes() const
{
    if (!IsLowSampleRate())
        return channels == 1 ? 17 : 32;
    return channels == 1 ? 9 : 17;
}

}  // namespace mpeg
