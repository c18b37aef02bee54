/*
 * Tests MidiSequencer on its own, without a player. A song is parsed with ReadSmf, written into
 * the sequencer and ticked by hand one millisecond at a time against a RecordingPort, whose stamps
 * come from log_.now. Notifications the sequencer posts, such as beats and meters, are captured in
 * posted_, and the played-out callback is counted in done_. The cases check message timing, beat
 * spacing and prediction, the meter, the per-channel note table, and how pause, resume, seek and
 * stop treat the clock and the port.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MidiRecording.h"
#include "MidiSequencer.h"
#include "SmfBuilder.h"

namespace {

using smf::Track;
using test::SentMessage;

TEST(MidiSequencer, NoteFrequenciesWithFineTuning)
{
    // 8192 is the untuned centre; 12288 raises note 69 to 453.08 Hz and 4096 lowers it to 427.65
    // Hz.
    const struct {
        int note, tuning;
        double hz;
    } cases[] = {{69, 8192, 440.0}, {60, 8192, 261.63}, {0, 8192, 8.176}, {69, 12288, 453.08}, {69, 4096, 427.65},
        {127, 8192, 12543.85}};
    for (const auto& c : cases)
        EXPECT_NEAR(MidiSequencer::NoteFrequency(c.note, c.tuning), c.hz, 0.01) << c.note << " " << c.tuning;
}

TEST(MidiSequencer, BeatLengthsForLevelsMetersAndTempos)
{
    // Level '2' gives a quarter at 120 bpm (500 ms); '3' halves it, '4' thirds it (166 after
    // truncation), '1' doubles it and '0' triples it; denominator 8 halves again, and a zero tempo
    // or denominator yields 0.
    const struct {
        double tempo;
        int denominator;
        char level;
        int ms;
    } cases[] = {{120, 4, '2', 500}, {120, 4, '3', 250}, {120, 4, '4', 166}, {120, 4, '1', 1000}, {120, 4, '0', 1500},
        {120, 8, '2', 250}, {100, 4, '2', 600}, {0, 4, '2', 0}, {120, 0, '2', 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MidiSequencer::BeatLengthMs(c.tempo, c.denominator, c.level), c.ms)
            << c.tempo << " " << c.denominator << " " << c.level;
}

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class SequencerTest : public ::testing::Test {
protected:
    void Load(const smf::Bytes& file)
    {
        MidiSong song;
        ASSERT_TRUE(ReadSmf(file.data(), file.size(), song));
        // The callback runs when the sequencer reports the block played out, which the tests
        // expect exactly once.
        seq_.Write(song.events, [this] { ++done_; });
        seq_.SetNotify([this](UINT m, WPARAM w, LPARAM l) { posted_.push_back({m, w, l}); });
    }
    void RunTo(double end)
    {
        // Ticks every millisecond up to and including end, leaving log_.now at end + 1, where the
        // next RunTo carries on.
        for (; log_.now <= end; log_.now += 1) seq_.Tick(log_.now);
    }
    // What was sent, without the all-notes-off of silencing.
    std::vector<SentMessage> Sent()
    {
        std::vector<SentMessage> sent = log_.Take();
        // The mask drops the channel nibble and the value byte, so controller 123 on any channel
        // is removed.
        std::erase_if(sent, [](const SentMessage& s) { return (s.message & 0xFFF0) == 0x7BB0; });
        return sent;
    }
    std::vector<WPARAM> Beats() const
    {
        std::vector<WPARAM> beats;
        for (const Posted& p : posted_)
            if (p.message == WM_MIDI_BEAT)
                beats.push_back(p.wParam);
        return beats;
    }

    test::MidiLog log_;
    test::RecordingPort port_{log_};
    MidiSequencer seq_;
    std::vector<Posted> posted_;
    int done_ = 0;
};

TEST_F(SequencerTest, SendsTheEventsInOrderAndOnTime)
{
    Track t;
    // At 480 ticks and 500000 µs a quarter, 240 ticks is 250 ms, so the note off comes at 250, the
    // second note at 500 and its off at 1000.
    t.Tempo(0, 500000).Event(0, {0xC0, 5}).Event(0, {0x90, 60, 100}).Event(240, {0x80, 60, 0});
    t.Event(240, {0x90, 64, 90}).Event(480, {0x80, 64, 0}).End();
    Load(smf::File({t}));
    seq_.Start(&port_, 0);
    RunTo(400);
    // The last event is at 1000 ms, so nothing is played out at 400.
    EXPECT_EQ(done_, 0);
    RunTo(1200);
    const std::vector<SentMessage> expected = {
        {0, 0x05C0}, {0, 0x643C90}, {250, 0x3C80}, {500, 0x5A4090}, {1000, 0x4080}};
    EXPECT_EQ(Sent(), expected);
    EXPECT_EQ(done_, 1) << "the block is reported played out once";
    EXPECT_TRUE(seq_.IsPlayedOut());
}

TEST_F(SequencerTest, BeatsFollowTheLevelAndNeverComeCloserThan64Ms)
{
    // With 100000 µs and level '4' the beat would be 33 ms, raised to the 64 ms floor; without a
    // tempo event the default quarter is 600 ms.
    const struct {
        std::uint32_t micros;
        char level;
        int spacing;
    } cases[] = {{500000, '2', 500}, {500000, '3', 250}, {500000, '4', 166}, {500000, '1', 1000}, {500000, '0', 1500},
        {100000, '4', 64}, {0, '2', 600}};
    for (const auto& c : cases) {
        // Stop, clearing posted_ and resetting the clock let each case start from zero on a fresh
        // load.
        seq_.Stop();
        posted_.clear();
        log_.now = 0;
        Track t;
        if (c.micros)
            t.Tempo(0, c.micros);
        // The note is held 20 quarters, so beats keep coming through the whole 4600 ms run.
        t.Event(0, {0x90, 60, 100}).Event(480 * 20, {0x80, 60, 0}).End();
        Load(smf::File({t}));
        seq_.SetBeatLevel(c.level);
        seq_.Start(&port_, 0);
        RunTo(4600);
        const std::vector<WPARAM> beats = Beats();
        ASSERT_GE(beats.size(), 3u) << c.level;
        EXPECT_EQ(beats[0], 0u);
        for (std::size_t i = 1; i < beats.size(); ++i)
            EXPECT_EQ(beats[i] - beats[i - 1], WPARAM(c.spacing)) << c.micros << " " << c.level << " beat " << i;
        const auto beat =
            std::find_if(posted_.begin(), posted_.end(), [](const Posted& p) { return p.message == WM_MIDI_BEAT; });
        // The first beat's lParam is the quarter note in ms: 500000 µs gives 500, the default
        // tempo 600.
        EXPECT_EQ(beat->lParam, c.micros ? LPARAM(c.micros / 1000) : 600) << "the quarter note in milliseconds";
    }
}

TEST_F(SequencerTest, NextBeatAtNamesTheBeatAMillisecondClockMeets)
{
    // Tempo and meter changes mid-beat, and beats closer than 64 ms (7/8 at 45 ms a quarter).
    Track t;
    // Meter 7 with exponent 3 is 7/8; 45000 µs quarters make 22.5 ms eighths, below the 64 ms
    // floor.
    t.Tempo(0, 500000).Event(0, {0x90, 60, 100}).Meter(700, 7, 3).Tempo(333, 45000).Tempo(1001, 1234567);
    t.Meter(50, 3, 2).Event(4000, {0x80, 60, 0}).End();
    Load(smf::File({t}));
    seq_.Start(&port_, 0);
    std::vector<std::pair<double, double>> predictions;  // tick, beat foretold
    // After each tick a prediction is kept only when no event falls due before the predicted beat,
    // since an event could change tempo or meter first.
    for (; log_.now <= 14000; log_.now += 1) {
        seq_.Tick(log_.now);
        const auto event = seq_.NextEventMs();
        const auto beat = seq_.NextBeatAt(log_.now);
        ASSERT_TRUE(beat);
        if (!event || *event > *beat)
            predictions.emplace_back(log_.now, *beat);
    }
    const std::vector<WPARAM> beats = Beats();
    ASSERT_GE(predictions.size(), 10000u);
    for (const auto& [tick, foretold] : predictions) {
        // The first posted beat strictly after the predicting millisecond must equal the
        // prediction; predictions past the last posted beat are skipped.
        const auto next = std::upper_bound(beats.begin(), beats.end(), WPARAM(tick));
        if (next == beats.end())
            continue;
        ASSERT_EQ(double(*next), foretold) << "foretold at " << tick;
    }
    // A sequencer that was never started has no next beat.
    EXPECT_FALSE(MidiSequencer().NextBeatAt(0)) << "not started";
}

TEST_F(SequencerTest, PostsTheMeter)
{
    Track t;
    t.Meter(0, 3, 2).Event(0, {0x90, 60, 100}).Meter(480, 6, 3).Event(480, {0x80, 60, 0}).End();
    Load(smf::File({t}));
    seq_.Start(&port_, 0);
    RunTo(1500);
    std::vector<WPARAM> meters;
    for (const Posted& p : posted_)
        if (p.message == WM_MIDI_METER)
            meters.push_back(p.wParam);
    // Each value equals numerator × 256 + denominator: 3 × 256 + 4 = 772 for exponent 2, and 6 ×
    // 256 + 8 = 1544 for exponent 3.
    EXPECT_EQ(meters, (std::vector<WPARAM>{772, 1544}));
    EXPECT_EQ(seq_.Meter(), 1544u);
}

TEST_F(SequencerTest, NoteTableHoldsFrequencyAndLoudnessUntilTheBeatAfterRelease)
{
    Track t;
    // Channel 0 sets volume 64; channel 1 selects registered parameter 0/1 with controllers 101
    // and 100 and sends 96 through controller 6, giving fine tuning 96 × 128 = 12288.
    t.Tempo(0, 500000).Event(0, {0xB0, 7, 64}).Event(0, {0x90, 69, 100});
    t.Event(0, {0xB1, 101, 0}).Event(0, {0xB1, 100, 1}).Event(0, {0xB1, 6, 96}).Event(0, {0x91, 69, 127});
    // Tick 600 at 500 ms a quarter is 625 ms; channel 1's note off comes 960 ticks later, at 1625
    // ms.
    t.Event(600, {0x90, 69, 0}).Event(960, {0x81, 69, 0}).End();
    Load(smf::File({t}));
    seq_.Start(&port_, 0);
    RunTo(100);
    auto channel0 = seq_.Channel(0);
    ASSERT_EQ(channel0.count(69), 1u);
    // 100 × 64 / 127 = 50.4, kept as 50.
    EXPECT_EQ(channel0[69].loudness, 50) << "velocity 100 at volume 64";
    EXPECT_NEAR(channel0[69].frequency, 440.0, 0.01);
    EXPECT_NEAR(seq_.Channel(1)[69].frequency, 453.08, 0.01) << "fine tuning 12288";
    EXPECT_EQ(seq_.Channel(1)[69].loudness, 127);

    RunTo(700);  // the note-on with velocity 0 came at 625 ms
    channel0 = seq_.Channel(0);
    ASSERT_EQ(channel0.count(69), 1u) << "a released note stays until the next beat";
    EXPECT_EQ(channel0[69].loudness, 0);
    MidiNoteTable table;
    ASSERT_TRUE(seq_.Snapshot(table));
    EXPECT_EQ(table.notes[0][69].present, 1);
    EXPECT_EQ(table.notes[0][69].loudness, 0);
    EXPECT_EQ(table.notes[1][69].loudness, 127);
    EXPECT_NEAR(table.notes[1][69].frequency, 453.08, 0.01);

    RunTo(1020);
    // Beats fall every 500 ms, so the beat at 1000 drops channel 0's released note while channel
    // 1's note is still held.
    EXPECT_EQ(seq_.Channel(0).count(69), 0u) << "gone at the beat";
    EXPECT_EQ(seq_.Channel(1).count(69), 1u);
}

TEST_F(SequencerTest, PauseResumeAndSeekKeepTheClock)
{
    Track t;
    t.Tempo(0, 500000).Event(0, {0xC0, 5}).Event(0, {0x90, 60, 100});
    for (int i = 1; i <= 3; ++i) t.Event(960, {0x90, std::uint8_t(60 + i), 100});
    Load(smf::File({t.End()}));
    seq_.Start(&port_, 0);
    RunTo(500);
    // Pausing at 500 freezes song time; the clock then jumps to 5000 without ticks.
    seq_.Pause(500);
    log_.now = 5000;
    EXPECT_DOUBLE_EQ(seq_.PositionMs(5000), 500);
    (void)Sent();
    seq_.Resume(&port_, 5000);
    // On resume the program change still in force is sent again at the resume time.
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{5000, 0x05C0}})) << "the instrument in force is sent again";
    RunTo(5600);
    // The next note is at song time 1000 ms, 500 ms past the pause point, so it plays at 5000 +
    // 500.
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{5500, 0x643D90}})) << "1000 ms of song time after 500 played";
    EXPECT_DOUBLE_EQ(seq_.PositionMs(5600), 1100);

    // Notes sit at 0, 1000, 2000 and 3000 ms, so 1500 lands on the note at 2000.
    seq_.SeekMs(1500);
    EXPECT_DOUBLE_EQ(seq_.PositionMs(5600), 2000) << "the first event at or after the time";
    RunTo(7100);
    // The seek sends the program change again with note 62 at the next tick, 5601, and note 63
    // follows 1000 ms later.
    EXPECT_EQ(Sent(), (std::vector<SentMessage>{{5601, 0x05C0}, {5601, 0x643E90}, {6601, 0x643F90}}));
    // Six events (tempo, program change and four notes) have all played, so the index is one past
    // the last.
    EXPECT_EQ(seq_.CurrentEvent(), 6u);
}

TEST_F(SequencerTest, StopSilencesEveryChannelAndEmptiesTheTable)
{
    Load(smf::HeldA4());
    seq_.Start(&port_, 0);
    RunTo(10);
    ASSERT_EQ(seq_.Channel(0).size(), 1u);
    (void)log_.Take();
    seq_.Stop();
    std::vector<SentMessage> sent = log_.Take();
    // Stop sends all-notes-off (controller 123) on each of the 16 channels.
    for (std::uint32_t c = 0; c < 16; ++c)
        EXPECT_NE(
            std::find_if(sent.begin(), sent.end(), [c](const SentMessage& s) { return s.message == (0x7BB0 | c); }),
            sent.end())
            << "channel " << c;
    EXPECT_TRUE(seq_.Channel(0).empty());
    MidiNoteTable table;
    EXPECT_FALSE(seq_.Snapshot(table));
    EXPECT_EQ(seq_.PositionMs(20), 0);
    seq_.Tick(30);
    // Ticking after Stop sends nothing, because the sequencer no longer holds the port.
    EXPECT_TRUE(log_.Take().empty()) << "no port after a stop";
}

}  // namespace
