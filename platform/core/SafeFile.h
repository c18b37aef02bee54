#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FileResult.h"

// Writes `bytes` to `path` without ever leaving a half-written file there: the
// data goes to a temporary file in the same folder, is flushed to the disk and
// only then renamed over the target. On any failure the temporary file is
// removed and the previous file, if any, is untouched. A new file gets the
// usual permissions; an existing one keeps its own. Temporary files of earlier
// saves of the same target that were cut off (the program killed) are removed
// once this save has succeeded.
FileResult SaveFileSafely(const std::string& path, std::string_view bytes);

// The same safe save for a file written in pieces (too large to hold in memory):
// Open, any number of Write and WriteAt, then Commit, which flushes, renames and
// cleans up as SaveFileSafely does. Until Commit the target is untouched; a writer
// destroyed or abandoned before it removes its temporary file. The temporary file
// ("." + name + ".XXXXXX" beside the target) is locked while it is written, so a
// later save removes only those whose writer has gone.
class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    FileResult Open(const std::string& path);
    // Appends at the end of what was written.
    FileResult Write(std::string_view bytes);
    // Overwrites at an offset within what was written (a header filled in at the end).
    FileResult WriteAt(std::uint64_t offset, std::string_view bytes);
    FileResult Commit();
    void Abandon();

private:
    FileResult Fail(const std::string& what, int err);

    int fd_ = -1;
    std::string path_;    // the target, links resolved
    std::string folder_;  // its folder, with the final slash
    std::string base_;    // its name
    std::string temp_;
    std::uint64_t size_ = 0;
    long long written_ = 0;  // bytes handed to the system, for the simulated full disk
};

// Reads a whole file of at most `maxBytes` bytes.
FileResult LoadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

// Lets tests simulate a full disk: the next saves fail with ENOSPC once
// `bytes` bytes have been written; a negative value switches this off.
namespace SafeFileTesting {
void FailWritesAfter(long long bytes);
}
