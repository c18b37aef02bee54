#pragma once
// A lock on one drive, held around every command sent to it. Threads of this
// process are kept apart by a recursive timed mutex (the same thread may take the
// lock again while it holds it); other processes by an flock on the drive's lock
// file, taken when the outermost hold begins and dropped when it ends.
//
// When the lock file cannot be opened (no write access to its folder, for
// example) the lock still keeps this process's threads apart.

#include <cstdint>
#include <mutex>
#include <string>

namespace tna {

class DriveLock {
public:
    DriveLock() = default;
    ~DriveLock();
    DriveLock(const DriveLock&) = delete;
    DriveLock& operator=(const DriveLock&) = delete;

    // Binds the lock to a drive's lock file (created when missing); only while no
    // thread holds the lock. Returns whether the file is open.
    bool Bind(const std::string& lockFilePath);
    void Unbind();
    bool HasFile() const { return fd_ >= 0; }

    // Waits up to the time for both locks; false when either was not had in time.
    bool Lock(int timeoutMs);
    void Unlock();

private:
    std::recursive_timed_mutex mutex_;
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
