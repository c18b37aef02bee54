/*
 * Runs a callback on its own thread: Start stores the callback and launches Run, and Stop sets the
 * stop flag under the mutex, wakes the thread and joins it. The mutex guards stop_ and tick_, and
 * the callback always runs with the mutex released.
 */
#include "PeriodicTimer.h"

#include <chrono>

namespace tna {

PeriodicTimer::~PeriodicTimer() { Stop(); }

bool PeriodicTimer::Start(int periodMs, std::function<void()> tick)
{
    if (!tick)
        return false;
    // Joins any earlier thread before stop_ is cleared again, so two threads never run Run at
    // once.
    Stop();
    if (periodMs < 1)
        periodMs = 1;
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
        tick_ = std::move(tick);
    }
    thread_ = std::thread([this, periodMs] { Run(periodMs); });
    return true;
}

void PeriodicTimer::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool PeriodicTimer::IsRunning() const
{
    std::lock_guard lock(mutex_);
    return thread_.joinable() && !stop_;
}

void PeriodicTimer::Run(int periodMs)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    auto next = Clock::now() + period;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (wake_.wait_until(lock, next, [this] { return stop_; }))
            return;
        // Released during the callback so that Stop can set stop_ meanwhile; the wait then ends at
        // once.
        lock.unlock();
        tick_();
        lock.lock();
        next += period;
        const auto now = Clock::now();
        // With a 10 ms period, a schedule more than 40 ms behind now is restarted one period from
        // now.
        if (next + 4 * period < now)
            next = now + period;
    }
}

}  // namespace tna
