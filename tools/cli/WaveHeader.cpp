/*
 * Builds the WAVE header for PCM samples field by field: the RIFF size, a 16-byte fmt chunk with
 * format tag 1, then the data chunk's size.
 */
#include "WaveHeader.h"

#include "ByteWriter.h"

std::string PcmWaveHeader(std::uint32_t rate, std::uint32_t channels, std::uint32_t bits, std::uint32_t dataBytes)
{
    constexpr std::uint16_t kPcm = 1;
    // The block is the bytes per sample frame. E.g. 2 channels × 16 bits / 8 = 4, giving a byte
    // rate of 44100 × 4 = 176400.
    const std::uint32_t block = channels * bits / 8;
    ByteWriter h;
    h.Bytes("RIFF");
    // An unknown size stays unknown here, rather than having 36 added to it.
    h.U32(dataBytes == kUnknownWaveSize ? kUnknownWaveSize : 36 + dataBytes);
    h.Bytes("WAVEfmt ");
    h.U32(16);
    h.U16(kPcm);
    h.U16(static_cast<std::uint16_t>(channels));
    h.U32(rate);
    h.U32(rate * block);
    h.U16(static_cast<std::uint16_t>(block));
    h.U16(static_cast<std::uint16_t>(bits));
    h.Bytes("data");
    h.U32(dataBytes);
    return std::move(h.Data());
}
