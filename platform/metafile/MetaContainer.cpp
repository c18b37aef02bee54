/*
 * Reads and writes the .cmf container and loads metafile bytes from disk. ReadContainerEntry
 * starts at offset 8 and steps over each entry: a 4-byte count, that many bytes, then 4 trailing
 * bytes. It checks each count against the bytes still left before moving on, and copies out only
 * the requested entry. WriteContainer produces the same layout with zero trailers.
 * LoadMetafileBytes picks the kind from the path's extension and reads the whole file under a size
 * cap. It then returns the file whole, or one container entry, with the path put in front of any
 * failure message.
 */
#include "MetaContainer.h"

#include <string>

#include "ByteOrder.h"
#include "SafeFile.h"

namespace meta {

namespace {
// Far beyond any drawing; a larger file is not read.
constexpr size_t kMostMetafileBytes = 256u << 20;
}  // namespace

FileResult ReadContainerCount(const Bytes& data, uint32_t& count)
{
    // The count is zeroed first, so a failure leaves 0. A header shorter than 8 bytes fails, and
    // the announced count is not compared with the entries actually present.
    count = 0;
    if (data.size() < 8 || Get32(data.data()) != kContainerMagic)
        return FileResult::Failure("not a metafile container (magic missing)");
    count = Get32(data.data() + 4);
    return FileResult::Success();
}

FileResult ReadContainerEntry(const uint8_t* data, size_t size, uint32_t index, Bytes& entry)
{
    entry.clear();
    if (size < 8 || Get32(data) != kContainerMagic)
        return FileResult::Failure("not a metafile container (magic missing)");
    const uint32_t count = Get32(data + 4);
    if (index >= count)
        return FileResult::Failure(
            "metafile container has " + std::to_string(count) + " entries, no entry " + std::to_string(index));
    size_t offset = 8;
    // Offset never passes size, so the unsigned subtractions below cannot wrap. The move by n + 8
    // only happens after n + 8 bytes were found left. Example: size 20, index 0, n 4 at offset 8:
    // 12 bytes are left, 4 <= 8, and bytes 12..15 are copied.
    for (uint32_t k = 0;; ++k) {
        if (size - offset < 4)
            return FileResult::Failure(
                "metafile container entry " + std::to_string(k) + " missing at offset " + std::to_string(offset));
        const uint32_t n = Get32(data + offset);
        // Comparing n with what is left, not offset + 4 + n with size, keeps a huge n from
        // overflowing the sum.
        if (n > size - offset - 4)
            return FileResult::Failure("metafile container entry " + std::to_string(k) + " of " + std::to_string(n) +
                " bytes runs past the end at offset " + std::to_string(offset));
        if (k == index) {
            entry.assign(data + offset + 4, data + offset + 4 + n);
            return FileResult::Success();
        }
        // The 4 bytes after an entry may be missing after the last one only.
        if (size - offset - 4 - n < 4)
            return FileResult::Failure("metafile container entry " + std::to_string(k) +
                " lacks its trailing bytes at offset " + std::to_string(offset));
        // Skips the count, the entry's n bytes and the 4 trailing bytes.
        offset += size_t(n) + 8;
    }
}

Bytes WriteContainer(const std::vector<Bytes>& entries)
{
    Bytes out;
    Append32(out, kContainerMagic);
    Append32(out, uint32_t(entries.size()));
    for (const Bytes& e : entries) {
        // Each entry's size is truncated to 32 bits, and every trailer is written as 0.
        Append32(out, uint32_t(e.size()));
        out.insert(out.end(), e.begin(), e.end());
        Append32(out, 0);
    }
    return out;
}

}  // namespace meta

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace meta {

bool MetaKindOfPath(const std::string& path, MetaKind& kind)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory name, so such a path has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string ext = path.substr(dot + 1);
    // Lowercasing the extension lets ".EMF" and ".Wmf" match too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "emf")
        kind = MetaKind::Emf;
    else if (ext == "wmf")
        kind = MetaKind::Wmf;
    else if (ext == "cmf")
        kind = MetaKind::Container;
    else
        return false;
    return true;
}

FileResult LoadMetafileBytes(const std::string& path, uint32_t entry, Bytes& out, MetaKind& kind)
{
    out.clear();
    if (!MetaKindOfPath(path, kind))
        return FileResult::Failure(path + ": not a metafile name (.emf, .wmf or .cmf)");
    std::string data;
    if (FileResult r = LoadWholeFile(path, data, kMostMetafileBytes); !r)
        return r;
    // .emf and .wmf files are returned as read, without checking their contents, and entry is
    // ignored for them.
    if (kind != MetaKind::Container) {
        out.assign(data.begin(), data.end());
        return FileResult::Success();
    }
    // The string's characters are viewed as bytes. On success the entry's bytes replace out.
    FileResult r = ReadContainerEntry(bytes::AsBytes(data.data()), data.size(), entry, out);
    if (!r)
        return FileResult::Failure(path + ": " + r.error);
    return r;
}

}  // namespace meta
