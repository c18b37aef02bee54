#pragma once
// The .cmf container: several placeable Windows metafiles in one file, as the
// brightness/contrast pages are shipped.
//
//   offset 0  magic 0x0041701C
//   offset 4  entry count
//   then per entry: a 32-bit byte count N, N bytes of a placeable WMF, and 4
//   further bytes (written as 0).
//
// Reading walks the entries from the first, checking each count against the
// bytes left, and returns a copy of entry `index` (counted from 0). An index
// at or past the entry count fails.
#include <cstdint>
#include <string>
#include <vector>

#include "FileResult.h"
#include "MetaBytes.h"

namespace meta {

constexpr uint32_t kContainerMagic = 0x0041701C;

FileResult ReadContainerEntry(const uint8_t* data, size_t size, uint32_t index, Bytes& entry);
inline FileResult ReadContainerEntry(const Bytes& data, uint32_t index, Bytes& entry)
{
    return ReadContainerEntry(data.data(), data.size(), index, entry);
}
// The number of entries the header announces, or a failure for a file that is no container.
FileResult ReadContainerCount(const Bytes& data, uint32_t& count);

Bytes WriteContainer(const std::vector<Bytes>& entries);

}  // namespace meta

namespace meta {

enum class MetaKind { Emf, Wmf, Container };

// The kind a path's extension names (any letter case: .emf, .wmf, .cmf);
// false for any other extension.
bool MetaKindOfPath(const std::string& path, MetaKind& kind);

// Reads a metafile from disk: an .emf or .wmf file whole, or entry `entry` of a
// .cmf container (a placeable WMF). Failures name the file.
FileResult LoadMetafileBytes(const std::string& path, uint32_t entry, Bytes& out, MetaKind& kind);

}  // namespace meta
