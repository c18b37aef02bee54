// NotesScore: how well each analysis follows the notes.
//
//   NotesScore [--soundfont SF2] [--ath ATH.DAT] [--rate HZ] [--keep DIR] [--song NAME]
// generates a few songs (block chords, a melody over a bass, arpeggios; several General MIDI instruments), renders
// each with FluidSynth and scores both analyses on the rendering.
//   NotesScore [--ath ATH.DAT] --list FILE
// scores renderings made elsewhere: each line of FILE is "NAME SONG.mid SONG.wav"; the truth is the notes of the MIDI
// file outside the percussion channel (channel 10), a note held on by the sustain pedal sounding until the pedal
// is let go; --seconds S scores the first S seconds only, --totals prints only the totals.
// bench/notes/score-songs.sh renders songs of installed packages with TiMidity and FluidSynth this way.
//   NotesScore --cut SECONDS IN.mid OUT.mid
// writes the first SECONDS of a MIDI file as a single-track file (for renderers that cannot stop early).
//
// The analyser runs over the rendering as the music panel does (each analysis its own pull, every 1024 frames), and
// each frame's voices are compared with the notes the score holds during that block:
//   pitch class  share of voice level on a pitch class that sounds
//   exact note   share of voice level on a note that sounds
//   found        share of the notes held through the block that are a voice
// and the CPU time of one Notes frame is given in microseconds; --notes scores the Notes analysis alone. --song NAME
// scores that song alone and prints the Notes analysis frame by frame (held notes, then each voice's note and level).
// --keep writes each generated song as DIR/NAME.mid and its rendering as DIR/NAME.wav, for `tintonia-cli analyse
// --analysis notes DIR/NAME.wav`.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "HearingThreshold.h"
#include "MusicAnalyser.h"
#include "PieceSummary.h"

namespace {

// One played note: a MIDI channel, a General MIDI program, a key, a velocity, and its start and
// end times in seconds.
struct Note {
    int channel, program, key, velocity;
    double start, end;  // seconds
};

// The length in seconds is the end of the last note plus a 0.5 s tail, kept up to date by Add.
struct Song {
    std::string name;
    std::vector<Note> notes;
    double length = 0;
};

// Appends a note lasting `seconds` and extends the song so that it runs 0.5 s past this note's
// end.
void Add(Song& song, int channel, int program, int key, int velocity, double start, double seconds)
{
    song.notes.push_back({channel, program, key, velocity, start, start + seconds});
    song.length = std::max(song.length, start + seconds + 0.5);
}

// Roots and chord qualities of a few common progressions (semitones above C).
const int kProgressions[][4] = {{0, 9, 5, 7}, {2, 7, 0, 0}, {9, 5, 0, 7}, {0, 5, 7, 5}};
// Matches kProgressions entry for entry, so progression 0 with its minor flag at index 1 gives C,
// A minor, F, G.
const bool kMinor[][4] = {{false, true, false, false}, {true, false, false, false}, {true, false, false, false},
    {false, false, false, false}};

// Root, third (3 semitones when minor, 4 when major) and fifth above octaveC; for example Triad(9,
// true, 60) gives {69, 72, 76}.
std::vector<int> Triad(int root, bool minor, int octaveC)
{
    return {octaveC + root, octaveC + root + (minor ? 3 : 4), octaveC + root + 7};
}

std::vector<Song> MakeSongs()
{
    // A fixed seed makes the random melodies the same on every run, so scores can be compared.
    std::mt19937 random(29);
    std::vector<Song> songs;
    // A beat of 0.5 s makes a four-beat bar 2 s and each eight-bar song 16 s of notes.
    const double beat = 0.5;

    // Block chords on the piano, then on strings, a bar each.
    for (int program : {0, 48}) {
        Song s{program == 0 ? "chords-piano" : "chords-strings", {}, 0};
        for (int bar = 0; bar < 8; ++bar) {
            // Bars 0 to 3 use progression 0 and bars 4 to 7 use progression 1.
            const int p = bar / 4 % 4;
            const auto chord = Triad(kProgressions[p][bar % 4], kMinor[p][bar % 4], 60);
            // Each chord is held for 1.95 s, so it ends 50 ms before the next bar begins.
            for (int key : chord) Add(s, 0, program, key, 90, bar * 4 * beat, 4 * beat - 0.05);
        }
        songs.push_back(s);
    }

    // A melody over a bass: flute over acoustic bass, then trumpet over fingered bass.
    const int kScale[] = {0, 2, 4, 5, 7, 9, 11};
    for (int variant = 0; variant < 2; ++variant) {
        Song s{variant == 0 ? "melody-flute-bass" : "melody-trumpet-bass", {}, 0};
        const int lead = variant == 0 ? 73 : 56, bass = variant == 0 ? 32 : 33;
        // A random walk over two octaves of the major scale: each step moves -2 to +2 degrees,
        // clamped to 0 to 13.
        int degree = 4;
        for (int bar = 0; bar < 8; ++bar) {
            // Variant 0 follows progression 0 and variant 1 follows progression 2.
            const int root = kProgressions[variant * 2][bar % 4];
            Add(s, 1, bass, 36 + root, 100, bar * 4 * beat, 2 * beat - 0.05);
            // The second half-bar plays the root's fifth, wrapped within the octave, so the bass
            // stays between keys 36 and 47.
            Add(s, 1, bass, 36 + (root + 7) % 12, 95, bar * 4 * beat + 2 * beat, 2 * beat - 0.05);
            for (int step = 0; step < 4; ++step) {
                degree = std::clamp(degree + static_cast<int>(random() % 5) - 2, 0, 13);
                // Maps a degree to a key from 60 upward; degree 4 gives 72 + 7 - 12 = 67, and
                // degree 13 gives 72 + 11 + 12 - 12 = 83.
                const int key = 72 + kScale[degree % 7] + 12 * (degree / 7) - 12;
                Add(s, 0, lead, key, 85, (bar * 4 + step) * beat, beat - 0.05);
            }
        }
        songs.push_back(s);
    }

    // Arpeggios: nylon guitar, then harp, each note held to the end of its bar.
    for (int program : {24, 46}) {
        Song s{program == 24 ? "arpeggio-guitar" : "arpeggio-harp", {}, 0};
        for (int bar = 0; bar < 8; ++bar) {
            // The arpeggios use progression 2 for bars 0 to 3 and progression 3 for bars 4 to 7.
            const int p = (bar / 4 + 2) % 4;
            auto chord = Triad(kProgressions[p][bar % 4], kMinor[p][bar % 4], 48);
            // Adding the root an octave up gives four notes, and the eight half-beat steps go
            // through them twice.
            chord.push_back(chord[0] + 12);
            const double start = bar * 4 * beat;
            for (int i = 0; i < 8; ++i) {
                const double at = start + i * beat / 2;
                // Each note lasts one beat, cut to end 50 ms before the bar ends; step 7 starts
                // 1.75 s into the bar and so lasts 0.2 s.
                Add(s, 0, program, chord[i % 4], 90, at, std::min(beat, start + 4 * beat - at - 0.05));
            }
        }
        songs.push_back(s);
    }

    // Electric piano chords with a bass and a vibraphone line together.
    {
        Song s{"band-epiano-vibes-bass", {}, 0};
        for (int bar = 0; bar < 8; ++bar) {
            const int root = kProgressions[1][bar % 4];
            const bool minor = kMinor[1][bar % 4];
            // Programs 4, 32 and 11 are electric piano, bass and vibraphone on channels 0, 1 and
            // 2.
            for (int key : Triad(root, minor, 60)) Add(s, 0, 4, key, 70, bar * 4 * beat, 4 * beat - 0.05);
            Add(s, 1, 32, 36 + root, 100, bar * 4 * beat, 4 * beat - 0.05);
            // The vibraphone plays the chord's third and then its fifth, 72 semitones above C plus
            // the interval; a D minor bar gives 77 and then 81.
            for (int step = 0; step < 2; ++step)
                Add(s, 2, 11, 79 + Triad(root, minor, 0)[step + 1] - 7, 95, (bar * 4 + step * 2) * beat,
                    2 * beat - 0.05);
        }
        songs.push_back(s);
    }
    return songs;
}

// A Standard MIDI File's events on one time line: every track merged by tick,
// each event with its time in seconds after the tempo changes before it.
struct MidiEvent {
    // The tick is counted from the start of the event's own track; after the merge it orders
    // events from all tracks.
    uint32_t tick = 0;
    double seconds = 0;
    std::vector<uint8_t> bytes;  // status byte first; meta events as FF type data
};

// Reads the whole file into memory, walks the header's number of chunks, decodes every MTrk chunk
// into events, and then merges them by tick and converts ticks to seconds; it returns false only
// for a missing header or a division that is not in ticks per beat.
bool ReadMidiEvents(const std::string& path, std::vector<MidiEvent>& events, int& division)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto be = [&file](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | file[at + i];
        return v;
    };
    if (file.size() < 14 || std::memcmp(file.data(), "MThd", 4) != 0)
        return false;
    // Chunks that are not MTrk still count toward this number of tracks.
    const int tracks = static_cast<int>(be(10, 2));
    division = static_cast<int>(be(12, 2));
    if (division <= 0 || division >= 0x8000)
        return false;  // SMPTE time is not used by these songs
    // Skips the header chunk by its own declared length.
    size_t at = 8 + be(4, 4);
    int order = 0;
    std::vector<std::pair<int, MidiEvent>> all;
    for (int t = 0; t < tracks && at + 8 <= file.size(); ++t) {
        // A chunk whose declared length runs past the end of the file is cut at the file's end.
        const size_t end = std::min(file.size(), at + 8 + be(at + 4, 4));
        const bool isTrack = std::memcmp(file.data() + at, "MTrk", 4) == 0;
        size_t p = at + 8;
        at = end;
        if (!isTrack)
            continue;
        uint32_t tick = 0;
        uint8_t running = 0;
        // Reads a variable-length number of at most four bytes and stops early at the chunk's end.
        auto varLen = [&]() {
            uint32_t v = 0;
            for (int i = 0; i < 4 && p < end; ++i) {
                const uint8_t b = file[p++];
                v = v << 7 | (b & 0x7F);
                if (!(b & 0x80))
                    break;
            }
            return v;
        };
        while (p < end) {
            tick += varLen();
            if (p >= end)
                break;
            uint8_t status = file[p];
            MidiEvent e;
            e.tick = tick;
            if (status == 0xFF) {
                if (p + 2 > end)
                    break;
                const uint8_t type = file[p + 1];
                p += 2;
                const uint32_t length = varLen();
                if (p + length > end)
                    break;
                e.bytes = {0xFF, type};
                e.bytes.insert(
                    e.bytes.end(), file.begin() + static_cast<long>(p), file.begin() + static_cast<long>(p + length));
                p += length;
                // An end-of-track event stops this track even if the chunk has bytes after it.
                if (type == 0x2F)
                    break;
            } else if (status == 0xF0 || status == 0xF7) {
                ++p;
                const uint32_t length = varLen();
                if (p + length > end)
                    break;
                e.bytes = {status};
                e.bytes.insert(
                    e.bytes.end(), file.begin() + static_cast<long>(p), file.begin() + static_cast<long>(p + length));
                p += length;
            } else {
                // A data byte in status position reuses the last channel status (running status);
                // with none seen yet, the rest of the track is dropped.
                if (status & 0x80)
                    running = status, ++p;
                else if (!running)
                    break;
                status = running;
                // Program change (C0) and channel pressure (D0) carry one data byte; every other
                // channel message carries two.
                const int data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                if (p + data > end)
                    break;
                e.bytes = {status};
                for (int i = 0; i < data; ++i) e.bytes.push_back(file[p++]);
            }
            all.push_back({order++, std::move(e)});
        }
    }
    // The sort is stable, so events on the same tick keep their order in the file, track by track.
    std::stable_sort(
        all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second.tick < b.second.tick; });
    // Until a tempo event appears, the MIDI default of 0.5 s per beat holds; with a division of
    // 480 that is about 1.04 ms per tick.
    double seconds = 0, perTick = 0.5 / division;
    uint32_t last = 0;
    events.clear();
    for (auto& [o, e] : all) {
        seconds += (e.tick - last) * perTick;
        last = e.tick;
        e.seconds = seconds;
        // A tempo event (FF 51 and three bytes of microseconds per beat) takes effect only after
        // its own time has been set; 600000 µs with a division of 480 gives 1.25 ms per tick.
        if (e.bytes.size() == 5 && e.bytes[0] == 0xFF && e.bytes[1] == 0x51)
            perTick = ((e.bytes[2] << 16) | (e.bytes[3] << 8) | e.bytes[4]) * 1e-6 / division;
        events.push_back(std::move(e));
    }
    return true;
}

// The notes of a MIDI file outside the percussion channel, from its first
// `seconds`. A note let go while the sustain pedal is down ends when the pedal is let go.
bool ReadMidiSong(const std::string& path, double seconds, Song& song, bool& drums)
{
    std::vector<MidiEvent> events;
    int division = 0;
    if (!ReadMidiEvents(path, events, division))
        return false;
    drums = false;
    // The current program of each channel, stamped onto each note as it starts.
    int program[16] = {};
    bool pedal[16] = {};
    std::vector<int> open(16 * 128, -1);         // index into song.notes of the sounding note
    std::vector<std::vector<int>> pedalled(16);  // notes let go under the pedal
    auto finish = [&](int index, double at) { song.notes[static_cast<size_t>(index)].end = at; };
    for (const MidiEvent& e : events) {
        // Events are in time order, so the first one past the cut ends the reading.
        if (e.seconds > seconds)
            break;
        const int kind = e.bytes[0] & 0xF0, channel = e.bytes[0] & 0x0F;
        // Meta and system events are skipped; kind and channel are not used for them.
        if (e.bytes[0] >= 0xF0)
            continue;
        if (kind == 0xC0) {
            program[channel] = e.bytes[1];
        } else if (kind == 0xB0 && e.bytes[1] == 64) {
            // Pedal values of 64 and above count as down; letting the pedal go ends every note
            // that was released while it was held.
            pedal[channel] = e.bytes[2] >= 64;
            if (!pedal[channel]) {
                for (int index : pedalled[channel]) finish(index, e.seconds);
                pedalled[channel].clear();
            }
        } else if (kind == 0xB0 && (e.bytes[1] == 120 || e.bytes[1] == 123)) {
            // All sound off (120) and all notes off (123) end every sounding note on the channel;
            // notes waiting on the pedal are left as they are.
            for (int k = 0; k < 128; ++k)
                if (open[channel * 128 + k] >= 0)
                    finish(open[channel * 128 + k], e.seconds), open[channel * 128 + k] = -1;
        } else if (kind == 0x90 || kind == 0x80) {
            const int key = e.bytes[1];
            // A note-on with velocity 0 counts as a note-off.
            const bool on = kind == 0x90 && e.bytes[2] > 0;
            // Percussion notes are not scored; they only record that the file has drums.
            if (channel == CMusicAnalyser::kPercussionChannel) {
                drums = drums || on;
                continue;
            }
            int& sounding = open[channel * 128 + key];
            // An earlier note on this key ends now, unless this is a note-off under the pedal, in
            // which case it waits for the pedal; a repeated note-on always ends the earlier note
            // at once.
            if (sounding >= 0) {
                if (pedal[channel] && !on)
                    pedalled[channel].push_back(sounding);
                else
                    finish(sounding, e.seconds);
                sounding = -1;
            }
            if (on) {
                sounding = static_cast<int>(song.notes.size());
                // The note's end is set to the cut for now, so a note that is never released
                // sounds until the end of the scored span.
                song.notes.push_back({channel, program[channel], key, e.bytes[2], e.seconds, seconds});
            }
        }
    }
    song.length = seconds;
    return true;
}

// A MIDI variable-length number: seven bits a byte, most significant first.
void AppendVarLen(std::vector<uint8_t>& track, uint32_t v)
{
    // The 7-bit groups are collected least significant first and written back in reverse, with the
    // top bit set on every byte but the last; 200 becomes 0x81 0x48, and 0 becomes a single 0x00.
    uint8_t bytes[5];
    int n = 0;
    do bytes[n++] = static_cast<uint8_t>(v & 0x7F), v >>= 7;
    while (v);
    while (n--) track.push_back(static_cast<uint8_t>(bytes[n] | (n ? 0x80 : 0)));
}

// The first `seconds` of a MIDI file as a single-track file with the same
// division; every channel's notes are let go at the cut.
bool CutMidi(const std::string& from, double seconds, const std::string& to)
{
    std::vector<MidiEvent> events;
    int division = 0;
    if (!ReadMidiEvents(from, events, division))
        return false;
    std::vector<uint8_t> track;
    auto varLen = [&track](uint32_t v) { AppendVarLen(track, v); };
    uint32_t tick = 0;
    double perTick = 0.5 / division, at = 0;
    for (const MidiEvent& e : events) {
        if (e.seconds >= seconds)
            break;
        // End-of-track events are dropped because one is written after the cut.
        if (e.bytes[0] == 0xFF && e.bytes[1] == 0x2F)
            continue;
        varLen(e.tick - tick);
        tick = e.tick, at = e.seconds;
        if (e.bytes[0] == 0xFF) {
            track.insert(track.end(), e.bytes.begin(), e.bytes.begin() + 2);
            varLen(static_cast<uint32_t>(e.bytes.size() - 2));
            track.insert(track.end(), e.bytes.begin() + 2, e.bytes.end());
            // The tempo is followed here as well, so the time from the last event to the cut can
            // be converted to ticks.
            if (e.bytes.size() == 5 && e.bytes[1] == 0x51)
                perTick = ((e.bytes[2] << 16) | (e.bytes[3] << 8) | e.bytes[4]) * 1e-6 / division;
        } else if (e.bytes[0] == 0xF0 || e.bytes[0] == 0xF7) {
            track.push_back(e.bytes[0]);
            varLen(static_cast<uint32_t>(e.bytes.size() - 1));
            track.insert(track.end(), e.bytes.begin() + 1, e.bytes.end());
        } else {
            track.insert(track.end(), e.bytes.begin(), e.bytes.end());
        }
    }
    // For example, with the last event at 9.5 s, a cut at 10 s and 0.5/480 s per tick, the cut
    // falls 480 ticks later.
    const auto cut = tick + static_cast<uint32_t>(std::max(0.0, (seconds - at) / perTick));
    varLen(cut - tick);
    for (int c = 0; c < 16; ++c) {
        // All notes off (123) on every channel; the zero after each controller is the delta time
        // of the next event, and the last one belongs to the end-of-track event.
        track.insert(track.end(), {static_cast<uint8_t>(0xB0 | c), 123, 0});
        track.push_back(0);
    }
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::ofstream out(to, std::ios::binary);
    auto be = [&out](uint32_t v, int n) {
        while (n--) out.put(static_cast<char>((v >> (8 * n)) & 0xFF));
    };
    // A format-0 header with one track and the source file's division, so the copied tick deltas
    // keep their timing.
    out.write("MThd", 4), be(6, 4), be(0, 2), be(1, 2), be(static_cast<uint32_t>(division), 2);
    out.write("MTrk", 4), be(static_cast<uint32_t>(track.size()), 4);
    out.write(reinterpret_cast<const char*>(track.data()), static_cast<std::streamsize>(track.size()));
    return static_cast<bool>(out);
}

// A 16-bit PCM WAVE file as interleaved stereo (mono doubled).
bool ReadWave(const std::string& path, std::vector<int16_t>& stereo, int& rate)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto le = [&file](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | file[at + static_cast<size_t>(i)];
        return v;
    };
    // Needs the RIFF and WAVE tags, then walks the chunks; the data chunk is read only if a fmt
    // chunk with 16-bit samples has come before it.
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = le(at + 4, 4);
        const size_t body = at + 8, end = std::min(file.size(), body + size);
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && size >= 16) {
            channels = static_cast<int>(le(body + 2, 2));
            // The sample rate is at byte 4 of the fmt body and the bits per sample at byte 14.
            rate = static_cast<int>(le(body + 4, 4));
            bits = static_cast<int>(le(body + 14, 2));
        } else if (std::memcmp(file.data() + at, "data", 4) == 0) {
            if (bits != 16 || channels < 1)
                return false;
            // A data chunk whose length runs past the file is cut at the file's end, and any
            // partial frame is dropped.
            const size_t frames = (end - body) / (2 * static_cast<size_t>(channels));
            stereo.resize(frames * 2);
            for (size_t f = 0; f < frames; ++f)
                for (int c = 0; c < 2; ++c)
                    stereo[f * 2 + static_cast<size_t>(c)] = static_cast<int16_t>(le(
                        body + (f * static_cast<size_t>(channels) + static_cast<size_t>(std::min(c, channels - 1))) * 2,
                        2));
            return true;
        }
        // Chunks are padded to an even size, so an odd size skips one extra byte.
        at = body + size + (size & 1);
    }
    return false;
}

// A type-0 Standard MIDI File of the song, 480 ticks per beat of 0.5 s.
void WriteMidi(const Song& song, const std::string& path)
{
    struct Event {
        double at;
        int order;
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> events;
    std::vector<int> programs(16, -1);
    for (const Note& n : song.notes) {
        // Each channel's program change is written once, at time zero, before its first note.
        if (programs[n.channel] != n.program) {
            programs[n.channel] = n.program;
            events.push_back({0, 0, {static_cast<uint8_t>(0xC0 | n.channel), static_cast<uint8_t>(n.program)}});
        }
        // Sort keys at the same time: program change 0, note-off 1, note-on 2, so a key that ends
        // and restarts on one instant is released before it sounds again.
        events.push_back({n.start, 2,
            {static_cast<uint8_t>(0x90 | n.channel), static_cast<uint8_t>(n.key), static_cast<uint8_t>(n.velocity)}});
        events.push_back({n.end, 1, {static_cast<uint8_t>(0x80 | n.channel), static_cast<uint8_t>(n.key), 0}});
    }
    std::stable_sort(events.begin(), events.end(),
        [](const Event& a, const Event& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    std::vector<uint8_t> track;
    auto varLen = [&track](uint32_t v) { AppendVarLen(track, v); };
    uint32_t tick = 0;
    for (const Event& e : events) {
        // 480 ticks to a 0.5 s beat is 960 ticks per second, with no tempo event needed because
        // that is the MIDI default.
        const auto at = static_cast<uint32_t>(std::lround(e.at * 960));
        varLen(at - tick);
        tick = at;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    varLen(0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::ofstream out(path, std::ios::binary);
    auto be = [&out](uint32_t v, int n) {
        while (n--) out.put(static_cast<char>((v >> (8 * n)) & 0xFF));
    };
    out.write("MThd", 4), be(6, 4), be(0, 2), be(1, 2), be(480, 2);
    out.write("MTrk", 4), be(static_cast<uint32_t>(track.size()), 4);
    out.write(reinterpret_cast<const char*>(track.data()), static_cast<std::streamsize>(track.size()));
}

void WriteWave(const std::vector<int16_t>& stereo, int rate, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    auto le = [&out](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto bytes = static_cast<uint32_t>(stereo.size() * 2);
    // The standard 44-byte PCM header: a RIFF size of 36 plus the data bytes, a 16-byte fmt chunk,
    // format 1, two channels, byte rate four times the rate, and block align 4.
    out.write("RIFF", 4), le(36 + bytes, 4), out.write("WAVEfmt ", 8), le(16, 4), le(1, 2), le(2, 2);
    le(static_cast<uint32_t>(rate), 4), le(static_cast<uint32_t>(rate) * 4, 4), le(4, 2), le(16, 2);
    out.write("data", 4), le(bytes, 4);
    out.write(reinterpret_cast<const char*>(stereo.data()), bytes);
}

// The song rendered as interleaved 16-bit stereo, events placed to the sample.
std::vector<int16_t> Render(const Song& song, const char* soundFont, int rate)
{
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    // Reverb is turned off, so notes do not ring on past the ends that the score counts.
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    std::vector<int16_t> out;
    // If the SoundFont fails to load, the output stays empty, and main stops on an empty
    // rendering.
    if (fluid_synth_sfload(synth, soundFont, 1) < 0) {
        std::fprintf(stderr, "NotesScore: cannot load %s\n", soundFont);
    } else {
        struct Event {
            int64_t at;
            bool on;
            const Note* note;
        };
        std::vector<Event> events;
        for (const Note& n : song.notes) {
            events.push_back({std::llround(n.start * rate), true, &n});
            events.push_back({std::llround(n.end * rate), false, &n});
        }
        // Events are ordered by sample; at the same sample, note-offs come first, so a repeated
        // key is released before it restarts.
        std::stable_sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.at != b.at ? a.at < b.at : !a.on && b.on; });
        const auto total = static_cast<int64_t>(song.length * rate);
        out.resize(static_cast<size_t>(total) * 2);
        int64_t done = 0;
        // Renders up to a sample in pieces of at most 4096 frames, writing the left channel at
        // even and the right at odd positions of the interleaved buffer.
        auto renderTo = [&](int64_t until) {
            while (done < until) {
                const int n = static_cast<int>(std::min<int64_t>(until - done, 4096));
                fluid_synth_write_s16(
                    synth, n, out.data(), static_cast<int>(done * 2), 2, out.data(), static_cast<int>(done * 2 + 1), 2);
                done += n;
            }
        };
        for (const Event& e : events) {
            // Events past the song's length are clamped, so rendering never writes beyond the
            // buffer sized for the song.
            renderTo(std::min(e.at, total));
            if (e.on) {
                // The program is set before every note-on because notes on one channel carry their
                // own program.
                fluid_synth_program_change(synth, e.note->channel, e.note->program);
                fluid_synth_noteon(synth, e.note->channel, e.note->key, e.note->velocity);
            } else {
                fluid_synth_noteoff(synth, e.note->channel, e.note->key);
            }
        }
        renderTo(total);
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

bool notesOnly = false;  // --notes: the Notes analysis alone

// level sums all voice levels; onClass and onNote sum the part of that level on a sounding pitch
// class or key; held and found count notes that last the whole window and those among them that
// were named.
struct Score {
    double level = 0, onClass = 0, onNote = 0;
    long held = 0, found = 0, frames = 0;
    double cpu = 0;  // seconds of CPU time in the analysis
    void operator+=(const Score& o)
    {
        level += o.level, onClass += o.onClass, onNote += o.onNote, held += o.held, found += o.found;
        frames += o.frames, cpu += o.cpu;
    }
};

Score Measure(const Song& song, const std::vector<int16_t>& stereo, int rate, MusicAnalysis analysis,
    const std::vector<double>& threshold, bool verbose)
{
    CMusicAnalyser analyser;
    analyser.SetThreshold(threshold.data(), static_cast<int>(threshold.size()));
    analyser.SetAnalysis(analysis);
    // PullBytes is in bytes of 16-bit stereo, so dividing by four gives the window length in
    // frames.
    const int kBlock = CMusicAnalyser::PullBytes(PcmLayout{2, 16, false}, analysis) / 4;
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    Score score;
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    // Windows of kBlock frames end every 1024 frames, starting at the first full window; a
    // rendering shorter than kBlock gives no frames.
    for (int64_t end = kBlock; end <= frames; end += 1024) {
        const double from = static_cast<double>(end - kBlock) / rate, to = static_cast<double>(end) / rate;
        bool sounding[128] = {}, classes[12] = {};
        std::vector<int> held;
        for (const Note& n : song.notes) {
            // A note sounds in the window if it overlaps any part of it, but counts as held only
            // if it covers the whole window; with a window of 2048 frames ending at 1 s at 44.1
            // kHz, that is from about 0.954 s to 1 s.
            if (n.start < to && n.end > from)
                sounding[n.key] = classes[n.key % 12] = true;
            if (n.start <= from && n.end >= to)
                held.push_back(n.key);
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(stereo.data() + (end - kBlock) * 2);
        timespec before{}, after{};
        // Thread CPU time around AnalysePcm alone, so building the truth and printing are not
        // counted.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        const int count = analyser.AnalysePcm(bytes, kBlock * 4, static_cast<uint32_t>(rate), 2, 16, voices);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        score.cpu += static_cast<double>(after.tv_sec - before.tv_sec) +
            1e-9 * static_cast<double>(after.tv_nsec - before.tv_nsec);
        ++score.frames;
        bool named[128] = {};
        for (int i = 0; i < count; ++i) {
            const int note = PieceSummary::NoteOf(voices[i].frequency);
            const int level = VoiceLevel(voices[i].amplitude);
            score.level += level;
            // Voices outside the MIDI key range still add to the total level, which lowers both
            // shares.
            if (note >= 0 && note < 128) {
                named[note] = true;
                score.onClass += classes[note % 12] ? level : 0;
                score.onNote += sounding[note] ? level : 0;
            }
        }
        if (verbose) {
            std::printf("%7.3f held", to);
            for (int key : held) std::printf(" %d", key);
            std::printf(" | voices");
            for (int i = 0; i < count; ++i)
                std::printf(" %d:%d", PieceSummary::NoteOf(voices[i].frequency), VoiceLevel(voices[i].amplitude));
            std::printf("\n");
        }
        std::sort(held.begin(), held.end());
        // Keys held twice in one window are counted once.
        held.erase(std::unique(held.begin(), held.end()), held.end());
        score.held += static_cast<long>(held.size());
        for (int key : held) score.found += named[key] ? 1 : 0;
    }
    return score;
}

// An empty whole, such as a song with no held notes, gives 0 instead of a division by zero.
double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

void PrintRow(const char* name, MusicAnalysis analysis, const Score& s)
{
    // The last column is the mean CPU time per frame in microseconds.
    std::printf("%-24s %-8s %11.1f%% %10.1f%% %6.1f%% %8.0f\n", name, AnalysisName(analysis),
        Percent(s.onClass, s.level), Percent(s.onNote, s.level),
        Percent(static_cast<double>(s.found), static_cast<double>(s.held)),
        s.frames ? 1e6 * s.cpu / static_cast<double>(s.frames) : 0.0);
}

void PrintHeader()
{
    std::printf("%-24s %-8s %12s %11s %7s %8s\n", "song", "analysis", "pitch class", "exact note", "found", "us/frame");
}

// Scores the renderings a list names ("NAME SONG.mid SONG.wav" a line).
int ScoreList(const char* list, double seconds, bool totalsOnly, const std::vector<double>& threshold, const char* only)
{
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "NotesScore: cannot read %s\n", list);
        return 1;
    }
    PrintHeader();
    Score totals[2];
    std::string name, midi, wave;
    // Reads whitespace-separated triples until one is incomplete; the first bad WAVE or MIDI file
    // ends the run with status 1.
    while (in >> name >> midi >> wave) {
        if (only && name != only)
            continue;
        std::vector<int16_t> stereo;
        int rate = 0;
        if (!ReadWave(wave, stereo, rate) || rate < 8000) {
            std::fprintf(stderr, "NotesScore: %s is no 16-bit PCM WAVE file\n", wave.c_str());
            return 1;
        }
        // --seconds keeps the first S seconds of audio, and the MIDI reader below is cut at the
        // same length.
        if (seconds > 0)
            stereo.resize(std::min(stereo.size(), 2 * static_cast<size_t>(seconds * rate)));
        Song song{name, {}, 0};
        bool drums = false;
        if (!ReadMidiSong(midi, static_cast<double>(stereo.size() / 2) / rate, song, drums)) {
            std::fprintf(stderr, "NotesScore: %s is no Standard MIDI File\n", midi.c_str());
            return 1;
        }
        for (MusicAnalysis analysis : {MusicAnalysis::Classic, MusicAnalysis::Notes}) {
            if (notesOnly && analysis == MusicAnalysis::Classic)
                continue;
            const Score s = Measure(song, stereo, rate, analysis, threshold, only && analysis == MusicAnalysis::Notes);
            // Totals are indexed by the analysis' integer value, one slot for each of the two
            // analyses.
            totals[static_cast<int>(analysis)] += s;
            if (!totalsOnly)
                PrintRow((name + (drums ? "" : " (no drums)")).c_str(), analysis, s);
        }
    }
    for (MusicAnalysis analysis : {MusicAnalysis::Classic, MusicAnalysis::Notes})
        if (!notesOnly || analysis == MusicAnalysis::Notes)
            PrintRow("all songs", analysis, totals[static_cast<int>(analysis)]);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The cut mode is recognised only as exactly four arguments in this order, before any other
    // option is read.
    if (argc == 5 && std::strcmp(argv[1], "--cut") == 0) {
        if (!CutMidi(argv[3], std::atof(argv[2]), argv[4])) {
            std::fprintf(stderr, "NotesScore: cannot cut %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    const char* soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    const char* keep = nullptr;
    const char* only = nullptr;
    const char* list = nullptr;
    double seconds = 0;
    bool totalsOnly = false;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // The hearing threshold defaults to SetUp/ath.dat next to the executable, or relative to the
    // working folder if the executable's path cannot be read.
    std::string ath = error ? std::string("SetUp/ath.dat") : (self.parent_path() / "SetUp" / "ath.dat").string();
    int rate = 44100;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--soundfont") == 0 && i + 1 < argc)
            soundFont = argv[++i];
        else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = argv[++i];
        else if (std::strcmp(argv[i], "--song") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--ath") == 0 && i + 1 < argc)
            ath = argv[++i];
        else if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc)
            list = argv[++i];
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--totals") == 0)
            totalsOnly = true;
        else if (std::strcmp(argv[i], "--notes") == 0)
            notesOnly = true;
        else if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc)
            rate = std::atoi(argv[++i]);
        else {
            // An unknown option, or an option whose value is missing, prints the usage and exits
            // with 2.
            std::fprintf(stderr,
                "usage: NotesScore [--soundfont SF2] [--ath ATH.DAT] [--rate HZ] [--keep DIR] [--song NAME] [--notes]\n"
                "       NotesScore [--ath ATH.DAT] --list FILE [--seconds S] [--totals] [--song NAME] [--notes]\n"
                "       NotesScore --cut SECONDS IN.mid OUT.mid\n");
            return 2;
        }
    }
    if (rate < 8000 || rate > 192000) {
        std::fprintf(stderr, "NotesScore: a rate of 8000 to 192000 Hz\n");
        return 2;
    }
    std::vector<double> threshold;
    if (FileResult r = ReadAthFile(ath, threshold); !r) {
        std::fprintf(stderr, "NotesScore: %s: %s\n", ath.c_str(), r.error.c_str());
        return 1;
    }
    // List mode scores existing renderings and never loads the SoundFont.
    if (list)
        return ScoreList(list, seconds, totalsOnly, threshold, only);
    PrintHeader();
    Score totals[2];
    for (const Song& song : MakeSongs()) {
        if (only && song.name != only)
            continue;
        const std::vector<int16_t> stereo = Render(song, soundFont, rate);
        // An empty rendering means the SoundFont did not load, or the song has no length.
        if (stereo.empty())
            return 1;
        if (keep) {
            // The files are written into DIR as it stands, which must already exist.
            WriteMidi(song, std::string(keep) + "/" + song.name + ".mid");
            WriteWave(stereo, rate, std::string(keep) + "/" + song.name + ".wav");
        }
        for (MusicAnalysis analysis : {MusicAnalysis::Classic, MusicAnalysis::Notes}) {
            if (notesOnly && analysis == MusicAnalysis::Classic)
                continue;
            // Frame-by-frame output is printed only when --song picks a single song, and only for
            // the Notes analysis.
            const Score s = Measure(song, stereo, rate, analysis, threshold, only && analysis == MusicAnalysis::Notes);
            totals[static_cast<int>(analysis)] += s;
            PrintRow(song.name.c_str(), analysis, s);
        }
    }
    for (MusicAnalysis analysis : {MusicAnalysis::Classic, MusicAnalysis::Notes})
        if (!notesOnly || analysis == MusicAnalysis::Notes)
            PrintRow("all songs", analysis, totals[static_cast<int>(analysis)]);
    return 0;
}
