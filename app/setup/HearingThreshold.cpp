/*
 * Finds a named entry in the directory of an "InFi" container image and decodes the
 * hearing-threshold table from the entry "Ath_Data". ReadAthFile loads the file whole,
 * ParseAthData asks FindContainerEntry for the entry's offset and size and then converts 1024
 * eight-byte values. Each step returns the first problem it finds as a FileResult, and only the
 * outermost step puts the file path in front of the message.
 */
#include "HearingThreshold.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "ByteOrder.h"
#include "SafeFile.h"

namespace {

constexpr size_t kHeaderSize = 12;
// Bytes of an entry after its two strings: 2 + 32 unused, offset, size.
constexpr size_t kEntryTail = 2 + 32 + 4 + 4;

// The container is a few kilobytes; this leaves ample room.
constexpr size_t kMostFileBytes = 16u << 20;

// Position just past the zero that ends the string at pos, or 0 if it runs off the end.
size_t SkipString(const uint8_t* data, size_t size, size_t pos)
{
    const void* zero = std::memchr(data + pos, 0, size - pos);
    return zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) + 1 : 0;
}

}  // namespace

FileResult FindContainerEntry(const uint8_t* data, size_t size, const std::string& name, ContainerEntry& entry)
{
    if (size < kHeaderSize)
        return FileResult::Failure("file of " + std::to_string(size) + " bytes is shorter than the 12-byte header");
    if (std::memcmp(data, "InFi", 4) != 0)
        return FileResult::Failure("no \"InFi\" signature");
    if (bytes::Le16(data + 4) != 8)
        return FileResult::Failure("header version " + std::to_string(bytes::Le16(data + 4)) + ", expected 8");
    // The bucket count at offset 6 is only checked for being non-zero; the directory is walked
    // entry by entry using the 16-bit count at offset 10.
    if (bytes::Le32(data + 6) == 0)
        return FileResult::Failure("bucket count 0");
    const uint32_t entries = bytes::Le16(data + 10);
    if (entries == 0)
        return FileResult::Failure("empty directory");
    size_t pos = kHeaderSize;
    for (uint32_t i = 0; i < entries; ++i) {
        const std::string where = " of directory entry " + std::to_string(i) + " at offset " + std::to_string(pos);
        const size_t nameStart = pos;
        const size_t afterName = pos < size ? SkipString(data, size, pos) : 0;
        const size_t afterNote = afterName && afterName < size ? SkipString(data, size, afterName) : 0;
        // Both strings must end inside the file and leave room for the 42-byte tail, whose offset
        // and size fields follow the 2 + 32 skipped bytes.
        if (afterNote == 0 || size - afterNote < kEntryTail)
            return FileResult::Failure("end of file inside" + where.substr(3));
        const uint32_t offset = bytes::Le32(data + afterNote + 34);
        const uint32_t length = bytes::Le32(data + afterNote + 38);
        pos = afterNote + kEntryTail;
        // An entry of size 0 is passed over before its bounds and name are checked, so an empty
        // "Ath_Data" never matches and the search goes on; the first non-empty match wins.
        if (length == 0)
            continue;
        // Two comparisons instead of offset + length, so no 32-bit sum is formed that could wrap.
        if (offset > size || size - offset < length)
            return FileResult::Failure("data" + where + " lies outside the file");
        const size_t nameLength = afterName - 1 - nameStart;
        if (nameLength == name.size() && std::memcmp(data + nameStart, name.data(), nameLength) == 0) {
            entry = {offset, length};
            return FileResult::Success();
        }
    }
    return FileResult::Failure("no entry \"" + name + "\"");
}

FileResult ParseAthData(const uint8_t* data, size_t size, std::vector<double>& out)
{
    ContainerEntry entry;
    if (FileResult found = FindContainerEntry(data, size, "Ath_Data", entry); !found)
        return found;
    // A larger entry is accepted; only its first 8 * 1024 = 8192 bytes are read.
    if (entry.size < 8u * kAthBins)
        return FileResult::Failure("entry \"Ath_Data\" holds " + std::to_string(entry.size) +
            " bytes, the table needs " + std::to_string(8 * kAthBins));
    std::vector<double> table(kAthBins);
    for (int i = 0; i < kAthBins; ++i) {
        const uint8_t* p = data + entry.offset + 8 * static_cast<size_t>(i);
        table[i] = std::bit_cast<double>(bytes::Le64(p));
        if (!std::isfinite(table[i]))
            return FileResult::Failure("threshold of bin " + std::to_string(i) + " is not a number");
    }
    // Values collect in a local table, so a NaN or infinity in any bin leaves out as it was.
    out = std::move(table);
    return FileResult::Success();
}

FileResult ReadAthFile(const std::string& path, std::vector<double>& out)
{
    std::string bytes;
    if (FileResult r = LoadWholeFile(path, bytes, kMostFileBytes); !r)
        return r;
    const FileResult parsed = ParseAthData(bytes::AsBytes(bytes.data()), bytes.size(), out);
    return parsed ? parsed : FileResult::Failure(path + ": " + parsed.error);
}
