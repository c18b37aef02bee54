#include "SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "SystemError.h"

namespace {

long long g_failAfter = -1;
bool g_namedOnly = false;
constexpr int kPipeWaitMs = 5000;
int g_pipeWaitMs = kPipeWaitMs;

std::string Reason(const std::string& what, const std::string& path, int err)
{
    return what + " " + path + ": " + SystemErrorText(err);
}

std::string WaitText() { return std::to_string((g_pipeWaitMs + 999) / 1000) + " s"; }

// write() that honours the simulated full disk. A reader of a pipe that goes
// away gives EPIPE here instead of ending the program with SIGPIPE.
ssize_t WriteSome(int fd, const char* data, std::size_t size, long long written)
{
    if (g_failAfter >= 0) {
        if (written >= g_failAfter) {
            errno = ENOSPC;
            return -1;
        }
        size = std::min<std::size_t>(size, static_cast<std::size_t>(g_failAfter - written));
    }
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t n = ::write(fd, data, size);
    const int err = errno;
    if (n < 0 && err == EPIPE && !sigismember(&previous, SIGPIPE)) {
        const timespec none{};
        ::sigtimedwait(&pipeSignal, nullptr, &none);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = err;
    return n;
}

// Writes all of `bytes` at the descriptor's position.
int WriteAll(int fd, const char* data, std::size_t size, long long& written)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = WriteSome(fd, data + done, size - done, written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
        written += n;
    }
    return 0;
}

std::string FitShort(const std::string& name) { return name.size() <= 200 ? name : name.substr(0, 200); }

// Makes the rename itself durable; a folder that cannot be synced is no reason
// to call the save failed.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// What a user can be told a file is.
const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file, a FIFO or a device";
}

// Read-only for a save: no write permission bit at all (which also stops root),
// or one the user may not write.
bool ReadOnly(const std::string& path, const struct stat& info)
{
    if ((info.st_mode & 0222) == 0)
        return true;
    return ::geteuid() != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM);
}

std::mutex g_consentMutex;
std::set<std::pair<dev_t, ino_t>> g_consent;

bool TakeConsent(const struct stat& info)
{
    const std::lock_guard<std::mutex> lock(g_consentMutex);
    return g_consent.erase({info.st_dev, info.st_ino}) > 0;
}

// Where a dangling link leads: follows the chain of links to the first name that
// does not exist. 0, or the error.
int DanglingTarget(const std::string& link, std::string& target)
{
    std::string current = link;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info { };
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return errno;
            target = current;
            return 0;
        }
        if (!S_ISLNK(info.st_mode))
            return EEXIST;
        std::vector<char> text(PATH_MAX + 1);
        const ssize_t n = ::readlink(current.c_str(), text.data(), PATH_MAX);
        if (n < 0)
            return errno;
        const std::string next(text.data(), static_cast<std::size_t>(n));
        const auto slash = current.rfind('/');
        current = next.front() == '/' || slash == std::string::npos ? next : current.substr(0, slash + 1) + next;
    }
    return ELOOP;
}

std::string TempPrefix(const std::string& base)
{
    // Appended piece by piece: g++ 12's optimiser warns falsely (-Wrestrict) about
    // "." + a temporary string.
    std::string prefix(1, '.');
    prefix += FitShort(base);
    prefix += ".tintonia-save-";
    return prefix;
}

std::string TempName(const std::string& base, ino_t inode)
{
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(inode));
    return TempPrefix(base) + digits;
}

// The inode number a temporary name carries, or false when the name is not one.
bool InodeOfName(const std::string& name, const std::string& prefix, unsigned long long& inode)
{
    if (name.size() != prefix.size() + 16 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    inode = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        inode = inode << 4 | static_cast<unsigned long long>(digit);
    }
    return true;
}

// Removes temporary files that earlier saves of the same target left behind
// when they were killed, each only when it proves to be one (see the header).
void RemoveStaleTemporaries(const std::string& folder, const std::string& base)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    struct stat folderInfo { };
    DIR* dir = ::fstat(dirFd, &folderInfo) == 0 ? ::fdopendir(::dup(dirFd)) : nullptr;
    if (!dir) {
        ::close(dirFd);
        return;
    }
    const std::string prefix = TempPrefix(base);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        unsigned long long inode = 0;
        if (InodeOfName(entry->d_name, prefix, inode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        unsigned long long inode = 0;
        InodeOfName(name, prefix, inode);
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info { };
        struct stat again { };
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_ino == inode &&
            info.st_dev == folderInfo.st_dev && info.st_nlink == 1 && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) == 0 &&
            again.st_ino == info.st_ino && again.st_dev == info.st_dev)
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::close(dirFd);
}

// A fresh name for a named temporary file: ".name.tintonia-new-" and six random
// letters or digits.
std::string NewTemporaryName(const std::string& folder, const std::string& base)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string name = folder + "." + FitShort(base) + ".tintonia-new-";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    return name;
}

// Whether unnamed temporary files can be given a name later (through /proc).
bool CanNameUnnamedFiles() { return !g_namedOnly && ::access("/proc/self/fd", X_OK) == 0; }

}  // namespace

namespace SafeFileTesting {
void FailWritesAfter(long long bytes) { g_failAfter = bytes; }
void SetPipeWait(int milliseconds) { g_pipeWaitMs = milliseconds < 0 ? kPipeWaitMs : milliseconds; }
void UseNamedTemporaries(bool named) { g_namedOnly = named; }
}  // namespace SafeFileTesting

SafeFileWriter::~SafeFileWriter() { Abandon(); }

void SafeFileWriter::Abandon()
{
    if (fd_ < 0)
        return;
    if (!temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
    ::close(fd_);
    fd_ = -1;
}

FileResult SafeFileWriter::Fail(const std::string& what, int err)
{
    Abandon();
    return FileResult::Failure(Reason(what, path_, err));
}

FileResult SafeFileWriter::Open(const std::string& requested)
{
    Abandon();
    size_ = 0;
    written_ = 0;
    mode_ = Mode::Replace;
    path_ = requested;
    if (requested.empty())
        return FileResult::Failure("no file name given");

    std::optional<mode_t> keepMode;  // none for a new file
    struct stat info { };
    struct stat linkInfo { };
    const bool isLink = ::lstat(requested.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
    if (::stat(requested.c_str(), &info) == 0) {
        if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
            return OpenStream(requested);
        if (!S_ISREG(info.st_mode))
            return FileResult::Failure("cannot write " + requested + ": it is " + KindOf(info.st_mode));
        // Saving through a symbolic link replaces the file it points to, not the link.
        std::vector<char> resolved(PATH_MAX + 1);
        if (isLink && ::realpath(requested.c_str(), resolved.data()))
            path_ = resolved.data();
        if (ReadOnly(path_, info) && !TakeConsent(info))
            return FileResult::Failure("cannot replace " + path_ + ": the file is read-only");
        if (info.st_nlink > 1)
            mode_ = Mode::InPlace;
        keepMode = info.st_mode & 07777;
    } else if (errno == ENOENT && isLink) {
        if (const int err = DanglingTarget(requested, path_); err != 0)
            return FileResult::Failure(Reason("cannot create the target of", requested, err));
    } else if (errno != ENOENT) {
        return FileResult::Failure(Reason("cannot create", requested, errno));
    }

    const auto slash = path_.rfind('/');
    folder_ = slash == std::string::npos ? "./" : path_.substr(0, slash + 1);
    base_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    return OpenTemporary(keepMode);
}

FileResult SafeFileWriter::OpenStream(const std::string& path)
{
    mode_ = Mode::Stream;
    // Opening a FIFO for writing waits for a reader; without O_NONBLOCK that wait
    // has no end, so the open is retried until the bound instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(g_pipeWaitMs);
    for (;;) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != ENXIO)
            return FileResult::Failure(Reason("cannot open", path, errno));
        if (std::chrono::steady_clock::now() >= deadline)
            return FileResult::Failure("cannot write " + path + ": no program reads from this FIFO (waited " +
                WaitText() + "); nothing was written");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Fail("cannot write", errno);
    return FileResult::Success();
}

FileResult SafeFileWriter::OpenTemporary(std::optional<mode_t> keepMode)
{
    // A new file is created with 0666 and the kernel takes away what the umask
    // (or the folder's default ACL) says, as for any file a program creates; the
    // umask is never read, as changing it to read it would race with every other
    // thread creating a file. A replacement starts private and then takes the
    // mode of the file it replaces.
    const mode_t createMode = keepMode ? 0600 : 0666;
    // Preferably a file without a name, so a save killed while writing leaves
    // nothing behind; it is named only for the rename.
    if (CanNameUnnamedFiles())
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, createMode);
    if (fd_ < 0) {
        // The file system has no unnamed files: a named one, at once given the
        // name that proves it is ours. Should the program be killed between the
        // two steps, the first name (never removed by a later save) is left.
        std::string first;
        int err = 0;
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            first = NewTemporaryName(folder_, base_);
            fd_ = ::open(first.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
            err = errno;
            if (fd_ < 0 && err != EEXIST)
                break;
        }
        if (fd_ < 0)
            return FileResult::Failure(Reason("cannot create", path_, err));
        struct stat info { };
        temp_ = first;
        if (::fstat(fd_, &info) != 0)
            return Fail("cannot create", errno);
        const std::string proved = folder_ + TempName(base_, info.st_ino);
        if (::rename(first.c_str(), proved.c_str()) != 0)
            return Fail("cannot create", errno);
        temp_ = proved;
    }
    // Held until the file is renamed or the process ends: a later save sees it is in use.
    ::flock(fd_, LOCK_EX);
    if (keepMode && ::fchmod(fd_, *keepMode) != 0)
        return Fail("cannot set permissions of", errno);
    return FileResult::Success();
}

FileResult SafeFileWriter::Write(std::string_view bytes) { return WriteAt(size_, bytes); }

FileResult SafeFileWriter::WriteAt(std::uint64_t offset, std::string_view bytes)
{
    if (fd_ < 0)
        return FileResult::Failure(Reason("cannot write", path_, EBADF));
    if (mode_ == Mode::Stream) {
        if (offset != size_) {
            Abandon();
            return FileResult::Failure("cannot go back in " + path_ + ": a FIFO or a device is written as it goes");
        }
    } else if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
        return Fail("cannot write", errno);
    }
    if (const int err = WriteAll(fd_, bytes.data(), bytes.size(), written_); err != 0)
        return Fail("cannot write", err);
    size_ = std::max<std::uint64_t>(size_, offset + bytes.size());
    return FileResult::Success();
}

FileResult SafeFileWriter::Commit()
{
    if (fd_ < 0)
        return FileResult::Failure(Reason("cannot write", path_, EBADF));
    if (mode_ == Mode::Stream) {
        // A FIFO or a device has nothing to flush to a disk; what it took is gone.
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0 && errno != EINTR)
            return FileResult::Failure(Reason("cannot write", path_, errno));
        return FileResult::Success();
    }
    if (::fsync(fd_) != 0)
        return Fail("cannot write", errno);
    FileResult r = mode_ == Mode::InPlace ? CommitInPlace() : CommitReplace();
    if (r)
        RemoveStaleTemporaries(folder_, base_);
    return r;
}

FileResult SafeFileWriter::CommitReplace()
{
    if (temp_.empty()) {
        struct stat info { };
        if (::fstat(fd_, &info) != 0)
            return Fail("cannot write", errno);
        const std::string named = folder_ + TempName(base_, info.st_ino);
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0 &&
            ::linkat(fd_, "", AT_FDCWD, named.c_str(), AT_EMPTY_PATH) != 0)
            return Fail("cannot create", errno);
        temp_ = named;
    }
    if (::rename(temp_.c_str(), path_.c_str()) != 0)
        return Fail("cannot replace", errno);
    temp_.clear();
    const int closed = ::close(fd_);
    const int err = errno;
    fd_ = -1;
    SyncFolder(folder_);
    if (closed != 0)
        return FileResult::Failure(Reason("cannot write", path_, err));
    return FileResult::Success();
}

FileResult SafeFileWriter::CommitInPlace()
{
    const int target = ::open(path_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (target < 0)
        return Fail("cannot write", errno);
    auto failBoth = [&](int err) {
        ::close(target);
        return Fail("cannot write", err);
    };
    // Room for the whole new content first: a full disk is found before a byte
    // of the file changes.
    if (size_ > 0 && ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size_)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return failBoth(errno);
    std::vector<char> chunk(1 << 16);
    std::uint64_t done = 0;
    long long copied = 0;
    while (done < size_) {
        const ssize_t n =
            ::pread(fd_, chunk.data(), std::min<std::uint64_t>(chunk.size(), size_ - done), static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failBoth(n < 0 ? errno : EIO);
        if (const int err = WriteAll(target, chunk.data(), static_cast<std::size_t>(n), copied); err != 0)
            return failBoth(err);
        done += static_cast<std::uint64_t>(n);
    }
    if (::ftruncate(target, static_cast<off_t>(size_)) != 0 || ::fsync(target) != 0)
        return failBoth(errno);
    if (::close(target) != 0)
        return Fail("cannot write", errno);
    Abandon();
    return FileResult::Success();
}

FileResult SaveFileSafely(const std::string& path, std::string_view bytes)
{
    SafeFileWriter writer;
    if (FileResult r = writer.Open(path); !r)
        return r;
    if (FileResult r = writer.Write(bytes); !r)
        return r;
    return writer.Commit();
}

FileResult LoadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes)
{
    // Not blocking in open(): a FIFO without a writer would wait there for good.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileResult::Failure(Reason("cannot open", path, errno));
    struct stat info { };
    const bool fifo = ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
    if (!fifo) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    std::string data;
    std::vector<char> chunk(65536);
    for (;;) {
        if (fifo) {
            // Read only once the writer has sent something or gone: before a
            // writer arrives read() would report an empty file.
            pollfd wait{fd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, g_pipeWaitMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0) {
                ::close(fd);
                return FileResult::Failure("cannot read " + path + ": nothing came from this FIFO for " + WaitText());
            }
        }
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return FileResult::Failure(Reason("cannot read", path, err));
        }
        if (n == 0)
            break;
        if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return FileResult::Failure(path + " is too large (more than " + std::to_string(maxBytes) + " bytes)");
        }
        data.append(chunk.data(), static_cast<std::size_t>(n));
    }
    ::close(fd);
    bytes = std::move(data);
    return FileResult::Success();
}

FileResult CheckLinkedFile(const std::string& path, const std::string& what)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return FileResult::Success();
    const char* kind = S_ISFIFO(info.st_mode)            ? "a FIFO"
        : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                         : KindOf(info.st_mode);
    return FileResult::Failure("The " + what + " " + path + " is " + kind + ", not a regular file; it was not opened.");
}

bool IsReadOnlyFile(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ReadOnly(path, info);
}

void AllowReplacingReadOnly(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return;
    const std::lock_guard<std::mutex> lock(g_consentMutex);
    g_consent.insert({info.st_dev, info.st_ino});
}
