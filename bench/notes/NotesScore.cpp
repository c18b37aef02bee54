// NotesScore [--soundfont SF2] [--ath ATH.DAT] [--rate HZ] [--keep DIR]: how
// well each analysis follows the notes (the Classic analysis weighs its peaks
// against the hearing threshold, by default SetUp/ath.dat beside the tool, as beside the program). Generates a few
// songs (block chords, a melody over a bass, arpeggios; several General MIDI instruments), renders each with
// FluidSynth, runs the analyser over the rendering as the music panel does (each analysis its own pull, every 1024
// frames) and compares each frame's voices with the notes the score holds during that block:
//   pitch class  share of voice level on a pitch class that sounds
//   exact note   share of voice level on a note that sounds
//   found        share of the notes held through the block that are a voice
// --song NAME scores that song alone and prints the Notes analysis frame by
// frame (held notes, then each voice's note and level). --keep writes each song as DIR/NAME.mid and its rendering as
// DIR/NAME.wav, for `tintonia-cli analyse --analysis notes DIR/NAME.wav`.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "HearingThreshold.h"
#include "MusicAnalyser.h"
#include "PieceSummary.h"

namespace {

struct Note {
    int channel, program, key, velocity;
    double start, end;  // seconds
};

struct Song {
    std::string name;
    std::vector<Note> notes;
    double length = 0;
};

void Add(Song& song, int channel, int program, int key, int velocity, double start, double seconds)
{
    song.notes.push_back({channel, program, key, velocity, start, start + seconds});
    song.length = std::max(song.length, start + seconds + 0.5);
}

// Roots and chord qualities of a few common progressions (semitones above C).
const int kProgressions[][4] = {{0, 9, 5, 7}, {2, 7, 0, 0}, {9, 5, 0, 7}, {0, 5, 7, 5}};
const bool kMinor[][4] = {{false, true, false, false}, {true, false, false, false}, {true, false, false, false},
    {false, false, false, false}};

std::vector<int> Triad(int root, bool minor, int octaveC)
{
    return {octaveC + root, octaveC + root + (minor ? 3 : 4), octaveC + root + 7};
}

std::vector<Song> MakeSongs()
{
    std::mt19937 random(29);
    std::vector<Song> songs;
    const double beat = 0.5;

    // Block chords on the piano, then on strings, a bar each.
    for (int program : {0, 48}) {
        Song s{program == 0 ? "chords-piano" : "chords-strings", {}, 0};
        for (int bar = 0; bar < 8; ++bar) {
            const int p = bar / 4 % 4;
            const auto chord = Triad(kProgressions[p][bar % 4], kMinor[p][bar % 4], 60);
            for (int key : chord) Add(s, 0, program, key, 90, bar * 4 * beat, 4 * beat - 0.05);
        }
        songs.push_back(s);
    }

    // A melody over a bass: flute over acoustic bass, then trumpet over fingered bass.
    const int kScale[] = {0, 2, 4, 5, 7, 9, 11};
    for (int variant = 0; variant < 2; ++variant) {
        Song s{variant == 0 ? "melody-flute-bass" : "melody-trumpet-bass", {}, 0};
        const int lead = variant == 0 ? 73 : 56, bass = variant == 0 ? 32 : 33;
        int degree = 4;
        for (int bar = 0; bar < 8; ++bar) {
            const int root = kProgressions[variant * 2][bar % 4];
            Add(s, 1, bass, 36 + root, 100, bar * 4 * beat, 2 * beat - 0.05);
            Add(s, 1, bass, 36 + (root + 7) % 12, 95, bar * 4 * beat + 2 * beat, 2 * beat - 0.05);
            for (int step = 0; step < 4; ++step) {
                degree = std::clamp(degree + static_cast<int>(random() % 5) - 2, 0, 13);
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
            const int p = (bar / 4 + 2) % 4;
            auto chord = Triad(kProgressions[p][bar % 4], kMinor[p][bar % 4], 48);
            chord.push_back(chord[0] + 12);
            const double start = bar * 4 * beat;
            for (int i = 0; i < 8; ++i) {
                const double at = start + i * beat / 2;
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
            for (int key : Triad(root, minor, 60)) Add(s, 0, 4, key, 70, bar * 4 * beat, 4 * beat - 0.05);
            Add(s, 1, 32, 36 + root, 100, bar * 4 * beat, 4 * beat - 0.05);
            for (int step = 0; step < 2; ++step)
                Add(s, 2, 11, 79 + Triad(root, minor, 0)[step + 1] - 7, 95, (bar * 4 + step * 2) * beat,
                    2 * beat - 0.05);
        }
        songs.push_back(s);
    }
    return songs;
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
        if (programs[n.channel] != n.program) {
            programs[n.channel] = n.program;
            events.push_back({0, 0, {static_cast<uint8_t>(0xC0 | n.channel), static_cast<uint8_t>(n.program)}});
        }
        events.push_back({n.start, 2,
            {static_cast<uint8_t>(0x90 | n.channel), static_cast<uint8_t>(n.key), static_cast<uint8_t>(n.velocity)}});
        events.push_back({n.end, 1, {static_cast<uint8_t>(0x80 | n.channel), static_cast<uint8_t>(n.key), 0}});
    }
    std::stable_sort(events.begin(), events.end(),
        [](const Event& a, const Event& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    std::vector<uint8_t> track;
    auto varLen = [&track](uint32_t v) {
        uint8_t bytes[5];
        int n = 0;
        do bytes[n++] = static_cast<uint8_t>(v & 0x7F), v >>= 7;
        while (v);
        while (n--) track.push_back(static_cast<uint8_t>(bytes[n] | (n ? 0x80 : 0)));
    };
    uint32_t tick = 0;
    for (const Event& e : events) {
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
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    std::vector<int16_t> out;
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
        std::stable_sort(events.begin(), events.end(),
            [](const Event& a, const Event& b) { return a.at != b.at ? a.at < b.at : !a.on && b.on; });
        const auto total = static_cast<int64_t>(song.length * rate);
        out.resize(static_cast<size_t>(total) * 2);
        int64_t done = 0;
        auto renderTo = [&](int64_t until) {
            while (done < until) {
                const int n = static_cast<int>(std::min<int64_t>(until - done, 4096));
                fluid_synth_write_s16(
                    synth, n, out.data(), static_cast<int>(done * 2), 2, out.data(), static_cast<int>(done * 2 + 1), 2);
                done += n;
            }
        };
        for (const Event& e : events) {
            renderTo(std::min(e.at, total));
            if (e.on) {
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

struct Score {
    double level = 0, onClass = 0, onNote = 0;
    long held = 0, found = 0;
    void operator+=(const Score& o)
    {
        level += o.level, onClass += o.onClass, onNote += o.onNote, held += o.held, found += o.found;
    }
};

Score Measure(const Song& song, const std::vector<int16_t>& stereo, int rate, MusicAnalysis analysis,
    const std::vector<double>& threshold, bool verbose)
{
    CMusicAnalyser analyser;
    analyser.SetThreshold(threshold.data(), static_cast<int>(threshold.size()));
    analyser.SetAnalysis(analysis);
    const int kBlock = CMusicAnalyser::PullBytes(PcmLayout{2, 16, false}, analysis) / 4;
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    Score score;
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    for (int64_t end = kBlock; end <= frames; end += 1024) {
        const double from = static_cast<double>(end - kBlock) / rate, to = static_cast<double>(end) / rate;
        bool sounding[128] = {}, classes[12] = {};
        std::vector<int> held;
        for (const Note& n : song.notes) {
            if (n.start < to && n.end > from)
                sounding[n.key] = classes[n.key % 12] = true;
            if (n.start <= from && n.end >= to)
                held.push_back(n.key);
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(stereo.data() + (end - kBlock) * 2);
        const int count = analyser.AnalysePcm(bytes, kBlock * 4, static_cast<uint32_t>(rate), 2, 16, voices);
        bool named[128] = {};
        for (int i = 0; i < count; ++i) {
            const int note = PieceSummary::NoteOf(voices[i].frequency);
            const int level = VoiceLevel(voices[i].amplitude);
            score.level += level;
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
        held.erase(std::unique(held.begin(), held.end()), held.end());
        score.held += static_cast<long>(held.size());
        for (int key : held) score.found += named[key] ? 1 : 0;
    }
    return score;
}

double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

}  // namespace

int main(int argc, char** argv)
{
    const char* soundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    const char* keep = nullptr;
    const char* only = nullptr;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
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
        else if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc)
            rate = std::atoi(argv[++i]);
        else {
            std::fprintf(
                stderr, "usage: NotesScore [--soundfont SF2] [--ath ATH.DAT] [--rate HZ] [--keep DIR] [--song NAME]\n");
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
    std::printf("%-24s %-8s %12s %11s %7s\n", "song", "analysis", "pitch class", "exact note", "found");
    Score totals[2];
    for (const Song& song : MakeSongs()) {
        if (only && song.name != only)
            continue;
        const std::vector<int16_t> stereo = Render(song, soundFont, rate);
        if (stereo.empty())
            return 1;
        if (keep) {
            WriteMidi(song, std::string(keep) + "/" + song.name + ".mid");
            WriteWave(stereo, rate, std::string(keep) + "/" + song.name + ".wav");
        }
        for (MusicAnalysis analysis : {MusicAnalysis::Classic, MusicAnalysis::Notes}) {
            const Score s = Measure(song, stereo, rate, analysis, threshold, only && analysis == MusicAnalysis::Notes);
            totals[static_cast<int>(analysis)] += s;
            std::printf("%-24s %-8s %11.1f%% %10.1f%% %6.1f%%\n", song.name.c_str(), AnalysisName(analysis),
                Percent(s.onClass, s.level), Percent(s.onNote, s.level),
                Percent(static_cast<double>(s.found), static_cast<double>(s.held)));
        }
    }
    for (MusicAnalysis analysis : {MusicAnalysis::Classic, MusicAnalysis::Notes}) {
        const Score& s = totals[static_cast<int>(analysis)];
        std::printf("%-24s %-8s %11.1f%% %10.1f%% %6.1f%%\n", "all songs", AnalysisName(analysis),
            Percent(s.onClass, s.level), Percent(s.onNote, s.level),
            Percent(static_cast<double>(s.found), static_cast<double>(s.held)));
    }
    return 0;
}
