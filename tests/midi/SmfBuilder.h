/*
 * Assembles Standard MIDI File bytes in memory. Track collects delta times and raw event bytes
 * without checking them, File wraps the tracks in an MThd header and MTrk chunks, and Write saves
 * the result. Tests build both valid and deliberately broken files this way.
 */
#pragma once
// Builds Standard MIDI Files byte by byte for the tests.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace smf {

using Bytes = std::vector<std::uint8_t>;

inline void Be(Bytes& out, std::uint32_t value, int bytes)
{
    // Big-endian: the low `bytes` bytes of value, most significant first, so 6 over 4 bytes gives
    // 00 00 00 06.
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void Vlq(Bytes& out, std::uint32_t value)
{
    // Seven bits per byte, most significant group first, with the top bit set on every byte but
    // the last: 480 becomes 0x83 0x60; five groups cover 32 bits.
    std::uint8_t stack[5];
    int n = 0;
    do {
        stack[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n > 1) out.push_back(stack[--n] | 0x80);
    out.push_back(stack[0]);
}

// A track: delta time + raw event bytes, in order.
struct Track {
    Bytes body;
    Track& Event(std::uint32_t delta, const Bytes& bytes)
    {
        Vlq(body, delta);
        // No running status is applied and nothing is checked, so a test can leave out a status
        // byte on purpose.
        body.insert(body.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Track& Tempo(std::uint32_t delta, std::uint32_t micros)
    {
        // Microseconds per quarter as three big-endian bytes.
        return Event(delta,
            {0xFF, 0x51, 3, Bytes::value_type(micros >> 16), Bytes::value_type(micros >> 8),
                Bytes::value_type(micros)});
    }
    Track& Meter(std::uint32_t delta, int numerator, int exponent)
    {
        // Numerator and the power-of-two exponent of the denominator, then 24 and 8 for clocks per
        // click and 32nds per quarter.
        return Event(delta, {0xFF, 0x58, 4, Bytes::value_type(numerator), Bytes::value_type(exponent), 24, 8});
    }
    Track& End(std::uint32_t delta = 0) { return Event(delta, {0xFF, 0x2F, 0}); }
};

inline Bytes File(const std::vector<Track>& tracks, std::uint16_t division = 480, std::uint16_t format = 1)
{
    Bytes out = {'M', 'T', 'h', 'd'};
    Be(out, 6, 4);
    Be(out, format, 2);
    Be(out, static_cast<std::uint32_t>(tracks.size()), 2);
    Be(out, division, 2);
    for (const Track& t : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // The chunk length is the body size as built, so a track without End has no end-of-track
        // event.
        Be(out, static_cast<std::uint32_t>(t.body.size()), 4);
        out.insert(out.end(), t.body.begin(), t.body.end());
    }
    return out;
}

inline void Write(const std::string& path, const Bytes& bytes)
{
    // A failed write is not reported.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One note 69 at velocity 127 on channel 0 with volume 127, held `ms` at 120 bpm.
inline Bytes HeldA4(std::uint32_t quarters = 4)
{
    Track t;
    // Each quarter is 480 ticks, 500 ms at tempo 500000, so the default four quarters last 2000
    // ms.
    t.Tempo(0, 500000).Event(0, {0xB0, 7, 127}).Event(0, {0x90, 69, 127}).Event(480 * quarters, {0x80, 69, 0}).End();
    return File({t});
}

}  // namespace smf
