/*
 * Parses a Standard MIDI File held in memory into one time-ordered event list. ReadSmf checks the
 * header, sets up a Track cursor per chunk with its first delta time, then keeps stepping
 * whichever unfinished track has the smallest tick, so the events of all tracks land in
 * song.events in tick order. Merger decodes one event per step and, through Keep, converts ticks
 * to quarters and to milliseconds under the tempo in force, which a tempo event on any track
 * changes for all later events.
 */
#include "SmfReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ByteOrder.h"
#include "SafeFile.h"

namespace {

using bytes::Be16;
using bytes::Be32;

// Songs run to a few megabytes; a larger file is not taken for one.
constexpr std::size_t kMostFileBytes = 64u << 20;

std::string At(std::size_t offset) { return "offset " + std::to_string(offset); }

// One track being read: its bytes [pos, end) and the absolute tick of its next
// event.
struct Track {
    std::size_t pos = 0;
    std::size_t end = 0;
    std::uint64_t tick = 0;
    // Running status, meaning the last channel status byte; 0 when none is in force, at the start
    // or after a system or meta event.
    std::uint8_t status = 0;
    bool finished = false;
};

// A variable-length quantity of at most 4 bytes; false when it runs past end.
bool ReadVlq(const std::uint8_t* data, std::size_t end, std::size_t& pos, std::uint32_t& value)
{
    value = 0;
    // Each byte adds 7 bits and a set high bit means more follow; e.g. 0x81 0x00 gives 1 << 7 | 0
    // = 128. A fifth byte is never read, so the result fails instead.
    for (int i = 0; i < 4; ++i) {
        if (pos >= end)
            return false;
        const std::uint8_t b = data[pos++];
        value = value << 7 | (b & 0x7F);
        if ((b & 0x80) == 0)
            return true;
    }
    return false;
}

// Appends decoded events to the song and carries the tempo and running millisecond total across
// all tracks, so it must be fed events in non-decreasing tick order.
class Merger {
public:
    Merger(const std::uint8_t* data, MidiSong& song) : data_(data), song_(song) { }

    // Reads one event of the track and the delta time after it.
    void Step(Track& t, std::string& note)
    {
        if (!ReadEvent(t)) {
            t.finished = true;
            if (note.empty())
                note = "track event at " + At(t.pos) + " runs past its chunk; the track ends there";
            return;
        }
        if (t.finished)
            return;
        if (t.pos >= t.end) {
            t.finished = true;
            return;
        }
        // The delta after this event dates the track's next event, which the merge loop compares
        // with the other tracks.
        std::uint32_t delta = 0;
        if (!ReadVlq(data_, t.end, t.pos, delta)) {
            t.finished = true;
            if (note.empty())
                note = "delta time at " + At(t.pos) + " runs past its chunk; the track ends there";
            return;
        }
        t.tick += delta;
    }

private:
    bool ReadEvent(Track& t)
    {
        if (t.pos >= t.end)
            return false;
        std::uint8_t status = data_[t.pos];
        // A data byte in status position reuses the running status and is not consumed; without
        // one, the track cannot be read any further.
        if (status < 0x80) {
            if (t.status == 0)
                return false;
            status = t.status;
        } else {
            ++t.pos;
        }
        if (status < 0xF0) {
            t.status = status;
            // Program change and channel pressure carry one data byte; other channel messages
            // carry two.
            const int length = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (t.end - t.pos < static_cast<std::size_t>(length))
                return false;
            // Data bytes are masked to 7 bits; e.g. 0x90 with note 60 and velocity 100 packs as
            // 0x643C90.
            const std::uint8_t d1 = data_[t.pos] & 0x7F;
            const std::uint8_t d2 = length == 2 ? data_[t.pos + 1] & 0x7F : 0;
            t.pos += length;
            Keep(t, status | d1 << 8 | d2 << 16, 0);
            song_.channels |= static_cast<std::uint16_t>(1u << (status & 0x0F));
            return true;
        }
        t.status = 0;
        if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length = 0;
            if (!ReadVlq(data_, t.end, t.pos, length) || t.end - t.pos < length)
                return false;
            t.pos += length;
            return true;
        }
        // Any other system status byte ends the track as unreadable.
        if (status != 0xFF || t.pos >= t.end)
            return false;
        const std::uint8_t type = data_[t.pos++];
        std::uint32_t length = 0;
        if (!ReadVlq(data_, t.end, t.pos, length) || t.end - t.pos < length)
            return false;
        const std::uint8_t* p = data_ + t.pos;
        t.pos += length;
        if (type == 0x2F) {
            t.finished = true;
        } else if (type == 0x51 && length >= 3) {
            const std::uint32_t micros = bytes::Be24(p);
            if (micros != 0) {  // a tempo of 0 would be infinitely fast: ignored
                // The index is taken before Keep appends, so it points at this event. Keep runs
                // before tempo_ changes because the time up to a tempo event passes under the old
                // tempo; e.g. 500000 microseconds then gives 120 beats per minute.
                song_.tempoEvents.push_back(song_.events.size());
                Keep(t, kMetaTempo, micros);
                tempo_ = 60'000'000.0 / micros;
            }
        } else if (type == 0x58 && length >= 4 && p[1] <= 7) {
            song_.meterEvents.push_back(song_.events.size());
            Keep(t, kMetaTimeSignature, Be32(p));
        }
        return true;
    }

    void Keep(const Track& t, std::uint32_t message, std::uint32_t meta)
    {
        // Milliseconds advance by the quarters since the last kept event at the current tempo;
        // e.g. with division 96, tick 192 is 2 quarters, which at 120 beats per minute adds 2 *
        // 500 = 1000 ms.
        const double quarters = static_cast<double>(t.tick) / song_.division;
        if (quarters != lastQuarters_) {
            lastMs_ += (quarters - lastQuarters_) * 60'000.0 / tempo_;
            lastQuarters_ = quarters;
        }
        MidiEvent e;
        // Rounding happens only when the time is stored, so errors do not build up; a total past
        // 0xFFFFFFFF ms is clamped.
        e.ms = static_cast<std::uint32_t>(std::min(std::llround(lastMs_), 0xFFFFFFFFll));
        e.quarters = static_cast<float>(quarters);
        e.message = message;
        e.meta = meta;
        song_.events.push_back(e);
    }

public:
    // Beats per minute in force; read after the merge as the song's final tempo.
    double tempo_ = MidiSong::kDefaultTempo;

private:
    const std::uint8_t* data_;
    MidiSong& song_;
    double lastQuarters_ = 0;
    double lastMs_ = 0;
};

}  // namespace

FileResult ReadSmf(const std::uint8_t* data, std::size_t size, MidiSong& song)
{
    song = MidiSong{};
    if (size < 14 || std::string(reinterpret_cast<const char*>(data), 4) != "MThd" || Be32(data + 4) != 6)
        return FileResult::Failure("offset 0: not a Standard MIDI File (no 6-byte MThd header)");
    song.format = static_cast<std::uint16_t>(Be16(data + 8));
    song.trackCount = static_cast<std::uint16_t>(Be16(data + 10));
    const std::uint32_t division = Be16(data + 12);
    if (song.format > 1)
        return FileResult::Failure("offset 8: format " + std::to_string(song.format) + " is not played");
    if (division & 0x8000)
        return FileResult::Failure("offset 12: time division in SMPTE frames is not supported");
    if (division == 0)
        return FileResult::Failure("offset 12: time division 0");
    song.division = static_cast<std::uint16_t>(division);

    std::string note;
    std::vector<Track> tracks;
    std::size_t pos = 14;
    const int count = std::min<int>(song.trackCount, MidiSong::kMaxTracks);
    for (int i = 0; i < count; ++i) {
        if (size - pos < 8 || std::string(reinterpret_cast<const char*>(data + pos), 4) != "MTrk")
            return FileResult::Failure(At(pos) + ": track " + std::to_string(i + 1) + " has no MTrk chunk");
        const std::uint32_t length = Be32(data + pos + 4);
        Track t;
        t.pos = pos + 8;
        // A length past the file is cut to the bytes present; e.g. a length of 100 with 40 bytes
        // left reads 40 and records the note.
        t.end = t.pos + std::min<std::size_t>(length, size - t.pos);
        if (t.end - t.pos < length && note.empty())
            note = "track " + std::to_string(i + 1) + " is cut short by the end of the file";
        pos = t.end;
        std::uint32_t delta = 0;
        if (length == 0 || !ReadVlq(data, t.end, t.pos, delta))
            t.finished = true;
        t.tick = delta;
        tracks.push_back(t);
    }

    Merger merger(data, song);
    for (;;) {
        Track* next = nullptr;
        // Strict < means that on equal ticks the earlier track goes first.
        for (Track& t : tracks)
            if (!t.finished && (!next || t.tick < next->tick))
                next = &t;
        if (!next)
            break;
        merger.Step(*next, note);
    }
    song.finalTempo = merger.tempo_;
    return note.empty() ? FileResult::Success() : FileResult::Partial(note);
}

FileResult ReadSmfFile(const std::string& path, MidiSong& song)
{
    std::string bytes;
    if (FileResult r = LoadWholeFile(path, bytes, kMostFileBytes); !r)
        return r;
    FileResult r = ReadSmf(bytes::AsBytes(bytes.data()), bytes.size(), song);
    if (!r)
        r.error = path + ": " + r.error;
    return r;
}
