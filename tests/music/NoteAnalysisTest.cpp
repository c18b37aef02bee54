// The Notes analysis on synthetic tones: each voice a note, with its level.
#include "MusicAnalyser.h"

#include "ConsonaSystem.h"
#include "PieceSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Partial {
    double hz, amplitude;  // amplitude on the 16-bit scale
};

// A harmonic tone: partial m (from 1) of f0 at amplitudes[m - 1].
std::vector<Partial> Tone(double f0, const std::vector<double>& amplitudes)
{
    std::vector<Partial> out;
    for (size_t m = 0; m < amplitudes.size(); ++m) out.push_back({f0 * static_cast<double>(m + 1), amplitudes[m]});
    return out;
}

// Partials at 1/m of the first, for count harmonics.
std::vector<double> Falling(double first, int count)
{
    std::vector<double> out;
    for (int m = 1; m <= count; ++m) out.push_back(first / m);
    return out;
}

double NoteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Interleaved 16-bit PCM of the partials, the same on every channel; each
// partial starts at its own phase.
std::vector<uint8_t> Pcm(uint32_t rate, int channels, const std::vector<Partial>& partials, int frames = 4096)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i) {
        double v = 0;
        for (size_t k = 0; k < partials.size(); ++k)
            v += partials[k].amplitude * std::sin(2 * kPi * partials[k].hz * i / rate + 0.7 * static_cast<double>(k));
        const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
        for (int c = 0; c < channels; ++c) {
            out.push_back(static_cast<uint8_t>(s & 0xFF));
            out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
        }
    }
    return out;
}

class Notes : public ::testing::Test {
protected:
    Notes() { analyser_.SetAnalysis(MusicAnalysis::Notes); }
    int Run(uint32_t rate, int channels, const std::vector<Partial>& partials)
    {
        const std::vector<uint8_t> pcm = Pcm(rate, channels, partials);
        const PcmLayout layout{channels, 16, false};
        const int pull = CMusicAnalyser::PullBytes(layout, MusicAnalysis::Notes);
        return analyser_.AnalysePcm(pcm.data(), std::min(pull, static_cast<int>(pcm.size())), rate, layout, voices_);
    }
    CMusicAnalyser analyser_;
    MusicVoice voices_[CMusicAnalyser::kMaxVoices];
};

TEST_F(Notes, EachVoiceIsTheNoteThatSounds)
{
    // A piano-like A2 whose fundamental is a tenth of its octave, and a bass C2
    // whose fundamental is weaker than its second harmonic: one voice each, at
    // the fundamental.
    std::vector<double> piano = Falling(6000, 12);
    piano[0] = 600;
    const struct Case {
        const char* what;
        uint32_t rate;
        int channels;
        std::vector<Partial> partials;
        int note;
    } cases[] = {
        {"piano A2, weak fundamental", 44100, 1, Tone(110, piano), 45},
        {"piano A2 at 48 kHz, stereo", 48000, 2, Tone(110, piano), 45},
        {"bass C2", 44100, 2, Tone(NoteHz(36), {4000, 8000, 5000, 2500, 1500, 800}), 36},
        {"sine A4", 44100, 1, {{440, 10000}}, 69},
        {"sine A4 at 48 kHz", 48000, 2, {{440, 10000}}, 69},
        {"flute-like E5", 44100, 1, Tone(NoteHz(76), {9000, 3000, 1500, 500}), 76},
    };
    ConsonaSystem consona;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Run(c.rate, c.channels, c.partials), 1);
        EXPECT_EQ(PieceSummary::NoteOf(voices_[0].frequency), c.note);
        EXPECT_NEAR(voices_[0].frequency, NoteHz(c.note), NoteHz(c.note) * 0.005);
        uint8_t r, g, b;
        consona.GetRGB(NoteHz(c.note), &r, &g, &b);
        EXPECT_EQ((std::vector<int>{voices_[0].red, voices_[0].green, voices_[0].blue}), (std::vector<int>{r, g, b}));
        EXPECT_EQ(voices_[0].pan, 0.0f);
    }
}

TEST_F(Notes, AChordGivesItsNotesAndNothingElseAmongTheStrongVoices)
{
    const struct Case {
        const char* what;
        std::vector<int> notes;
    } cases[] = {
        {"C major triad", {60, 64, 67}},
        {"C major triad, first inversion, low", {52, 55, 60}},
        {"A minor, open", {57, 64, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Partial> partials;
        for (int note : c.notes)
            for (const Partial& p : Tone(NoteHz(note), Falling(4000, 8))) partials.push_back(p);
        const int count = Run(44100, 2, partials);
        ASSERT_GT(count, 0);
        // Strong: within 20 dB of the loudest voice.
        std::set<int> strong;
        for (int i = 0; i < count; ++i)
            if (voices_[i].amplitude >= voices_[0].amplitude - 20)
                strong.insert(PieceSummary::NoteOf(voices_[i].frequency));
        EXPECT_EQ(strong, std::set<int>(c.notes.begin(), c.notes.end()));
    }
}

TEST_F(Notes, LevelFollowsLoudnessAndSilenceHasNoVoice)
{
    EXPECT_EQ(Run(44100, 1, {}), 0) << "digital silence";
    // A sine of half full scale is 6 dB below full scale: amplitude 94.
    ASSERT_EQ(Run(44100, 1, {{440, 16384}}), 1);
    EXPECT_NEAR(voices_[0].amplitude, 94.0, 0.5);
    ASSERT_EQ(Run(44100, 1, {{440, 1638.4}}), 1);
    EXPECT_NEAR(voices_[0].amplitude, 74.0, 0.5);
    // Two notes: the louder one first.
    ASSERT_EQ(Run(44100, 1, {{440, 2000}, {659.3, 8000}}), 2);
    EXPECT_EQ(PieceSummary::NoteOf(voices_[0].frequency), 76);
    EXPECT_GT(voices_[0].amplitude, voices_[1].amplitude + 10);
}

// A drum loop at 120 beats a minute, 16-bit full scale: a kick (a sine falling
// from 150 to 50 Hz with a click) on the beats, a snare (a noise burst over a
// 190 Hz ring) on beats 2 and 4, and a closed hi-hat (high-passed noise) on
// every eighth.
std::vector<double> DrumLoop(uint32_t rate, double seconds, double gain)
{
    std::vector<double> out(static_cast<size_t>(seconds * rate));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1, 1);
    const double eighth = 0.25;
    for (int hit = 0; hit * eighth < seconds; ++hit) {
        const auto start = static_cast<size_t>(hit * eighth * rate);
        double last = 0, phase = 0;
        for (size_t i = start; i < out.size() && i < start + rate / 2; ++i) {
            const double t = static_cast<double>(i - start) / rate;
            double v = 0;
            if (hit % 2 == 0) {  // the kick
                phase += 2 * kPi * (50 + 100 * std::exp(-t / 0.03)) / rate;
                v += 0.8 * std::sin(phase) * std::exp(-t / 0.12) + (t < 0.002 ? 0.5 * noise(random) : 0.0);
            }
            if (hit % 4 == 2)  // the snare
                v += (0.5 * noise(random) + 0.3 * std::sin(2 * kPi * 190 * t)) * std::exp(-t / 0.07);
            const double n = noise(random);  // the hi-hat: noise less its running mean
            v += 0.3 * (n - last) * std::exp(-t / 0.025);
            last = n;
            out[i] += gain * 32767 * v;
        }
    }
    return out;
}

// Mono 16-bit PCM of samples plus the partials.
std::vector<uint8_t> Mix(uint32_t rate, const std::vector<double>& samples, const std::vector<Partial>& partials)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < samples.size(); ++i) {
        double v = samples[i];
        for (size_t k = 0; k < partials.size(); ++k)
            v += partials[k].amplitude *
                std::sin(2 * kPi * partials[k].hz * static_cast<double>(i) / rate + 0.7 * static_cast<double>(k));
        const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
        out.push_back(static_cast<uint8_t>(s & 0xFF));
        out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return out;
}

// The notes named in each frame of a mono recording, a frame every 1024 samples as
// NotesScore looks; the drums' grey voice (frequency 0) is counted apart.
struct Frames {
    std::vector<std::set<int>> notes;
    int drumVoices = 0;
};
Frames Analyse(CMusicAnalyser& analyser, uint32_t rate, const std::vector<uint8_t>& pcm)
{
    Frames frames;
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    const int pull = CMusicAnalyser::PullBytes(PcmLayout{1, 16, false}, MusicAnalysis::Notes);
    for (size_t end = static_cast<size_t>(pull); end <= pcm.size(); end += 2048) {
        const int count = analyser.AnalysePcm(pcm.data() + end - pull, pull, rate, PcmLayout{1, 16, false}, voices);
        std::set<int> named;
        for (int i = 0; i < count; ++i) {
            if (voices[i].frequency > 0)
                named.insert(PieceSummary::NoteOf(voices[i].frequency));
            else
                frames.drumVoices += voices[i].red == CMusicAnalyser::kDrumGrey ? 1 : 0;
        }
        frames.notes.push_back(named);
    }
    return frames;
}

// The notes named from frame `from` on, frame by frame, for a failure's message.
std::string Named(const Frames& frames, size_t from)
{
    std::string out;
    for (size_t f = from; f < frames.notes.size(); ++f) {
        out += std::to_string(f) + ":";
        for (int n : frames.notes[f]) out += " " + std::to_string(n);
        out += "; ";
    }
    return out;
}

TEST_F(Notes, AHeldChordKeepsItsNotesWhileALouderShortNoteSounds)
{
    // A soft C4-E4-G4 held for 1.5 s; from 0.6 s to 0.75 s a loud A5 sounds over it.
    // The chord is named in every frame, the short note's as well; once the chord
    // is let go, at 1.5 s, its notes are gone within a few frames.
    const uint32_t rate = 44100;
    std::vector<double> samples(static_cast<size_t>(2.0 * rate));
    auto add = [&](int note, double first, double from, double to) {
        const std::vector<Partial> tone = Tone(NoteHz(note), Falling(first, 8));
        for (auto i = static_cast<size_t>(from * rate); i < static_cast<size_t>(to * rate); ++i)
            for (size_t k = 0; k < tone.size(); ++k)
                samples[i] += tone[k].amplitude *
                    std::sin(2 * kPi * tone[k].hz * static_cast<double>(i) / rate + 0.7 * static_cast<double>(k));
    };
    for (int note : {60, 64, 67}) add(note, 1500, 0, 1.5);
    add(81, 4000, 0.6, 0.75);
    const Frames frames = Analyse(analyser_, rate, Mix(rate, samples, {}));
    const std::set<int> chord{60, 64, 67};
    // Frame f is the block of 4096 samples ending at sample 4096 + 1024 f.
    const size_t end = static_cast<size_t>(1.5 * rate);
    for (size_t f = 0; 4096 + 1024 * f <= end; ++f) {
        SCOPED_TRACE(Named(frames, 0));
        for (int n : chord) EXPECT_TRUE(frames.notes[f].count(n)) << "frame " << f << " lacks " << n;
    }
    for (size_t f = end / 1024 + 1; f < frames.notes.size(); ++f)
        EXPECT_TRUE(frames.notes[f].empty()) << Named(frames, f);
}

TEST_F(Notes, ABassNoteRichInUpperPartialsIsOneVoice)
{
    // A slapped D2: thirty partials that hardly fall, some stronger than their
    // neighbours, stretched as a stiff string's are (B = 0.0001).
    for (uint32_t rate : {44100u, 48000u}) {
        SCOPED_TRACE(rate);
        std::vector<Partial> partials;
        for (int m = 1; m <= 30; ++m) {
            const double boost = m == 9 || m == 15 ? 3.0 : 1.0;
            partials.push_back({NoteHz(38) * m * std::sqrt(1 + 0.0001 * m * m), boost * 3000 / std::sqrt(m)});
        }
        const int count = Run(rate, 1, partials);
        std::string named;
        for (int i = 0; i < count; ++i)
            named += std::to_string(PieceSummary::NoteOf(voices_[i].frequency)) + " at " +
                std::to_string(voices_[i].amplitude) + "; ";
        ASSERT_EQ(count, 1) << named;
        EXPECT_EQ(PieceSummary::NoteOf(voices_[0].frequency), 38);
    }
}

TEST_F(Notes, ANoteDyingAwayAfterItsReleaseIsNoVoice)
{
    // A C4 of eight falling partials under an envelope across the block: held,
    // decaying as a struck string does, starting within the block, or
    // dying away as it does once let go (a release of about 130 ms).
    const struct Case {
        const char* what;
        double dbPerSecond;
        double startsAt;  // share of the block
        bool named;
    } cases[] = {
        {"held", 0, 0, true},
        {"struck, decaying", -20, 0, true},
        {"starting in the older half", 0, 0.4, true},
        {"let go, dying away", -150, 0, false},
    };
    const std::vector<Partial> tone = Tone(NoteHz(60), Falling(6000, 8));
    for (uint32_t rate : {44100u, 48000u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(rate));
            std::vector<uint8_t> pcm;
            for (int i = 0; i < NoteAnalysis::kBlock; ++i) {
                double v = 0;
                if (i >= c.startsAt * NoteAnalysis::kBlock) {
                    for (size_t k = 0; k < tone.size(); ++k)
                        v += tone[k].amplitude *
                            std::sin(2 * kPi * tone[k].hz * i / rate + 0.7 * static_cast<double>(k));
                    v *= std::pow(10.0, c.dbPerSecond * i / rate / 20);
                }
                const auto sample = static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
                pcm.push_back(static_cast<uint8_t>(sample & 0xFF));
                pcm.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
            }
            const int count =
                analyser_.AnalysePcm(pcm.data(), static_cast<int>(pcm.size()), rate, PcmLayout{1, 16, false}, voices_);
            if (c.named) {
                ASSERT_EQ(count, 1);
                EXPECT_EQ(PieceSummary::NoteOf(voices_[0].frequency), 60);
            } else {
                EXPECT_EQ(count, 0);
            }
        }
    }
    // A block shorter than the analysis's (six 24-bit channels fill only half of
    // it) ends in silence that is no fading: a held note there is named.
    const PcmLayout six{6, 24, false};
    const int pull = CMusicAnalyser::PullBytes(six, MusicAnalysis::Notes);
    std::vector<uint8_t> pcm;
    for (int i = 0; i < pull / 18; ++i) {
        double v = 0;
        for (size_t k = 0; k < tone.size(); ++k)
            v += tone[k].amplitude * std::sin(2 * kPi * tone[k].hz * i / 44100 + 0.7 * static_cast<double>(k));
        const auto sample = static_cast<int32_t>(std::lround(std::clamp(v, -32768.0, 32767.0) * 256));
        for (int ch = 0; ch < 6; ++ch)
            for (int b = 0; b < 3; ++b) pcm.push_back(static_cast<uint8_t>((sample >> (8 * b)) & 0xFF));
    }
    ASSERT_EQ(analyser_.AnalysePcm(pcm.data(), pull, 44100, six, voices_), 1);
    EXPECT_EQ(PieceSummary::NoteOf(voices_[0].frequency), 60);
}

TEST_F(Notes, DrumsAreNoNotes)
{
    for (uint32_t rate : {44100u, 48000u}) {
        SCOPED_TRACE(rate);
        const std::vector<double> drums = DrumLoop(rate, 2, 0.5);
        // The drums alone: no frame names a note.
        const Frames alone = Analyse(analyser_, rate, Mix(rate, drums, {}));
        for (size_t f = 0; f < alone.notes.size(); ++f)
            EXPECT_TRUE(alone.notes[f].empty()) << "frame " << f << " names " << *alone.notes[f].begin();
        EXPECT_EQ(alone.drumVoices, 0) << "the grey voice is off at first";

        // A C major chord over them: its notes in nearly every frame, and
        // nothing of another pitch class.
        std::vector<Partial> chord;
        for (int note : {60, 64, 67})
            for (const Partial& p : Tone(NoteHz(note), Falling(3000, 8))) chord.push_back(p);
        const Frames over = Analyse(analyser_, rate, Mix(rate, drums, chord));
        int whole = 0;
        for (const std::set<int>& named : over.notes) {
            whole += named.count(60) && named.count(64) && named.count(67) ? 1 : 0;
            for (int note : named) EXPECT_TRUE(note % 12 == 0 || note % 12 == 4 || note % 12 == 7) << note;
        }
        EXPECT_GE(whole * 10, static_cast<int>(over.notes.size()) * 9);
    }
}

TEST_F(Notes, TheDrumsMayShowAsOneGreyVoiceAtTheirLevel)
{
    analyser_.SetShowDrums(true);
    const uint32_t rate = 44100;
    const Frames loud = Analyse(analyser_, rate, Mix(rate, DrumLoop(rate, 1, 0.5), {}));
    // A grey voice in the frames a hit falls in or rings through.
    EXPECT_GE(loud.drumVoices * 2, static_cast<int>(loud.notes.size()));
    // 20 dB quieter drums: their voice 20 lower, within a few decibels.
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    const std::vector<uint8_t> a = Mix(rate, DrumLoop(rate, 0.5, 0.5), {}),
                               b = Mix(rate, DrumLoop(rate, 0.5, 0.05), {});
    const int pull = CMusicAnalyser::PullBytes(PcmLayout{1, 16, false}, MusicAnalysis::Notes);
    auto drumLevel = [&](const std::vector<uint8_t>& pcm) {
        const int count = analyser_.AnalysePcm(pcm.data(), pull, rate, PcmLayout{1, 16, false}, voices);
        for (int i = 0; i < count; ++i)
            if (voices[i].frequency == 0.0f)
                return static_cast<double>(voices[i].amplitude);
        return -1.0;
    };
    const double level = drumLevel(a);
    ASSERT_GT(level, 0);
    EXPECT_NEAR(level - drumLevel(b), 20, 3);
    // A steady chord alone: its notes, no grey voice.
    std::vector<Partial> chord;
    for (int note : {57, 60, 64})
        for (const Partial& p : Tone(NoteHz(note), Falling(3000, 8))) chord.push_back(p);
    const Frames steady = Analyse(analyser_, rate, Mix(rate, std::vector<double>(rate), chord));
    EXPECT_EQ(steady.drumVoices, 0);
}

TEST(NotesPull, NotesLookAtTheNewest4096FramesWithinTheLargestPull)
{
    EXPECT_EQ(CMusicAnalyser().Analysis(), MusicAnalysis::Classic);
    EXPECT_EQ(CMusicAnalyser::PullBytes(PcmLayout{2, 16, false}, MusicAnalysis::Notes), 16384);
    EXPECT_EQ(CMusicAnalyser::PullBytes(PcmLayout{1, 8, false}, MusicAnalysis::Notes), 4096);
    EXPECT_EQ(CMusicAnalyser::PullBytes(PcmLayout{6, 24, false}, MusicAnalysis::Notes), 36864);
    EXPECT_EQ(CMusicAnalyser::PullBytes(PcmLayout{2, 16, false}), 8192) << "Classic keeps its pull";

    // A pull whose older half is a tone and newer half another: the newer one is heard.
    CMusicAnalyser analyser;
    analyser.SetAnalysis(MusicAnalysis::Notes);
    std::vector<uint8_t> pcm = Pcm(44100, 1, {{440, 8000}}, 4096);
    const std::vector<uint8_t> newer = Pcm(44100, 1, {{NoteHz(60), 8000}}, 4096);
    pcm.insert(pcm.end(), newer.begin(), newer.end());
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    ASSERT_EQ(analyser.AnalysePcm(pcm.data(), static_cast<int>(pcm.size()), 44100, PcmLayout{1, 16, false}, voices), 1);
    EXPECT_EQ(PieceSummary::NoteOf(voices[0].frequency), 60);
}

TEST(AnalysisNames, RoundTripAndRefuseOthers)
{
    for (MusicAnalysis a : {MusicAnalysis::Classic, MusicAnalysis::Notes}) EXPECT_EQ(AnalysisNamed(AnalysisName(a)), a);
    EXPECT_FALSE(AnalysisNamed("Notes"));
    EXPECT_FALSE(AnalysisNamed(""));
}

}  // namespace
