#pragma once
// Standard MIDI File reading: the tracks of a format 0 or 1 file merged into one
// list of timed events.
//
// Kept are channel messages (running status allowed), tempo and time-signature
// meta events; every other meta event and system-exclusive message is skipped by
// its length. Times are quarter notes (ticks / time division) and milliseconds
// from the start, accumulated in double precision under the tempo in force
// (100 beats per minute until the first tempo event).
//
// Every length in the file is checked against the data: a track chunk longer
// than the file is cut at its end, and a track whose event runs past its chunk
// ends there (both noted in the result). A file without the header, with a bad
// track chunk, a time division of 0 or in SMPTE frames fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FileResult.h"

// One event. `message` is a short message (status + 256 x data1 + 65536 x data2);
// meta events have status 0xFF and their type as data1, and their data in
// `meta`: tempo = microseconds per quarter note, time signature = numerator << 24
// | denominator exponent << 16 | clocks << 8 | 32nds.
struct MidiEvent {
    std::uint32_t ms = 0;
    float quarters = 0;
    std::uint32_t message = 0;
    std::uint32_t meta = 0;
};
static_assert(sizeof(MidiEvent) == 16);

constexpr std::uint32_t kMetaTempo = 0x51FF;
constexpr std::uint32_t kMetaTimeSignature = 0x58FF;

struct MidiSong {
    static constexpr int kMaxTracks = 256;
    static constexpr double kDefaultTempo = 100;

    std::uint16_t format = 0;
    std::uint16_t trackCount = 0;
    std::uint16_t division = 0;  // ticks per quarter note
    std::vector<MidiEvent> events;
    std::vector<std::size_t> tempoEvents;  // indices into events
    std::vector<std::size_t> meterEvents;
    double finalTempo = kDefaultTempo;  // beats per minute after the last event
    std::uint16_t channels = 0;         // bit c: the file has events on channel c

    std::uint32_t LengthMs() const { return events.empty() ? 0 : events.back().ms; }
    bool HasChannel(int channel) const { return channel >= 0 && channel < 16 && (channels >> channel & 1) != 0; }
};

FileResult ReadSmf(const std::uint8_t* data, std::size_t size, MidiSong& song);
FileResult ReadSmfFile(const std::string& path, MidiSong& song);
