/*
 * Implements the two-level drive lock. An owner thread id and a depth are guarded by mutex_, and
 * released_ wakes waiters when the owner clears. The flock on fd_ is taken only by the outermost
 * Lock and dropped by the matching outermost Unlock. Lock and Unlock must be paired on the same
 * thread; DriveLockHold does this for a scope.
 */
#include "DriveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace tna {

DriveLock::~DriveLock() { Unbind(); }

bool DriveLock::Bind(const std::string& lockFilePath)
{
    // Read access is enough for flock, and lets another user's program open a
    // lock file this one created.
    const int fd = ::open(lockFilePath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    // The file is opened before the mutex is taken, so a slow open does not hold up other threads.
    // Any earlier file is closed here, which drops its flock.
    std::lock_guard state(mutex_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
    return fd_ >= 0;
}

void DriveLock::Unbind()
{
    std::lock_guard state(mutex_);
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool DriveLock::HasFile() const
{
    std::lock_guard state(mutex_);
    return fd_ >= 0;
}

bool DriveLock::Lock(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // A negative timeout counts as zero, meaning each lock is tried without waiting. The
    // in-process wait and the flock polling share this one deadline.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock state(mutex_);
    if (owner_ == self) {
        ++depth_;
        return true;
    }
    if (!released_.wait_until(state, deadline, [this] { return owner_ == std::thread::id(); }))
        return false;
    owner_ = self;
    depth_ = 1;
    // fd_ is copied while the mutex is held and then polled without it, so other threads can
    // meanwhile wait on released_ or find the owner busy.
    const int fd = fd_;
    state.unlock();
    if (fd < 0)
        return true;
    // flock has no time limit of its own: poll until the deadline.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // On a real error, or at the deadline, the in-process ownership taken above is given back
        // and one waiter is woken, so a failed Lock leaves nothing held.
        if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
            state.lock();
            owner_ = std::thread::id();
            depth_ = 0;
            state.unlock();
            released_.notify_one();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void DriveLock::Unlock()
{
    {
        std::lock_guard state(mutex_);
        if (owner_ != std::this_thread::get_id() || depth_ == 0)
            return;
        if (--depth_ != 0)
            return;
        if (fd_ >= 0)
            ::flock(fd_, LOCK_UN);
        owner_ = std::thread::id();
    }
    // Notified after the mutex is released, so the woken thread can take the mutex at once.
    released_.notify_one();
}

}  // namespace tna
