#include "SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

long long g_failAfter = -1;

std::string Reason(const std::string& what, const std::string& path, int err)
{
    return what + " " + path + ": " + std::strerror(err);
}

// write() that honours the simulated full disk.
ssize_t WriteSome(int fd, const char* data, std::size_t size, long long written)
{
    if (g_failAfter >= 0) {
        if (written >= g_failAfter) {
            errno = ENOSPC;
            return -1;
        }
        size = std::min<std::size_t>(size, static_cast<std::size_t>(g_failAfter - written));
    }
    return ::write(fd, data, size);
}

std::string FitShort(const std::string& name) { return name.size() <= 200 ? name : name.substr(0, 200); }

// Makes the rename itself durable; a folder that cannot be synced is no reason
// to call the save failed.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

namespace SafeFileTesting {
void FailWritesAfter(long long bytes) { g_failAfter = bytes; }
}  // namespace SafeFileTesting

namespace {

std::string TempPrefix(const std::string& base) { return "." + FitShort(base) + "."; }

// Removes temporary files of earlier saves of the same target whose writer has gone:
// "." + name + "." and six characters, not locked by a writer.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string prefix = TempPrefix(base);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info { };
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace

SafeFileWriter::~SafeFileWriter() { Abandon(); }

void SafeFileWriter::Abandon()
{
    if (fd_ < 0)
        return;
    ::unlink(temp_.c_str());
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
    if (requested.empty())
        return FileResult::Failure("no file name given");

    // Saving through a symbolic link replaces the file it points to, not the link.
    path_ = requested;
    std::vector<char> resolved(PATH_MAX + 1);
    struct stat linkInfo { };
    if (::lstat(requested.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode) &&
        ::realpath(requested.c_str(), resolved.data()))
        path_ = resolved.data();

    const auto slash = path_.rfind('/');
    folder_ = slash == std::string::npos ? "./" : path_.substr(0, slash + 1);
    base_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // Keep the temporary name within the file system's name limit.
    temp_ = (slash == std::string::npos ? std::string() : folder_) + TempPrefix(base_) + "XXXXXX";

    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0)
        return FileResult::Failure(Reason("cannot create", path_, errno));
    // Held until the file is renamed or the process ends: a later save sees it is in use.
    ::flock(fd_, LOCK_EX);

    struct stat old { };
    const mode_t mode = ::stat(path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (::fchmod(fd_, mode) != 0)
        return Fail("cannot set permissions of", errno);
    return FileResult::Success();
}

FileResult SafeFileWriter::Write(std::string_view bytes) { return WriteAt(size_, bytes); }

FileResult SafeFileWriter::WriteAt(std::uint64_t offset, std::string_view bytes)
{
    if (fd_ < 0)
        return FileResult::Failure(Reason("cannot write", path_, EBADF));
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (::lseek(fd_, static_cast<off_t>(offset + done), SEEK_SET) < 0)
            return Fail("cannot write", errno);
        const ssize_t n = WriteSome(fd_, bytes.data() + done, bytes.size() - done, written_);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail("cannot write", errno);
        }
        done += static_cast<std::size_t>(n);
        written_ += n;
    }
    size_ = std::max<std::uint64_t>(size_, offset + bytes.size());
    return FileResult::Success();
}

FileResult SafeFileWriter::Commit()
{
    if (fd_ < 0)
        return FileResult::Failure(Reason("cannot write", path_, EBADF));
    if (::fsync(fd_) != 0)
        return Fail("cannot write", errno);
    if (::rename(temp_.c_str(), path_.c_str()) != 0)
        return Fail("cannot replace", errno);
    const int closed = ::close(fd_);
    const int err = errno;
    fd_ = -1;
    SyncFolder(folder_);
    if (closed != 0)
        return FileResult::Failure(Reason("cannot write", path_, err));
    RemoveStaleTemporaries(folder_, base_);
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
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return FileResult::Failure(Reason("cannot open", path, errno));
    std::string data;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (data.size() + n > maxBytes) {
            std::fclose(file);
            return FileResult::Failure(path + " is too large (more than " + std::to_string(maxBytes) + " bytes)");
        }
        data.append(chunk, n);
    }
    const bool bad = std::ferror(file);
    const int err = errno;
    std::fclose(file);
    if (bad)
        return FileResult::Failure(Reason("cannot read", path, err));
    bytes = std::move(data);
    return FileResult::Success();
}
