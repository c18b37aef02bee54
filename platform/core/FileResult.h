#pragma once
// FileResult: the outcome of reading or writing a file, the one way every
// reader and writer of the program reports. Success, or the reason in words
// naming what failed and where: the file, and the byte offset, record or line
// ("skin archive record 3 at offset 1180: bitmap header too short",
// "line 12: expected '='", "cannot create /a/b.fsp: Permission denied").
// A reader that could read its file but replaced damaged values with
// defaults succeeds and says what it replaced in `note`.
#include <string>
#include <utility>

struct FileResult {
    bool ok = true;
    std::string error;
    std::string note;

    explicit operator bool() const { return ok; }
    static FileResult Success() { return {}; }
    static FileResult Failure(std::string why) { return {false, std::move(why), {}}; }
    // Read, but not all of it could be used: says what was left out and why.
    static FileResult Partial(std::string what) { return {true, {}, std::move(what)}; }
};
