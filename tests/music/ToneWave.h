#pragma once
// The music tests' sound: a mono 16-bit WAVE file of sines at the given
// frequencies sharing amplitude 16384.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline void WriteToneWave(const std::string& path, uint32_t rate, const std::vector<double>& hz, double seconds)
{
    auto put = [](std::ofstream& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put(out, 36 + frames * 2, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, rate, 4);
    put(out, rate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        double v = 0;
        for (double f : hz) v += 16384 / hz.size() * std::sin(2 * M_PI * f * i / rate);
        put(out, static_cast<uint16_t>(std::lround(v)), 2);
    }
}
