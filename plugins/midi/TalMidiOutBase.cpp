/*
 * Drives a MidiSequencer through stopped, playing and paused states. Play opens a port and starts
 * the sequencer; a periodic timer, or the caller when ticks are manual, then calls Tick. A worker
 * thread waits for the block's done event, tears down and posts WM_SOURCE_ENDED. Time comes from
 * an injected clock or from the steady clock, in milliseconds.
 */
#include "TalMidiOutBase.h"

#include <chrono>

#include "WindowMessage.h"

TalMidiOutBase::TalMidiOutBase()
{
    sequencer_.SetNotify(
        [this](UINT message, WPARAM wParam, LPARAM lParam) { PostToNotifyWindow(message, wParam, lParam); });
}

TalMidiOutBase::~TalMidiOutBase() { Shut(); }

void TalMidiOutBase::Shut()
{
    Stop();
    StopThread();
}

bool TalMidiOutBase::SetInfo(const SourceInfo& info)
{
    if (info.size != sizeof(SourceInfo))
        return false;
    if (info.flags & kInfoNotifyWindow)
        notifyWindow_.store(info.notifyWindow);
    if (info.flags & kInfoTimeDivision)
        timeDivision_.store(info.timeDivision);
    return true;
}

void TalMidiOutBase::SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

double TalMidiOutBase::Now() const
{
    if (clock_)
        return clock_();
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void TalMidiOutBase::Tick()
{
    // Nothing is played until SetInfo has supplied a time division.
    if (timeDivision_.load() != 0)
        sequencer_.Tick(Now());
}

void TalMidiOutBase::LoadBlock(std::vector<MidiEvent> events)
{
    // The done callback runs on the ticking thread; LoopFunc waits on the event it sets.
    sequencer_.Write(std::move(events), [this] { blockDone_.Set(); });
}

void TalMidiOutBase::SetMidiDevice(std::uint32_t device)
{
    const std::size_t installed = tna::MidiOutDeviceNames().size();
    // An index beyond the installed devices falls back to the mapper; e.g. with 3 devices, 3 gives
    // the mapper.
    device_.store(device >= installed ? tna::kMidiMapper : static_cast<int>(device));
}

std::unique_ptr<tna::MidiOutPort> TalMidiOutBase::OpenPort()
{
    std::string error;
    auto port = tna::OpenMidiOut(device_.load(), &error);
    if (!port) {
        const std::string text = error + " - TalMidiOutBase::Play(), m_MidiStreamOut.TalMidiStreamOutOpen";
        if (const HWND window = NotifyWindow())
            tna::ShowMessageBox(window, text, "Error");
    }
    return port;
}

bool TalMidiOutBase::Play()
{
    std::lock_guard lock(stateLock_);
    if (state_.load() != kStopped || timeDivision_.load() == 0)
        return false;
    StopThread();  // a worker that ended the last song
    port_ = OpenPort();
    if (!port_)
        return false;
    // Reset before the sequencer starts, so a signal left over from the last song cannot end this
    // one at once.
    blockDone_.Reset();
    sequencer_.Start(port_.get(), Now());
    state_.store(kPlaying);
    if (!manualTicks_)
        timer_.Start(kTimerPeriodMs, [this] { Tick(); });
    if (!StartThread()) {
        TearDown();
        return false;
    }
    return true;
}

bool TalMidiOutBase::Pause()
{
    std::lock_guard lock(stateLock_);
    if (state_.load() != kPlaying)
        return false;
    // The sequencer detaches the port under its own lock before the port is destroyed.
    sequencer_.Pause(Now());
    port_.reset();
    state_.store(kPaused);
    return true;
}

bool TalMidiOutBase::Resume()
{
    std::lock_guard lock(stateLock_);
    if (state_.load() != kPaused)
        return false;
    port_ = OpenPort();
    if (!port_)
        return false;
    sequencer_.Resume(port_.get(), Now());
    state_.store(kPlaying);
    return true;
}

bool TalMidiOutBase::Stop()
{
    // Called before stateLock_ is taken, since LoopFunc also takes that lock; it is skipped on the
    // worker thread itself.
    if (!IsWorkerThread())
        StopThread();
    std::lock_guard lock(stateLock_);
    return TearDown();
}

bool TalMidiOutBase::TearDown()
{
    // Being stopped already counts as success, so Stop can be called twice.
    if (state_.load() == kStopped)
        return true;
    timer_.Stop();
    sequencer_.Stop();
    port_.reset();
    state_.store(kStopped);
    OnStop();
    return true;
}

std::uint32_t TalMidiOutBase::PositionMs() const
{
    const double ms = sequencer_.PositionMs(Now());
    return ms <= 0 ? 0 : static_cast<std::uint32_t>(ms);
}

bool TalMidiOutBase::LoopFunc()
{
    if (StopRequested())
        return false;
    // Waits at most 10 ms, so a stop request is checked again soon.
    if (!blockDone_.Wait(10))
        return true;
    {
        std::lock_guard lock(stateLock_);
        // Checked again under the lock, since Stop may have torn down in the meantime; the end
        // message is posted only after the lock is released.
        if (StopRequested() || state_.load() == kStopped)
            return false;
        TearDown();
    }
    PostToNotifyWindow(WM_SOURCE_ENDED);
    return false;
}

void TalMidiOutBase::PostToNotifyWindow(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (const HWND window = NotifyWindow())
        tna::PostMessage(window, message, wParam, lParam);
}
