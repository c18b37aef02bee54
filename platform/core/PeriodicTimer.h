#pragma once
// PeriodicTimer: calls a function every `period` milliseconds on a thread of its
// own, paced by the steady clock so that late calls do not add up to drift. When
// the callback falls more than a few periods behind, the schedule restarts from
// now instead of firing a burst of catch-up calls.
//
// Start and Stop run on any thread but the timer's own; Stop returns once the
// thread has been joined, so no call is running or will run after it.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tna {

class PeriodicTimer {
public:
    PeriodicTimer() = default;
    ~PeriodicTimer();
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    // Stops a running timer first. Periods below 1 ms become 1 ms. False for an
    // empty function.
    bool Start(int periodMs, std::function<void()> tick);
    void Stop();
    bool IsRunning() const;

private:
    void Run(int periodMs);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::function<void()> tick_;
    std::thread thread_;
};

}  // namespace tna
