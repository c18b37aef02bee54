#pragma once
// The music tests' sound: a WAVE file of sines at the given frequencies sharing
// a peak amplitude (16384 on the 16-bit scale, half of full scale, unless told),
// in any sample coding the WAVE source reads; every channel carries the same
// sound.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

struct ToneFormat {
    uint16_t bits = 16;
    bool isFloat = false;
    uint16_t channels = 1;
    bool extensible = false;  // tag 0xFFFE with the coding in the sub-format
    double amplitude = 16384;
    char law = 0;  // 'A' or 'u': 8-bit A-law or µ-law bytes (bits 8)
};

// The G.711 code of a 16-bit sample, by the standard's segment rule (written
// here apart from the reader's expansion tables, so each checks the other).
inline uint8_t CompressG711(double value, char law)
{
    int x = static_cast<int>(std::lround(value));
    const bool negative = x < 0;
    if (law == 'u') {
        x = std::min(negative ? -x : x, 32635) + 0x84;
        const int exponent = static_cast<int>(std::log2(x)) - 7;
        const int mantissa = (x >> (exponent + 3)) & 0x0F;
        return static_cast<uint8_t>(~((negative ? 0x80 : 0) | exponent << 4 | mantissa));
    }
    x = std::min(negative ? -x - 1 : x, 32767);
    const int exponent = x < 256 ? 0 : static_cast<int>(std::log2(x)) - 7;
    const int mantissa = (x >> (exponent == 0 ? 4 : exponent + 3)) & 0x0F;
    return static_cast<uint8_t>(((negative ? 0 : 0x80) | exponent << 4 | mantissa) ^ 0x55);
}

inline void WriteToneWave(
    const std::string& path, uint32_t rate, const std::vector<double>& hz, double seconds, ToneFormat format = {})
{
    std::vector<uint8_t> bytes;
    auto put = [&bytes](uint64_t v, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    };
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    const uint32_t sampleBytes = format.bits / 8u;
    const uint32_t blockAlign = sampleBytes * format.channels;
    const uint32_t dataBytes = frames * blockAlign;
    const uint32_t fmtBytes = format.extensible ? 40 : 16;

    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    put(4 + 8 + fmtBytes + 8 + dataBytes, 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(fmtBytes, 4);
    const uint16_t coding = format.law == 'A' ? 6 : format.law == 'u' ? 7 : format.isFloat ? 3 : 1;
    put(format.extensible ? 0xFFFE : coding, 2);
    put(format.channels, 2);
    put(rate, 4);
    put(rate * blockAlign, 4);
    put(blockAlign, 2);
    put(format.bits, 2);
    if (format.extensible) {
        put(22, 2);
        put(format.bits, 2);
        put(format.channels == 1 ? 0x4 : 0x3, 4);
        put(coding, 2);
        bytes.insert(bytes.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    }
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        double v = 0;
        for (double f : hz) v += format.amplitude / hz.size() * std::sin(2 * M_PI * f * i / rate);
        for (int c = 0; c < format.channels; ++c) {
            if (format.law) {
                put(CompressG711(v, format.law), 1);
            } else if (format.isFloat && format.bits == 32) {
                const float f = static_cast<float>(v / 32768);
                uint32_t raw;
                std::memcpy(&raw, &f, 4);
                put(raw, 4);
            } else if (format.isFloat) {
                const double d = v / 32768;
                uint64_t raw;
                std::memcpy(&raw, &d, 8);
                put(raw, 8);
            } else if (format.bits == 8) {
                put(static_cast<uint64_t>(std::lround(v / 256) + 128), 1);
            } else {
                put(static_cast<uint64_t>(std::llround(std::ldexp(v, format.bits - 16))),
                    static_cast<int>(sampleBytes));
            }
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
