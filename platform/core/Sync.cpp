/*
 * Builds events and counted semaphores from a mutex and a condition variable, and adds thread
 * priority and sleep. Every wait goes through WaitFor, where a predicate keeps spurious wake-ups
 * from counting and a negative time means no limit. Each state change is made under the mutex, and
 * waiters are notified only after it is released.
 */
#include "Sync.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>

namespace tna {

namespace {

// Waits on the condition until the predicate holds or the time is up.
template <class Predicate>
bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, int timeoutMs, Predicate ready)
{
    // kInfinite is -1, so any negative timeout waits until the predicate holds and then returns
    // true.
    if (timeoutMs < 0) {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

}  // namespace

Event::Event(bool manualReset, bool initiallySet) : manualReset_(manualReset), set_(initiallySet) { }

void Event::Set()
{
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    // All waiters are woken, not one: a manual-reset event must release every waiter, and with
    // auto-reset only the first to retake the mutex clears set_ while the others go back to sleep.
    changed_.notify_all();
}

void Event::Reset()
{
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::IsSet() const
{
    std::lock_guard lock(mutex_);
    return set_;
}

bool Event::Wait(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    if (!WaitFor(changed_, lock, timeoutMs, [this] { return set_; }))
        return false;
    if (!manualReset_)
        set_ = false;
    return true;
}

Semaphore::Semaphore(int initialCount, int maximumCount) : count_(initialCount), maximum_(maximumCount) { }

bool Semaphore::Release(int count)
{
    {
        std::lock_guard lock(mutex_);
        // The check is written as maximum minus count so the sum never overflows: with a count of
        // 3 and a maximum of 4, Release(2) fails and the count stays at 3.
        if (count <= 0 || count > maximum_ - count_)
            return false;
        count_ += count;
    }
    released_.notify_all();
    return true;
}

bool Semaphore::Wait(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    if (!WaitFor(released_, lock, timeoutMs, [this] { return count_ > 0; }))
        return false;
    --count_;
    return true;
}

int Semaphore::Count() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

int Semaphore::Maximum() const
{
    std::lock_guard lock(mutex_);
    return maximum_;
}

void Semaphore::Reinitialise(int initialCount, int maximumCount)
{
    std::lock_guard lock(mutex_);
    count_ = initialCount;
    maximum_ = maximumCount;
}

bool SetCurrentThreadPriority(ThreadPriority priority)
{
    // Real-time scheduling needs privileges most users lack; the request is made
    // and its refusal reported, never treated as an error.
    if (priority == ThreadPriority::Normal) {
        sched_param param{};
        return pthread_setschedparam(pthread_self(), SCHED_OTHER, &param) == 0;
    }
    sched_param param{};
    const int low = sched_get_priority_min(SCHED_RR);
    const int high = sched_get_priority_max(SCHED_RR);
    // AboveNormal takes the middle of the round-robin range, so a range of 1 to 99 gives 50.
    param.sched_priority = priority == ThreadPriority::Highest ? high : (low + high) / 2;
    return pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0;
}

void SleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace tna
