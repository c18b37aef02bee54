/*
 * Emulates a queued wave output device. Callers prepare headers and Write queues them; a backend
 * pulls audio through Consume, which advances through the head buffer and moves finished headers
 * onto a second list. A notifier thread started in the constructor drains that list and calls the
 * done callback outside the lock, so the callback may queue again. Queue, pause and close state
 * are all shared under one mutex. Close needs an empty queue, so Reset must come first, as
 * ManualWaveOut's destructor does.
 */
#include "WaveOut.h"

#include <algorithm>
#include <cstring>

namespace tna {

std::string WaveErrorText(WaveError error)
{
    switch (error) {
    case WaveError::None: return "The operation completed successfully.";
    case WaveError::NoDevice: return "No wave output device is available.";
    case WaveError::BadFormat: return "The wave output device cannot play this format.";
    case WaveError::InvalidHandle: return "The wave output device is not open.";
    case WaveError::InvalidParameter: return "An invalid buffer was passed to the wave output device.";
    case WaveError::Unprepared: return "The buffer has not been prepared.";
    case WaveError::StillPlaying: return "Buffers are still queued on the wave output device.";
    case WaveError::DeviceFailed: return "The wave output device failed.";
    }
    return "Unknown wave output error.";
}

// The notifier thread starts here and runs until Close or the destructor sets closing_.
WaveOutDevice::WaveOutDevice(const WaveFormat& format, WaveDoneProc done, void* instance)
    : format_(format),
      done_(done),
      instance_(instance),
      notifier_([this] { NotifyLoop(); })
{
}

WaveOutDevice::~WaveOutDevice()
{
    // A backend closes itself in its own destructor; this only makes sure the
    // notification thread never outlives the device.
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    // A device destroyed from its own done callback cannot join the thread it runs on, so that
    // thread is detached instead.
    if (notifier_.joinable() && notifier_.get_id() != std::this_thread::get_id())
        notifier_.join();
    else if (notifier_.joinable())
        notifier_.detach();
}

WaveError WaveOutDevice::Prepare(WaveHeader& header)
{
    if (!header.data || header.bufferLength == 0)
        return WaveError::InvalidParameter;
    std::lock_guard lock(mutex_);
    if (closed_)
        return WaveError::InvalidHandle;
    header.flags |= kWaveHeaderPrepared;
    return WaveError::None;
}

WaveError WaveOutDevice::Unprepare(WaveHeader& header)
{
    std::lock_guard lock(mutex_);
    if (header.flags & kWaveHeaderInQueue)
        return WaveError::StillPlaying;
    header.flags &= ~kWaveHeaderPrepared;
    return WaveError::None;
}

WaveError WaveOutDevice::Write(WaveHeader& header)
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return WaveError::InvalidHandle;
        if (!(header.flags & kWaveHeaderPrepared))
            return WaveError::Unprepared;
        if (header.flags & kWaveHeaderInQueue)
            return WaveError::StillPlaying;
        if (!header.data || header.bufferLength == 0)
            return WaveError::InvalidParameter;
        // The done flag is cleared so that a header reused after its callback reads as pending
        // again.
        header.flags = (header.flags & ~kWaveHeaderDone) | kWaveHeaderInQueue;
        queue_.push_back(&header);
    }
    OnQueued();
    return WaveError::None;
}

WaveError WaveOutDevice::Pause()
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return WaveError::InvalidHandle;
        paused_ = true;
    }
    OnPause(true);
    return WaveError::None;
}

WaveError WaveOutDevice::Restart()
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return WaveError::InvalidHandle;
        paused_ = false;
    }
    OnPause(false);
    return WaveError::None;
}

WaveError WaveOutDevice::Reset()
{
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return WaveError::InvalidHandle;
        // Every queued header goes to the notifier as done, so each one still gets its callback,
        // and the played position returns to zero.
        for (WaveHeader* header : queue_) {
            header->flags = (header->flags & ~kWaveHeaderInQueue) | kWaveHeaderDone;
            finished_.push_back(header);
        }
        queue_.clear();
        headOffset_ = 0;
        played_ = 0;
    }
    changed_.notify_all();
    return WaveError::None;
}

WaveError WaveOutDevice::GetPosition(std::uint64_t& bytesPlayed)
{
    std::lock_guard lock(mutex_);
    if (closed_)
        return WaveError::InvalidHandle;
    bytesPlayed = played_;
    return WaveError::None;
}

WaveError WaveOutDevice::Close()
{
    // Closing from inside the done callback would make the notifier thread join itself, so it is
    // refused.
    if (std::this_thread::get_id() == notifier_.get_id())
        return WaveError::DeviceFailed;
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return WaveError::InvalidHandle;
        if (!queue_.empty())
            return WaveError::StillPlaying;
        // Paused is set before OnClose runs outside the lock, so a Consume without evenWhenPaused
        // yields nothing while the backend shuts down.
        paused_ = true;
    }
    OnClose();
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        closing_ = true;
    }
    changed_.notify_all();
    if (notifier_.joinable())
        notifier_.join();
    return WaveError::None;
}

bool WaveOutDevice::IsPaused() const
{
    std::lock_guard lock(mutex_);
    return paused_;
}

std::size_t WaveOutDevice::Consume(std::uint8_t* out, std::size_t size, bool evenWhenPaused)
{
    std::size_t done = 0;
    std::lock_guard lock(mutex_);
    if ((paused_ && !evenWhenPaused) || closed_)
        return 0;
    while (done < size && !queue_.empty()) {
        WaveHeader* head = queue_.front();
        // At most what remains of the head buffer is copied: with 100 bytes asked and 60 left in
        // the head, 60 are copied, the head finishes and the loop moves on to the next header.
        const std::size_t count = std::min<std::size_t>(size - done, head->bufferLength - headOffset_);
        // A null out lets a caller skip audio while the position still advances.
        if (out)
            std::memcpy(out + done, head->data + headOffset_, count);
        done += count;
        headOffset_ += count;
        played_ += count;
        if (headOffset_ >= head->bufferLength) {
            head->flags = (head->flags & ~kWaveHeaderInQueue) | kWaveHeaderDone;
            finished_.push_back(head);
            queue_.pop_front();
            headOffset_ = 0;
        }
    }
    // Notified under the lock: once it is released the device may be closed by
    // the owner at any time, and nothing here touches it again.
    changed_.notify_all();
    return done;
}

std::size_t WaveOutDevice::QueuedBytes() const
{
    std::lock_guard lock(mutex_);
    std::size_t bytes = 0;
    for (const WaveHeader* header : queue_) bytes += header->bufferLength;
    // The part of the head already consumed is subtracted: buffers of 4096 and 2048 bytes with
    // headOffset_ at 1000 give 5144.
    return bytes - headOffset_;
}

std::size_t WaveOutDevice::QueuedBuffers() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void WaveOutDevice::NotifyLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // Pending callbacks are still delivered after closing begins; the loop ends only once
        // finished_ is empty.
        changed_.wait(lock, [this] { return closing_ || !finished_.empty(); });
        if (finished_.empty())
            return;
        WaveHeader* header = finished_.front();
        finished_.pop_front();
        // The lock is dropped around the callback so that it can call Write or Prepare, which take
        // the same mutex.
        lock.unlock();
        if (done_)
            done_(this, header, instance_);
        lock.lock();
    }
}

ManualWaveOut::ManualWaveOut(const WaveFormat& format, WaveDoneProc done, void* instance)
    : WaveOutDevice(format, done, instance)
{
}

ManualWaveOut::~ManualWaveOut()
{
    // Reset empties the queue so that Close, which refuses while buffers are queued, can succeed.
    Reset();
    Close();
}

}  // namespace tna
