#pragma once
// A lock on one drive, held around every command sent to it. Threads of this
// process are kept apart by a recursive lock with a time limit (the same thread
// may take it again while it holds it); other processes by an flock on the
// drive's lock file, taken when the outermost hold begins and dropped when it
// ends. The in-process part is built on a mutex and a condition variable rather
// than the timed mutexes, whose waits the thread sanitizer cannot follow.
//
// When the lock file cannot be opened (no write access to its folder, for
// example) the lock still keeps this process's threads apart.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace tna {

class DriveLock {
public:
    DriveLock() = default;
    ~DriveLock();
    DriveLock(const DriveLock&) = delete;
    DriveLock& operator=(const DriveLock&) = delete;

    // Binds the lock to a drive's lock file (created when missing); only by the
    // thread that holds the lock, or while no thread does. Returns whether the
    // file is open. Closing a file drops its flock.
    bool Bind(const std::string& lockFilePath);
    void Unbind();
    bool HasFile() const;

    // Waits up to the time for both locks; false when either was not had in time.
    bool Lock(int timeoutMs);
    void Unlock();

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id owner_;
    int depth_ = 0;
    int fd_ = -1;
};

// Holds a DriveLock for a scope once Lock succeeded.
class DriveLockHold {
public:
    DriveLockHold(DriveLock& lock, int timeoutMs) : lock_(lock), held_(lock.Lock(timeoutMs)) { }
    ~DriveLockHold()
    {
        if (held_)
            lock_.Unlock();
    }
    DriveLockHold(const DriveLockHold&) = delete;
    DriveLockHold& operator=(const DriveLockHold&) = delete;
    bool Held() const { return held_; }

private:
    DriveLock& lock_;
    bool held_;
};

}  // namespace tna
