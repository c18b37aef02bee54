/*
 * Writes zip archives whose members are all stored uncompressed, and reads one named member back
 * out of an archive, stored or deflated. Write lays each member's local header and data into the
 * output while building the central directory in a separate string, then appends that directory
 * and the end record pointing at it. Read goes the other way: it finds the end record, walks the
 * directory to the named entry, follows its offset to the local header, and checks the extracted
 * bytes against the directory's CRC.
 */
#include "ZipArchive.h"

#include <zlib.h>

#include <cstdint>

#include "ByteOrder.h"

namespace ZipArchive {

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50, kCentralSignature = 0x02014b50, kEndSignature = 0x06054b50;
// These are the fixed parts of each header; the name, extra field and comment follow them.
constexpr std::size_t kLocalSize = 30, kCentralSize = 46, kEndSize = 22;
constexpr uint16_t kStored = 0, kDeflated = 8;
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the format's first day

void Put16(std::string& out, uint32_t v) { bytes::AppendLe16(out, v); }
void Put32(std::string& out, uint32_t v) { bytes::AppendLe32(out, v); }

uint32_t Crc(std::string_view data)
{
    return static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Little-endian fields at an offset the caller has checked.
uint32_t Get16(std::string_view b, std::size_t at) { return bytes::Le16(bytes::AsBytes(b.data() + at)); }
uint32_t Get32(std::string_view b, std::size_t at) { return bytes::Le32(bytes::AsBytes(b.data() + at)); }

std::string At(std::size_t offset) { return " at offset " + std::to_string(offset); }

FileResult Inflate(std::string_view packed, std::size_t size, std::string& data, std::size_t offset)
{
    data.assign(size, '\0');
    z_stream z{};
    // Negative window bits select raw deflate with no zlib header, the form zip members hold.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return FileResult::Failure("zip member" + At(offset) + ": the inflater could not start");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(data.data());
    z.avail_out = static_cast<uInt>(size);
    // One Z_FINISH call goes into a buffer of exactly the expected size. Longer output cannot
    // reach the stream end and shorter output leaves produced below size, so both fail.
    const int status = inflate(&z, Z_FINISH);
    const std::size_t produced = z.total_out;
    inflateEnd(&z);
    if (status != Z_STREAM_END || produced != size)
        return FileResult::Failure("zip member" + At(offset) + ": its deflated data is damaged or not " +
            std::to_string(size) + " bytes long");
    return FileResult::Success();
}

}  // namespace

std::string Write(const std::vector<Member>& members)
{
    std::string out, directory;
    for (const Member& m : members) {
        const uint32_t crc = Crc(m.data);
        const auto size = static_cast<uint32_t>(m.data.size());
        const auto offset = static_cast<uint32_t>(out.size());
        Put32(out, kLocalSignature);
        // Version needed 20, no flags, stored, time 0, then the date. With no compression, both
        // sizes below are the plain data size.
        for (uint32_t v : {20u, 0u, uint32_t(kStored), 0u, uint32_t(kDosDate)}) Put16(out, v);
        Put32(out, crc);
        Put32(out, size);
        Put32(out, size);
        Put16(out, static_cast<uint32_t>(m.name.size()));
        Put16(out, 0);
        out += m.name;
        out += m.data;

        Put32(directory, kCentralSignature);
        for (uint32_t v : {20u, 20u, 0u, uint32_t(kStored), 0u, uint32_t(kDosDate)}) Put16(directory, v);
        Put32(directory, crc);
        Put32(directory, size);
        Put32(directory, size);
        Put16(directory, static_cast<uint32_t>(m.name.size()));
        for (int i = 0; i < 4; ++i) Put16(directory, 0);  // extra, comment, disk, internal attributes
        Put32(directory, 0);
        // This is the offset of the member's local header, which Read follows back.
        Put32(directory, offset);
        directory += m.name;
    }
    const auto directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    Put32(out, kEndSignature);
    // Disk numbers 0, then the entry counts for this disk and in total, the directory size and
    // offset, and a zero comment length.
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(members.size()));
    Put16(out, static_cast<uint32_t>(members.size()));
    Put32(out, static_cast<uint32_t>(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

bool LooksLikeZip(std::string_view bytes) { return bytes.size() >= 4 && Get32(bytes, 0) == kLocalSignature; }

FileResult Read(std::string_view archive, const std::string& name, std::string& data)
{
    if (archive.size() < kEndSize)
        return FileResult::Failure("zip archive of " + std::to_string(archive.size()) + " bytes is too short");
    // The end record sits at the end, after a comment of at most 65535 bytes.
    std::size_t end = std::string_view::npos;
    const std::size_t lowest = archive.size() > kEndSize + 0xFFFF ? archive.size() - kEndSize - 0xFFFF : 0;
    // Scans backwards from the last place a 22-byte record fits: at starts one past it and the
    // post-decrement makes size - 22 the first check, so a 22-byte archive checks only offset 0.
    // The first signature found from the end wins.
    for (std::size_t at = archive.size() - kEndSize + 1; at-- > lowest;)
        if (Get32(archive, at) == kEndSignature) {
            end = at;
            break;
        }
    if (end == std::string_view::npos)
        return FileResult::Failure("zip archive has no end record");
    const uint32_t entries = Get16(archive, end + 10);
    const uint32_t directorySize = Get32(archive, end + 12);
    const uint32_t directoryOffset = Get32(archive, end + 16);
    // Summed in 64 bits so a large offset cannot wrap; the directory must end before the end
    // record.
    if (uint64_t(directoryOffset) + directorySize > end)
        return FileResult::Failure("zip directory" + At(directoryOffset) + " runs past the end record" + At(end));
    std::size_t at = directoryOffset;
    for (uint32_t i = 0; i < entries; ++i) {
        if (at + kCentralSize > end || Get32(archive, at) != kCentralSignature)
            return FileResult::Failure("zip directory entry " + std::to_string(i + 1) + At(at) + " is damaged");
        const uint32_t method = Get16(archive, at + 10);
        const uint32_t crc = Get32(archive, at + 16);
        const uint32_t packedSize = Get32(archive, at + 20);
        const uint32_t size = Get32(archive, at + 24);
        const std::size_t nameLength = Get16(archive, at + 28);
        // The name, extra field and comment lengths make up the entry's variable tail; skipping it
        // reaches the next entry.
        const std::size_t skip = nameLength + Get16(archive, at + 30) + Get16(archive, at + 32);
        const uint32_t local = Get32(archive, at + 42);
        if (at + kCentralSize + skip > end)
            return FileResult::Failure("zip directory entry " + std::to_string(i + 1) + At(at) + " is cut short");
        const std::string_view entryName = archive.substr(at + kCentralSize, nameLength);
        at += kCentralSize + skip;
        // Names are compared byte for byte, and the first matching entry is the one read.
        if (entryName != name)
            continue;
        if (uint64_t(local) + kLocalSize > archive.size() || Get32(archive, local) != kLocalSignature)
            return FileResult::Failure("zip member " + name + ": no local header" + At(local));
        // Data starts after the local header's own name and extra lengths, read at offsets 26 and
        // 28, not the directory's.
        const uint64_t start = uint64_t(local) + kLocalSize + Get16(archive, local + 26) + Get16(archive, local + 28);
        if (start + packedSize > archive.size())
            return FileResult::Failure("zip member " + name + At(local) + " runs past the end of the archive");
        // The expected size is checked before Inflate allocates it.
        if (size > kMaxMemberBytes)
            return FileResult::Failure(
                "zip member " + name + At(local) + " is too large: " + std::to_string(size) + " bytes");
        const std::string_view packed = archive.substr(static_cast<std::size_t>(start), packedSize);
        if (method == kStored) {
            if (packedSize != size)
                return FileResult::Failure("zip member " + name + At(local) + ": stored sizes differ");
            data.assign(packed);
        } else if (method == kDeflated) {
            if (FileResult r = Inflate(packed, size, data, local); !r)
                return r;
        } else {
            return FileResult::Failure(
                "zip member " + name + At(local) + ": unknown compression method " + std::to_string(method));
        }
        // The CRC is checked on the extracted bytes for both methods.
        if (Crc(data) != crc)
            return FileResult::Failure("zip member " + name + At(local) + ": CRC does not match");
        return FileResult::Success();
    }
    return FileResult::Failure("zip archive holds no " + name);
}

}  // namespace ZipArchive
