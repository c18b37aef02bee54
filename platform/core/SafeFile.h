#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "FileResult.h"

// The one way the program writes a file. What happens depends on what the name
// is when the save starts:
//
// - Missing, or a regular file: the data goes to a temporary file in the same
//   folder, is flushed to the disk and only then renamed over the target, so a
//   save that fails or is killed at any instant leaves either the old file or
//   the new one. A new file gets the usual permissions (0666 less the umask); an
//   existing one keeps its own.
// - A regular file without any write permission bit, or one the user may not
//   write: refused ("the file is read-only"), unless the user agreed to replace
//   that very file (AllowReplacingReadOnly). Root is refused too: only the mode
//   bits count, not the permission root has anyway.
// - A regular file with other names (hard links): written in place, so every
//   name keeps showing the same file. The new content is first written whole to
//   a temporary file and room for it is reserved, so a full disk or a failed
//   write leaves the file untouched; only a kill during the final copy can leave
//   it part old, part new.
// - A symbolic link is saved through to the file it points to; the link stays.
//   A link whose target is missing creates that target.
// - A FIFO, a character or block device, or standard output (also reached
//   through a link such as /proc/self/fd/1): written through as it goes, never
//   replaced. A FIFO that no program reads is given up after a few seconds.
//   Such a target cannot be rewound: WriteAt only appends there (Streaming()).
// - Anything else (a folder, a socket): refused with the reason.
//
// Temporary files are named "." + name + ".tintonia-save-" + the file's inode
// number in 16 hexadecimal digits. While one is being written it usually has no
// name at all; it gets one only for the instant before the rename. A later save
// of the same target removes a leftover one only when all of this holds: the
// name has that form, the file is a regular file on the folder's own file
// system whose inode number is the one in its name, it has no other name, it
// belongs to the user saving, and no writer holds its lock. Nothing else beside
// the target is ever removed.
FileResult SaveFileSafely(const std::string& path, std::string_view bytes);

// The same safe save for a file written in pieces (too large to hold in memory):
// Open, any number of Write and WriteAt, then Commit, which flushes, renames and
// cleans up as SaveFileSafely does. Until Commit a regular target is untouched;
// a writer destroyed or abandoned before it removes its temporary file.
class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    FileResult Open(const std::string& path);
    // Appends at the end of what was written.
    FileResult Write(std::string_view bytes);
    // Overwrites at an offset within what was written (a header filled in at the
    // end). On a streaming target only an offset at the end is possible.
    FileResult WriteAt(std::uint64_t offset, std::string_view bytes);
    FileResult Commit();
    void Abandon();
    // Whether the target is written through as it goes (a FIFO, a device,
    // standard output), so bytes once written cannot be changed.
    bool Streaming() const { return mode_ == Mode::Stream; }

private:
    enum class Mode { Replace, InPlace, Stream };

    FileResult Fail(const std::string& what, int err);
    FileResult OpenStream(const std::string& path);
    FileResult OpenTemporary(std::optional<mode_t> keepMode);
    FileResult CommitReplace();
    FileResult CommitInPlace();

    Mode mode_ = Mode::Replace;
    int fd_ = -1;
    std::string path_;    // the target, links resolved
    std::string folder_;  // its folder, with the final slash
    std::string base_;    // its name
    std::string temp_;    // the temporary file's name, empty while it has none
    std::uint64_t size_ = 0;
    long long written_ = 0;  // bytes handed to the system, for the simulated full disk
};

// Reads a whole file of at most `maxBytes` bytes, read to its end whatever its
// kind (a pipe such as /dev/stdin has no size to ask for). A FIFO that nothing
// writes for a few seconds is given up.
FileResult LoadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

// A file the program finds named in another one (a project's favourites or music)
// is opened only when it is a regular file: a FIFO or a device there would stall or
// mislead the program. Success when `path` is a regular file or is missing (the
// caller says what missing means); otherwise the reason, naming `what`.
FileResult CheckLinkedFile(const std::string& path, const std::string& what);

// Whether `path` is a regular file a save would refuse as read-only.
bool IsReadOnlyFile(const std::string& path);
// The user agreed to replace the read-only file `path`: the next save of that
// file (the same file, not merely the same name) replaces it and keeps its
// permissions.
void AllowReplacingReadOnly(const std::string& path);

// Lets tests simulate a full disk: the next saves fail with ENOSPC once
// `bytes` bytes have been written; a negative value switches this off.
// SetPipeWait shortens the wait for a FIFO's other end (milliseconds; a
// negative value restores the usual few seconds). UseNamedTemporaries makes
// saves take the way of file systems without unnamed files.
namespace SafeFileTesting {
void FailWritesAfter(long long bytes);
void SetPipeWait(int milliseconds);
void UseNamedTemporaries(bool named);
}  // namespace SafeFileTesting
