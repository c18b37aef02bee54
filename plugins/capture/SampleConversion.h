#pragma once
// The capture source's sample conversion: blocks of samples in whatever coding
// the input device gives (8, 16 or 32 bits, signed or unsigned integers or
// IEEE singles, either byte order: an SDL audio format word) become the 16-bit
// signed samples the analyser reads. Floats are scaled from -1..1, clipped,
// NaN as silence; wider integers keep their most significant 16 bits.
#include <cstddef>
#include <cstdint>

namespace capture {

// Bytes per sample of a format word; 0 for a coding it cannot convert.
int SampleBytes(std::uint16_t format);

// Converts the whole samples of `bytes` input bytes into out (room for
// bytes / SampleBytes values); returns the samples written, 0 for an unknown coding.
std::size_t ToSigned16(const std::uint8_t* in, std::size_t bytes, std::uint16_t format, std::int16_t* out);

}  // namespace capture
