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
    Unbind();
    // Read access is enough for flock, and lets another user's program open a
    // lock file this one created.
    fd_ = ::open(lockFilePath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

void DriveLock::Unbind()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool DriveLock::Lock(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    if (!mutex_.try_lock_until(deadline))
        return false;
    if (depth_ == 0 && fd_ >= 0) {
        // flock has no time limit of its own: poll until the deadline.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
                mutex_.unlock();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ++depth_;
    return true;
}

void DriveLock::Unlock()
{
    if (depth_ == 0)
        return;
    if (--depth_ == 0 && fd_ >= 0)
        ::flock(fd_, LOCK_UN);
    mutex_.unlock();
}

}  // namespace tna
