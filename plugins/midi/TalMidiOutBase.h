#pragma once
// TalMidiOutBase: the player behind a MIDI source, on the shared worker-thread
// design of the PCM players. Instead of PCM buffers it hands one block holding
// every timed event to its sequencer, which a periodic 1 ms timer steps on its
// own thread; the worker waits until the block has played out and then reports
// the end of the song.
//
// State: stopped, playing, paused. Play opens the output port (the device set by
// SetMidiDevice; -1 and any index beyond the installed devices mean the
// built-in synthesiser), Pause closes it keeping the time played, Resume opens it
// again and sends the instruments in force, Stop joins the worker, stops the
// timer and silences and closes the port. A stop happens once even when the
// window thread and the worker (end of song) stop together.
//
// Threads: the slots run on the window thread; the worker writes the block and
// waits; the timer thread ticks the sequencer, which posts the beat and meter
// messages to the notify window. The clock is replaceable so that tests can run
// the sequencer on virtual time (SetManualTicks: no timer, the test calls Tick).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "AudioSourceInterface.h"
#include "MidiOut.h"
#include "MidiSequencer.h"
#include "PeriodicTimer.h"
#include "Sync.h"
#include "WorkerThread.h"

class TalMidiOutBase : public WorkerThread {
public:
    enum State : std::uint32_t { kStopped = 0, kPlaying = 1, kPaused = 2 };
    static constexpr int kTimerPeriodMs = 1;

    TalMidiOutBase();
    ~TalMidiOutBase() override;

    std::uint32_t version = 0x10000;
    const char* name = "TalMidiOutBase";
    const char* filter = "";

    bool SetInfo(const SourceInfo& info);
    HWND NotifyWindow() const { return notifyWindow_.load(); }
    std::uint32_t TimeDivision() const { return timeDivision_.load(); }

    // The window thread's clock in milliseconds (steady clock by default).
    void SetClock(std::function<double()> clock);
    // No timer: the caller steps the sequencer with Tick.
    void SetManualTicks(bool manual) { manualTicks_ = manual; }
    void Tick();

    bool Play();
    bool Stop();
    bool Pause();
    bool Resume();
    bool IsPlaying() const { return state_.load() == kPlaying; }
    bool IsStopped() const { return state_.load() == kStopped; }
    bool IsPaused() const { return state_.load() == kPaused; }

    // An index at or above the number of output devices becomes -1 (the built-in
    // synthesiser). Used from the next Play or Resume on.
    void SetMidiDevice(std::uint32_t device);
    int MidiDevice() const { return device_.load(); }

    MidiSequencer& Sequencer() { return sequencer_; }
    const MidiSequencer& Sequencer() const { return sequencer_; }
    std::uint32_t PositionMs() const;

    // Stops and joins the worker; a derived player calls it in its destructor.
    void Shut();

protected:
    // The events played from now on: the player's one block.
    void LoadBlock(std::vector<MidiEvent> events);
    virtual void OnStop() { }

    bool LoopFunc() override;
    void PostToNotifyWindow(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    double Now() const;

private:
    bool TearDown();
    std::unique_ptr<tna::MidiOutPort> OpenPort();

    std::atomic<HWND> notifyWindow_{nullptr};
    std::atomic<std::uint32_t> timeDivision_{0};
    std::atomic<std::uint32_t> state_{kStopped};
    std::atomic<int> device_{tna::kMidiMapper};
    std::function<double()> clock_;
    bool manualTicks_ = false;

    MidiSequencer sequencer_;
    tna::PeriodicTimer timer_;
    std::unique_ptr<tna::MidiOutPort> port_;
    tna::Event blockDone_{true, false};
    // Serialises Play, Pause, Resume and both stop paths.
    mutable std::recursive_mutex stateLock_;
};
