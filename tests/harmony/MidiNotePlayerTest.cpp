/*
 * Tests MidiNotePlayer against a clock the test controls and a port that records each message with
 * that clock's time. Sleep moves the time on at once and At queues work until Advance or Flush
 * runs it, so note-offs appear only when the test moves the clock. Each test opens the player
 * through the fixture, plays notes, then checks the note-on and note-off words and the gaps
 * between them.
 */
#include "MidiNotePlayer.h"
#include "WaveOut.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A clock the test moves: Sleep advances it, At keeps the task until Advance.
class TestClock : public NoteClock {
public:
    int64_t NowMs() override { return now; }
    // Moving the time on at once models the player's blocking waits without real sleeping.
    void Sleep(int ms) override { now += ms; }
    // A multimap keeps tasks ordered by due time, and tasks with equal times run in the order they
    // were added.
    void At(int64_t due, std::function<void()> task) override { tasks.emplace(due, std::move(task)); }
    void Flush() override
    {
        while (!tasks.empty()) RunFirst();
    }
    void Advance(int64_t to)
    {
        while (!tasks.empty() && tasks.begin()->first <= to) RunFirst();
        // The time never moves backwards.
        now = std::max(now, to);
    }
    void RunFirst()
    {
        auto it = tasks.begin();
        now = std::max(now, it->first);
        // The task is moved out and erased before it runs, so it may queue new tasks without
        // breaking the iteration.
        auto task = std::move(it->second);
        tasks.erase(it);
        task();
    }
    int64_t now = 1000;
    std::multimap<int64_t, std::function<void()>> tasks;
};

struct Sent {
    uint32_t message;
    int64_t at;
};

// Records every message with the clock's time; fails from message `failAt` on.
class RecordingPort : public tna::MidiOutPort {
public:
    RecordingPort(std::vector<Sent>& log, TestClock& clock, int failAt) : log_(log), clock_(clock), failAt_(failAt) { }
    bool ShortMsg(uint32_t message) override
    {
        // Only messages with bits from 16 up set, the note-ons with velocity, can fail; velocity-0
        // note-offs are still recorded. With failAt 2, two note-ons are logged and the third
        // fails.
        if (failAt_ >= 0 && int(log_.size()) >= failAt_ && (message >> 16) != 0)
            return false;
        log_.push_back({message, clock_.NowMs()});
        return true;
    }

private:
    std::vector<Sent>& log_;
    TestClock& clock_;
    int failAt_;
};

class NotePlayer : public ::testing::Test {
protected:
    void Open(int failAt = -1)
    {
        // The raw pointer is kept before ownership moves into the player, because the opener below
        // needs the clock.
        auto clock = std::make_unique<TestClock>();
        clock_ = clock.get();
        player_ = std::make_unique<MidiNotePlayer>(std::move(clock));
        tna::SetMidiOutOpener([this, failAt](int, std::string*) -> std::unique_ptr<tna::MidiOutPort> {
            return std::make_unique<RecordingPort>(log_, *clock_, failAt);
        });
        ASSERT_TRUE(player_->Open());
    }
    void TearDown() override
    {
        // The player is destroyed while the port's log and clock are still alive, and only then is
        // the opener cleared.
        player_.reset();
        tna::SetMidiOutOpener({});
    }

    std::vector<Sent> log_;
    TestClock* clock_ = nullptr;
    std::unique_ptr<MidiNotePlayer> player_;
};

TEST_F(NotePlayer, ChordSendsItsNotesAndReleasesThemLaterWithoutBlocking)
{
    Open();
    // A note is octave times 12 plus pitch: (0, 5) is 60 = 0x3C, (4, 5) is 64 = 0x40 and (7, 5) is
    // 67 = 0x43.
    const NoteWord words[12] = {MakeNoteWord(0, 5), MakeNoteWord(4, 5), MakeNoteWord(7, 5)};
    const int64_t start = clock_->now;
    ASSERT_TRUE(player_->PlayChord(words, 3));
    ASSERT_EQ(log_.size(), 3u) << "the offs wait for the clock";
    EXPECT_EQ(log_[0].message, 0x7F3C90u);
    EXPECT_EQ(log_[1].message, 0x7F4090u);
    EXPECT_EQ(log_[2].message, 0x7F4390u);
    EXPECT_EQ(log_[1].at - log_[0].at, 1);
    EXPECT_LE(clock_->now - start, 3) << "the caller waits only between the note-ons";
    clock_->Advance(start + 1000);
    ASSERT_EQ(log_.size(), 6u);
    EXPECT_EQ(log_[3].message, 0x3C90u);
    EXPECT_EQ(log_[4].message, 0x4090u);
    EXPECT_EQ(log_[5].message, 0x4390u);
    // Each note sounds for 250 to 252 milliseconds after the last note-on.
    EXPECT_GE(log_[3].at - log_[2].at, 250);
    EXPECT_LE(log_[3].at - log_[2].at, 252);
    EXPECT_EQ(log_[4].at - log_[3].at, 1);
    EXPECT_EQ(log_[5].at - log_[4].at, 1);
}

TEST_F(NotePlayer, NoteAndArpeggioTimings)
{
    Open();
    // (9, 6) is 6 * 12 + 9 = 81 = 0x51.
    ASSERT_TRUE(player_->PlayNote(MakeNoteWord(9, 6)));
    clock_->Flush();
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[0].message, 0x7F5190u);
    EXPECT_EQ(log_[1].message, 0x5190u);
    EXPECT_EQ(log_[1].at - log_[0].at, 250);

    log_.clear();
    const NoteWord words[12] = {MakeNoteWord(0, 5), MakeNoteWord(2, 5), MakeNoteWord(4, 5)};
    ASSERT_TRUE(player_->PlayArpeggio(words, 3, 120));
    clock_->Flush();
    const uint32_t expected[] = {0x7F3C90, 0x3C90, 0x7F3E90, 0x3E90, 0x7F4090, 0x4090};
    // With a 120 ms step, each note's off comes at the same time as the next note's on.
    const int64_t offsets[] = {0, 120, 120, 240, 240, 360};
    ASSERT_EQ(log_.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(log_[i].message, expected[i]) << i;
        EXPECT_EQ(log_[i].at - log_[0].at, offsets[i]) << i;
    }
}

TEST_F(NotePlayer, AFailingNoteOnReleasesTheNotesAlreadyStarted)
{
    Open(2);  // the third note-on fails
    const NoteWord words[12] = {MakeNoteWord(0, 5), MakeNoteWord(4, 5), MakeNoteWord(7, 5)};
    EXPECT_FALSE(player_->PlayChord(words, 3));
    ASSERT_EQ(log_.size(), 4u);
    EXPECT_EQ(log_[2].message, 0x3C90u);
    EXPECT_EQ(log_[3].message, 0x4090u);
    // After the failure no release is left queued.
    EXPECT_TRUE(clock_->tasks.empty());
}

TEST_F(NotePlayer, ClosingReleasesWhatStillSounds)
{
    Open();
    const NoteWord words[12] = {MakeNoteWord(0, 5), MakeNoteWord(4, 5)};
    ASSERT_TRUE(player_->PlayChord(words, 2));
    player_->Close();
    // Two note-ons and their two offs.
    EXPECT_EQ(log_.size(), 4u);
    EXPECT_FALSE(player_->IsOpen());
}

TEST(NotePlayerOpen, FailsOnlyWhenNoOutputOpens)
{
    tna::SetMidiOutOpener([](int, std::string* error) -> std::unique_ptr<tna::MidiOutPort> {
        *error = "no output";
        return nullptr;
    });
    MidiNotePlayer player;
    EXPECT_FALSE(player.Open());
    EXPECT_EQ(player.LastError(), "no output");
    tna::SetMidiOutOpener({});
    // With null audio set and the default opener, Open must succeed and a note must play.
    tna::SetNullAudio(true);
    EXPECT_TRUE(player.Open()) << player.LastError();
    EXPECT_TRUE(player.PlayNote(MakeNoteWord(0, 5)));
}

}  // namespace
