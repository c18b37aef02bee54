/*
 * Plays notes on a MIDI output port. Note-ons go straight out through Send, which portMutex_
 * serialises, and note-offs go to a NoteClock as timed tasks. SystemNoteClock keeps those tasks in
 * a multimap ordered by due time and runs them on one thread. An arpeggio chains itself: each step
 * schedules the next. Close flushes the clock so pending note-offs reach the port before it is
 * dropped, and Open calls Close first.
 */
#include "MidiNotePlayer.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <thread>
#include <vector>

namespace {

// Status 0x90 is a note-on on channel 1, with the key in the second byte and the velocity in the
// third; velocity 0 serves as note-off. For example, NoteOn(64, 127) is 0x7F4090.
constexpr uint32_t NoteOn(int key, int velocity)
{
    return 0x90u | (uint32_t(key & 0x7F) << 8) | (uint32_t(velocity) << 16);
}

class SystemNoteClock : public NoteClock {
public:
    // thread_ is the last member, so it starts only after mutex_, wake_, tasks_ and stop_ are
    // constructed.
    SystemNoteClock() : thread_([this] { Loop(); }) { }
    ~SystemNoteClock() override
    {
        // Waiting tasks run before the thread stops, so no scheduled note-off is lost.
        Flush();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    int64_t NowMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void Sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    void At(int64_t dueMs, std::function<void()> task) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The multimap keeps tasks ordered by due time, and tasks with equal times run in
            // insertion order.
            tasks_.emplace(dueMs, std::move(task));
        }
        // Wakes Loop so it recomputes its wait when the new task is due earlier.
        wake_.notify_all();
    }
    void Flush() override
    {
        // Tasks may add tasks (an arpeggio's next note): run until none is left.
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (tasks_.empty())
                    return;
                task = std::move(tasks_.begin()->second);
                tasks_.erase(tasks_.begin());
            }
            // Runs on the caller's thread without the lock and ignores due times, so an arpeggio's
            // remaining steps run back to back.
            task();
        }
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            if (tasks_.empty()) {
                wake_.wait(lock);
                continue;
            }
            // Every wake, whether a timeout, a spurious wake or a new task, comes back here to
            // recompute the wait for the earliest task.
            const int64_t wait = tasks_.begin()->first - NowMs();
            if (wait > 0) {
                wake_.wait_for(lock, std::chrono::milliseconds(wait));
                continue;
            }
            std::function<void()> task = std::move(tasks_.begin()->second);
            tasks_.erase(tasks_.begin());
            // The lock is released while the task runs so that a task calling At can take the
            // mutex.
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<int64_t, std::function<void()>> tasks_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<NoteClock> MakeSystemNoteClock() { return std::make_unique<SystemNoteClock>(); }

// A null clock means the real system clock.
MidiNotePlayer::MidiNotePlayer(std::unique_ptr<NoteClock> clock)
    : clock_(clock ? std::move(clock) : MakeSystemNoteClock())
{
}

MidiNotePlayer::~MidiNotePlayer() { Close(); }

bool MidiNotePlayer::Open(int device)
{
    // Close first flushes pending note-offs to the old port.
    Close();
    error_.clear();
    // The port opens outside the lock; only the swap into port_ is guarded.
    auto port = tna::OpenMidiOut(device, &error_);
    std::lock_guard<std::mutex> lock(portMutex_);
    port_ = std::move(port);
    return port_ != nullptr;
}

void MidiNotePlayer::Close()
{
    clock_->Flush();
    std::lock_guard<std::mutex> lock(portMutex_);
    port_.reset();
}

bool MidiNotePlayer::IsOpen() const
{
    std::lock_guard<std::mutex> lock(portMutex_);
    return port_ != nullptr;
}

bool MidiNotePlayer::Send(uint32_t message)
{
    std::lock_guard<std::mutex> lock(portMutex_);
    // False when no port is open or the message fails to send.
    return port_ && port_->ShortMsg(message);
}

void MidiNotePlayer::Release(const int* keys, int count, int64_t firstDue)
{
    for (int i = 0; i < count; ++i) {
        const int key = keys[i];
        // Note-offs go out kChordStepMs apart: three keys with firstDue 1250 are released at 1250,
        // 1251 and 1252.
        clock_->At(firstDue + i * kChordStepMs, [this, key] { Send(NoteOn(key, 0)); });
    }
}

bool MidiNotePlayer::PlayNote(NoteWord word) { return PlayChord(&word, 1); }

bool MidiNotePlayer::PlayChord(const NoteWord* words, int count)
{
    count = std::min(count, 12);
    int keys[12];
    for (int i = 0; i < count; ++i) {
        keys[i] = MidiKeyOf(words[i]);
        if (!Send(NoteOn(keys[i], 127))) {
            // Releases, at once and without the clock, only the notes already turned on.
            for (int k = 0; k < i; ++k) Send(NoteOn(keys[k], 0));
            return false;
        }
        // The 1 ms pause also follows the last note-on, but only when there is more than one note.
        if (count > 1)
            clock_->Sleep(kChordStepMs);
    }
    // With count 0 or below nothing is sent and the call still returns true.
    if (count > 0)
        Release(keys, count, clock_->NowMs() + kHoldMs);
    return true;
}

bool MidiNotePlayer::PlayArpeggio(const NoteWord* words, int count, int milliseconds)
{
    count = std::min(count, 12);
    if (count <= 0)
        return true;
    // Shared so the key list outlives this call and is held by every scheduled step.
    auto keys = std::make_shared<std::vector<int>>();
    for (int i = 0; i < count; ++i) keys->push_back(MidiKeyOf(words[i]));
    if (!Send(NoteOn(keys->front(), 127)))
        return false;
    // Each step's due time is the previous due time plus milliseconds, not the moment the step
    // ran, so late steps do not add up.
    const int64_t due = clock_->NowMs() + milliseconds;
    clock_->At(due, [this, keys, milliseconds, due] { ArpeggioStep(keys, 1, milliseconds, due); });
    return true;
}

void MidiNotePlayer::ArpeggioStep(
    std::shared_ptr<std::vector<int>> keys, std::size_t next, int milliseconds, int64_t due)
{
    // Releases the previous note before the next one starts. For three keys at 120 ms, the steps
    // at 120 and 240 switch notes, and at 360 the last note goes off and the chain stops.
    Send(NoteOn((*keys)[next - 1], 0));
    // A failed note-on ends the chain; the previous note is already off.
    if (next >= keys->size() || !Send(NoteOn((*keys)[next], 127)))
        return;
    const int64_t nextDue = due + milliseconds;
    clock_->At(
        nextDue, [this, keys, next, milliseconds, nextDue] { ArpeggioStep(keys, next + 1, milliseconds, nextDue); });
}
