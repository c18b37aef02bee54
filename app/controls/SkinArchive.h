#pragma once
// SkinArchive: the pictures of one image archive (".cif"), by exact name.
// File: a signed 32-bit record count, then records of a 128-byte name field
// (text up to the first NUL) followed by a complete ".bmp" file. Every record
// is checked against the data and a sane bitmap header before it is decoded;
// reading stops at the first bad record, and the result's note says why and
// where.
// A bitmap from Get stays valid until the next Load. The program's own
// archives are read through Cached, once each for the program's life.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "FileResult.h"
#include "ui/Image.h"

class SkinArchive {
public:
    // Clears, then reads the file. With an empty name every record is kept (the
    // first of a name wins); otherwise only the first record of that name.
    // Succeeds once the file could be read, whether or not the name was found;
    // a bad record stops the reading and is described in the result's note.
    FileResult Load(const std::string& path, const std::string& name);
    FileResult LoadFromBytes(std::span<const uint8_t> data, const std::string& name);
    // Empty name: the first entry in name order. Null when absent.
    const ui::Image* Get(const std::string& name) const;
    void Clear() { images_.clear(); }
    size_t Count() const { return images_.size(); }
    std::vector<std::string> Names() const;

    // What reading a cached archive said (failure, or a note on a bad record).
    const FileResult& LoadResult() const { return loaded_; }

    // The archive at `path` with every record, read and decoded the first time
    // it is asked for and kept: windows paint from it as often as they like.
    // An unreadable file gives an empty archive whose LoadResult says why.
    static const SkinArchive& Cached(const std::string& path);
    // Reads the archive at `path` afresh into that cache (the program's start
    // does, so a start sees the files as they are now).
    static const SkinArchive& Reload(const std::string& path);

private:
    std::map<std::string, ui::Image> images_;
    FileResult loaded_;
};

// Decodes one ".bmp" file held in memory (uncompressed 1, 4, 8, 24 or 32 bits,
// bottom-up). On failure returns false and says why.
bool DecodeBmp(std::span<const uint8_t> bmp, ui::Image& out, std::string& error);
