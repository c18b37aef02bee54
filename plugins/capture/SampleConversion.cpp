/*
 * Turns blocks of device samples into 16-bit signed samples. ToSigned16 checks the coding with
 * SampleBytes and reads each sample's bytes through RawValue, then either scales a float through
 * FromFloat or centres and shifts an integer to 16 bits. Trailing bytes that make no whole sample
 * are ignored.
 */
#include "SampleConversion.h"

#include <SDL_audio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace capture {

namespace {

// The sample's bytes as an unsigned value of its own width, little-endian order restored.
std::uint32_t RawValue(const std::uint8_t* p, int size, bool bigEndian)
{
    // For a little-endian 16-bit sample stored as 0x34 0x12, the last byte is taken first, giving
    // 0x1234.
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        const std::uint8_t byte = bigEndian ? p[i] : p[size - 1 - i];
        value = (value << 8) | byte;
    }
    return value;
}

std::int16_t FromFloat(std::uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isnan(f))
        return 0;
    // 0.5 gives 16384, and 1.0 gives 32768, which is clipped to 32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(double(f) * 32768.0, -32768.0, 32767.0)));
}

}  // namespace

int SampleBytes(std::uint16_t format)
{
    const int bits = SDL_AUDIO_BITSIZE(format);
    if (SDL_AUDIO_ISFLOAT(format))
        return bits == 32 ? 4 : 0;
    return bits == 8 || bits == 16 || bits == 32 ? bits / 8 : 0;
}

std::size_t ToSigned16(const std::uint8_t* in, std::size_t bytes, std::uint16_t format, std::int16_t* out)
{
    const int size = SampleBytes(format);
    if (size == 0 || !in || !out)
        return 0;
    const bool bigEndian = SDL_AUDIO_ISBIGENDIAN(format);
    const bool isFloat = SDL_AUDIO_ISFLOAT(format);
    const bool isSigned = SDL_AUDIO_ISSIGNED(format);
    const std::size_t count = bytes / std::size_t(size);
    // 8-bit samples move up by 8 bits, 16-bit samples stay as they are, and 32-bit samples keep
    // their top 16 bits. An unsigned 8-bit 0xFF becomes 0x7F after the flip, then 32512.
    const int shift = size * 8 - 16;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t value = RawValue(in + i * std::size_t(size), size, bigEndian);
        if (isFloat) {
            out[i] = FromFloat(value);
            continue;
        }
        // Unsigned samples are centred by flipping their top bit.
        if (!isSigned)
            value ^= 1u << (size * 8 - 1);
        if (shift >= 0)
            out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value >> shift));
        else
            out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value << -shift));
    }
    return count;
}

}  // namespace capture
