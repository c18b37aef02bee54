#include "MusicAnalyser.h"

#include "ConsonaSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Interleaved little-endian PCM of a sum of sines, each at the given peak amplitude.
std::vector<uint8_t> Tones(
    uint32_t rate, int channels, int bits, const std::vector<double>& hz, double amplitude, int frames = 4096)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i) {
        double v = 0;
        // Each sample sums the sines, so two tones at 8192 each peak near 16384 together and stay
        // inside the 16-bit range.
        for (double f : hz) v += amplitude * std::sin(2 * kPi * f * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // Eight-bit PCM is unsigned with its midpoint at 128, so a value of 16384 becomes
                // 16384/256 + 128 = 192.
                out.push_back(static_cast<uint8_t>(std::lround(v / 256) + 128));
            } else {
                const auto s = static_cast<int16_t>(std::lround(v));
                // Little-endian order puts the low byte first, so 0x4000 is written as 0x00, 0x40.
                out.push_back(static_cast<uint8_t>(s & 0xFF));
                out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
            }
        }
    }
    return out;
}

struct Rgb {
    int r, g, b;
};

class Analyser : public ::testing::Test {
protected:
    // Every fixture analyser gets the same threshold: 1024 entries, all zero.
    Analyser() { analyser_.SetThreshold(zeros_.data(), 1024); }
    std::vector<double> zeros_ = std::vector<double>(1024, 0.0);
    CMusicAnalyser analyser_;
    MusicVoice voices_[CMusicAnalyser::kMaxVoices];
};

TEST_F(Analyser, PureAndCompoundTonesBecomeColouredVoices)
{
    struct Case {
        uint32_t rate;
        std::vector<double> hz;
        std::vector<int> bins;
        std::vector<Rgb> colours;
    } cases[] = {
        {45056, {440}, {20}, {{163, 0, 255}}},
        {44100, {440}, {20}, {{135, 0, 249}}},
        // 880 Hz is the even overtone of 440 Hz and goes; 1320 Hz (ratio 3) stays.
        {45056, {440, 880, 1320}, {20, 60}, {{163, 0, 255}, {76, 255, 76}}},
    };
    for (const Case& c : cases) {
        // The peak is split among the tones, so three tones play at 16384/3 each. The 8192 bytes
        // are 4096 mono 16-bit samples.
        const auto pcm = Tones(c.rate, 1, 16, c.hz, 16384.0 / c.hz.size());
        const int n = analyser_.AnalysePcm(pcm.data(), 8192, c.rate, 1, 16, voices_);
        ASSERT_EQ(n, static_cast<int>(c.bins.size())) << c.rate << " Hz, " << c.hz.size() << " tones";
        std::vector<int> bins;
        for (int i = 0; i < n; ++i) bins.push_back(voices_[i].bin);
        // The order of the voices is not fixed, so the bins are compared sorted. Each colour is
        // then looked up by its voice's bin.
        std::sort(bins.begin(), bins.end());
        EXPECT_EQ(bins, c.bins);
        for (int i = 0; i < n; ++i) {
            const size_t k = std::find(c.bins.begin(), c.bins.end(), voices_[i].bin) - c.bins.begin();
            EXPECT_EQ(voices_[i].red, c.colours[k].r);
            EXPECT_EQ(voices_[i].green, c.colours[k].g);
            EXPECT_EQ(voices_[i].blue, c.colours[k].b);
            // A mono source has no side, so every pan is exactly 0.
            EXPECT_EQ(voices_[i].pan, 0.0f);
        }
    }
    const auto pcm = Tones(45056, 1, 16, {440}, 16384);
    ASSERT_EQ(analyser_.AnalysePcm(pcm.data(), 8192, 45056, 1, 16, voices_), 1);
    // A lone tone at 16384 gives the full level.
    EXPECT_EQ(VoiceLevel(voices_[0].amplitude), 255);
    EXPECT_FLOAT_EQ(voices_[0].frequency, 440.0f);
}

TEST_F(Analyser, EightBitMultiChannelAndStereoSourcesMatchSixteenBitMono)
{
    // Eight-bit quantisation noise adds faint voices; the tone leads.
    const auto eight = Tones(45056, 1, 8, {440}, 16384, 8192);
    ASSERT_GE(analyser_.AnalysePcm(eight.data(), 8192, 45056, 1, 8, voices_), 1);
    EXPECT_EQ(voices_[0].bin, 20);
    EXPECT_EQ(voices_[0].red, 163);

    // Identical channels: every pan is 0.
    const auto stereo = Tones(45056, 2, 16, {440}, 16384, 2048);
    ASSERT_EQ(analyser_.AnalysePcm(stereo.data(), 8192, 45056, 2, 16, voices_), 1);
    EXPECT_EQ(voices_[0].bin, 20);
    EXPECT_EQ(voices_[0].pan, 0.0f);

    // Six channels: channels 0 and 1 are analysed, the rest ignored.
    auto six = Tones(45056, 6, 16, {440}, 16384, 2048);
    // A six-channel 16-bit frame is 12 bytes. Bytes 4 to 11 are channels 2 to 5, overwritten with
    // the constant 0x4040. The single voice at bin 20 shows they have no effect.
    for (size_t f = 0; f < six.size(); f += 12) std::memset(&six[f + 4], 0x40, 8);
    ASSERT_EQ(analyser_.AnalysePcm(six.data(), static_cast<int>(six.size()), 45056, 6, 16, voices_), 1);
    EXPECT_EQ(voices_[0].bin, 20);
}

TEST(VoiceLevel, FullAmplitudeIsFullLevel)
{
    const struct {
        float amplitude;
        int level;
    } cases[] = {{100, 255}, {99.21875f, 253}, {0, 0}, {-3, 0}, {150, 255}, {NAN, 0}, {50, 127}};
    for (const auto& c : cases) EXPECT_EQ(VoiceLevel(c.amplitude), c.level) << c.amplitude;
}

TEST(PanKey, RoundsToFiveDecibelGroups)
{
    const struct {
        float pan;
        int key;
    } cases[] = {{0, 0}, {2.5f, 0}, {2.6f, 5}, {-7.4f, -5}, {-7.6f, -10}, {247, 245}, {250, -9999}, {NAN, -9999}};
    for (const auto& c : cases) EXPECT_EQ(VoiceRecognizer::PanKey(c.pan), c.key) << c.pan;
}

TEST(Recognizer, GroupLimitsAndStrongVoices)
{
    ConsonaSystem consona;
    VoiceRecognizer recognizer(consona);
    // 22 Hz matches the bin width of a 45056 Hz analysis.
    recognizer.SetBinWidth(22);
    VoiceInput in[100];
    // Eight centre voices on odd-ratio bins: the centre keeps 5.
    for (int i = 0; i < 8; ++i) in[i] = VoiceInput{101 + 2 * i, 90.0f - i, 0};
    MusicVoice out[100];
    EXPECT_EQ(recognizer.Recognize(in, 8, out), 5);
    EXPECT_EQ(out[0].bin, 101);
    // 100 voices spread over 50 side groups of two: the 45 strongest remain.
    for (int i = 0; i < 100; ++i) in[i] = VoiceInput{300 + 3 * i, 99.0f - i * 0.5f, 5.0f * (1 + i / 2)};
    EXPECT_EQ(recognizer.Recognize(in, 100, out), 45);
    EXPECT_FLOAT_EQ(out[0].amplitude, 99.0f);
    EXPECT_FLOAT_EQ(out[44].amplitude, 99.0f - 44 * 0.5f);
    // Three voices left of centre share a group that keeps two.
    in[0] = VoiceInput{101, 90, -10};
    in[1] = VoiceInput{103, 80, -11};
    in[2] = VoiceInput{107, 70, -9};
    in[3] = VoiceInput{109, 60, 0};
    ASSERT_EQ(recognizer.Recognize(in, 4, out), 3);
    EXPECT_EQ(out[2].bin, 109);
    // Amplitudes below 1 make no entry; above 100 they are capped.
    in[0] = VoiceInput{50, 0.9f, 0};
    in[1] = VoiceInput{51, 140, 0};
    ASSERT_EQ(recognizer.Recognize(in, 2, out), 1);
    EXPECT_EQ(out[0].amplitude, 100.0f);
}

// Frequencies follow equal temperament with note 69 at 440 Hz, so note 57 is 220 Hz. Loudness is
// narrowed to a byte.
MidiNoteTable Notes(std::initializer_list<std::tuple<int, int, int>> channelNoteLoudness)
{
    MidiNoteTable t{};
    for (auto [c, n, l] : channelNoteLoudness) {
        t.notes[c][n].present = 1;
        t.notes[c][n].loudness = static_cast<uint8_t>(l);
        t.notes[c][n].frequency = static_cast<float>(440.0 * std::pow(2.0, (n - 69) / 12.0));
    }
    return t;
}

TEST_F(Analyser, MidiNotesBecomeVoices)
{
    // Velocity 127 at volume 127: loudness 127.
    int n = analyser_.AnalyseMidi(Notes({{0, 69, 127}}), voices_);
    ASSERT_EQ(n, 1) << "a solo note: one slot";
    EXPECT_EQ(voices_[0].bin, 20);
    // Loudness 127 becomes 127/128 × 100 = 99.21875, which maps to level 253.
    EXPECT_FLOAT_EQ(voices_[0].amplitude, 99.21875f);
    EXPECT_EQ(VoiceLevel(voices_[0].amplitude), 253);
    EXPECT_EQ(voices_[0].red, 163);
    EXPECT_EQ(voices_[0].green, 0);
    EXPECT_EQ(voices_[0].blue, 255);

    // Channel 9 holds the percussion keys. Key 34 makes no voice, and key 36 yields the single
    // coloured voice.
    n = analyser_.AnalyseMidi(Notes({{9, 36, 100}, {9, 34, 120}}), voices_);
    ASSERT_EQ(n, 1) << "percussion key 34 has no colour";
    EXPECT_EQ(voices_[0].red, 0);
    EXPECT_EQ(voices_[0].green, 124);
    EXPECT_EQ(voices_[0].blue, 92);

    // An octave: the quieter note shares the pitch class, then the channel.
    n = analyser_.AnalyseMidi(Notes({{0, 57, 60}, {0, 69, 100}}), voices_);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(voices_[0].bin, 20);
    // The same octave on two channels: the second pass places the quieter one.
    n = analyser_.AnalyseMidi(Notes({{1, 57, 60}, {0, 69, 100}}), voices_);
    ASSERT_EQ(n, 2);
    EXPECT_GT(voices_[0].amplitude, voices_[1].amplitude);

    // The same note held on two channels (highest = lowest): both use slot 0.
    n = analyser_.AnalyseMidi(Notes({{0, 60, 50}, {1, 60, 90}}), voices_);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(analyser_.AnalyseMidi(MidiNoteTable{}, voices_), 0);
}

// A source the test drives: it hands out what it holds at the offset it is given.
class FakeSource : public AnalysisSource {
public:
    bool IsFileSource() const override { return file; }
    bool IsMidiSource() const override { return midi; }
    // Every pull copies from the start of pcm, at most count bytes, and reports the fixed offset
    // at. So a frame's freshness is controlled only through at.
    int32_t PullPlayed(uint8_t* buffer, int32_t count, uint32_t* offset) override
    {
        ++pulls;
        const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(pcm.size()));
        std::memcpy(buffer, pcm.data(), static_cast<size_t>(n));
        *offset = at;
        return n;
    }
    uint32_t SampleRate() const override { return 45056; }
    uint32_t Channels() const override { return 1; }
    uint32_t BitsPerSample() const override { return 16; }
    bool NoteTable(MidiNoteTable& out) override
    {
        // A source that is not playing hands out no note table, even if notes are held.
        if (!playing)
            return false;
        out = notes;
        return true;
    }
    bool file = true, midi = false, playing = true;
    std::vector<uint8_t> pcm;
    uint32_t at = 0;
    int pulls = 0;
    MidiNoteTable notes{};
};

struct FrameLog : AnalysisSink {
    void OnVoices(const MusicVoice*, int count) override { counts.push_back(count); }
    std::vector<int> counts;
};

TEST_F(Analyser, FramesComeOnlyFromNewPullsAndSilenceIsAnEmptyFrame)
{
    FakeSource source;
    FrameLog log;
    source.pcm = Tones(45056, 1, 16, {440}, 16384);
    // 4000 bytes are too few for a frame, so nothing reaches the sink.
    source.pcm.resize(4000);
    analyser_.Analyse(1, source, log);
    EXPECT_TRUE(log.counts.empty()) << "a short pull";

    source.pcm = Tones(45056, 1, 16, {440}, 16384);
    // A second Analyse at the unchanged offset 4096 adds no frame. Only the first pull yields the
    // tone's single voice.
    source.at = 4096;
    analyser_.Analyse(1, source, log);
    analyser_.Analyse(1, source, log);
    EXPECT_EQ(log.counts, std::vector<int>{1}) << "the same offset twice";

    // The zero samples at a new offset still produce a frame, with count 0.
    source.pcm.assign(8192, 0);
    source.at = 8192;
    analyser_.Analyse(1, source, log);
    EXPECT_EQ(log.counts, (std::vector<int>{1, 0})) << "silence keeps time with an empty frame";

    // With file false, an Analyse(1, ...) call at a new offset adds nothing.
    source.file = false;
    source.at = 12288;
    analyser_.Analyse(1, source, log);
    EXPECT_EQ(log.counts.size(), 2u);

    source.file = source.midi = true;
    source.notes = Notes({{0, 69, 127}});
    // As a MIDI source with the first argument 0, the note table gives one voice. After playing
    // stops, NoteTable fails and no frame follows.
    analyser_.Analyse(0, source, log);
    source.playing = false;
    analyser_.Analyse(0, source, log);
    EXPECT_EQ(log.counts, (std::vector<int>{1, 0, 1})) << "no note table while not playing";
}

}  // namespace
