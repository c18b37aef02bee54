/*
 * Reads image archives made of a record count and then pairs of a name field and a BMP file,
 * decoding each bitmap into a ui::Image kept by name. LoadFromBytes walks the records, checking
 * every size against the remaining data before DecodeBmp parses the headers and pixels. It stops
 * with a Partial result at the first bad record and keeps the images decoded so far. Cached and
 * Reload keep one SkinArchive per path in a function-local static map.
 */
#include "SkinArchive.h"

#include "ByteOrder.h"
#include "SafeFile.h"

namespace {

// Each record's name field is 128 bytes, and a BMP file header is 14 bytes.
constexpr size_t kNameField = 128;
constexpr size_t kFileHeader = 14;
// Largest bitmap side accepted, and the archive size cap of 512 MiB.
constexpr int32_t kMaxSide = 16384;
constexpr size_t kMaxArchiveBytes = 512ull << 20;

// Fields at an offset the caller has checked.
uint32_t U32(std::span<const uint8_t> d, size_t at) { return bytes::Le32(d.data() + at); }
uint16_t U16(std::span<const uint8_t> d, size_t at) { return bytes::Le16(d.data() + at); }

}  // namespace

bool DecodeBmp(std::span<const uint8_t> bmp, ui::Image& out, std::string& error)
{
    // The file header plus a 40-byte info header must be present, so every fixed field read below,
    // up to offset 50, lies inside the buffer.
    if (bmp.size() < kFileHeader + 40) {
        error = "bitmap shorter than its headers";
        return false;
    }
    const uint32_t offBits = U32(bmp, 10);
    const uint32_t infoSize = U32(bmp, 14);
    // The sums use 64 bits so that a huge infoSize cannot wrap. The pixel data must also start
    // within the buffer, which keeps the subtraction at 645 from wrapping.
    if (infoSize < 40 || kFileHeader + uint64_t(infoSize) > offBits || offBits > bmp.size()) {
        error = "bitmap info header size " + std::to_string(infoSize) + " does not fit before the pixels at " +
            std::to_string(offBits);
        return false;
    }
    const int32_t width = int32_t(U32(bmp, 18)), height = int32_t(U32(bmp, 22));
    const uint16_t bits = U16(bmp, 28);
    const uint32_t compression = U32(bmp, 30);
    const uint32_t colorsUsed = U32(bmp, 46);
    // A negative height, meaning rows stored top-down, is rejected here along with oversized
    // sides.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "bitmap size " + std::to_string(width) + " x " + std::to_string(height) + " out of range";
        return false;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        error = "bitmap bit count " + std::to_string(bits) + " not supported";
        return false;
    }
    if (compression != 0) {
        error = "compressed bitmap (" + std::to_string(compression) + ") not supported";
        return false;
    }
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        const uint32_t full = 1u << bits;
        // A zero colour count means a full table. For example, 8 bits gives 256 entries, which
        // need 1024 bytes before offBits.
        const uint32_t entries = colorsUsed == 0 ? full : colorsUsed;
        if (entries > full || kFileHeader + uint64_t(infoSize) + 4ull * entries > offBits) {
            error = "colour table of " + std::to_string(entries) + " entries does not fit";
            return false;
        }
        const size_t at = kFileHeader + infoSize;
        // The fourth byte of each entry is masked off, leaving 0x00RRGGBB.
        for (uint32_t i = 0; i < entries; ++i) palette.push_back(U32(bmp, at + 4 * i) & 0xFFFFFFu);
        // Padding to 2^bits entries keeps every index read from pixel data inside the palette.
        palette.resize(full, 0);  // indices past the table show black
    }
    // Rows are padded to whole 4-byte words. For example, width 10 at 24 bits is 240 bits, which
    // is 8 words or 32 bytes.
    const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
    if (stride * uint64_t(height) > bmp.size() - offBits) {
        error = "pixel rows need " + std::to_string(stride * uint64_t(height)) + " bytes, record holds " +
            std::to_string(bmp.size() - offBits);
        return false;
    }
    if (!out.Create(width, height)) {
        error = "out of memory";
        return false;
    }
    for (int32_t row = 0; row < height; ++row) {
        // Stored rows run from the bottom up, as the image keeps them.
        const uint8_t* src = bmp.data() + offBits + size_t(stride) * size_t(row);
        uint32_t* dst = out.Bits() + size_t(row) * size_t(width);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t px;
            switch (bits) {
            // Only the low three bytes are read, and every pixel is made fully opaque below.
            case 32: px = bytes::Le24(src + 4 * x); break;
            case 24: px = bytes::Le24(src + 3 * x); break;
            case 8: px = palette[src[x]]; break;
            // For 4 bits, even x uses the high nibble; 1-bit pixels are taken most significant bit
            // first.
            case 4: px = palette[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F]; break;
            default: px = palette[(src[x / 8] >> (7 - x % 8)) & 1]; break;
            }
            dst[x] = px | 0xFF000000u;
        }
    }
    return true;
}

FileResult SkinArchive::Load(const std::string& path, const std::string& name)
{
    images_.clear();
    std::string data;
    if (FileResult r = LoadWholeFile(path, data, kMaxArchiveBytes); !r)
        return r;
    return LoadFromBytes(bytes::AsBytes(data), name);
}

FileResult SkinArchive::LoadFromBytes(std::span<const uint8_t> data, const std::string& name)
{
    images_.clear();
    if (data.size() < 4) {
        return FileResult::Partial("archive shorter than its record count");
    }
    // The count is read signed, so a negative count reads no records and succeeds.
    const int32_t count = int32_t(U32(data, 0));
    size_t at = 4;
    for (int32_t index = 0; index < count; ++index) {
        const std::string where = "record " + std::to_string(index) + " at offset " + std::to_string(at);
        // at never exceeds data.size(), so this subtraction cannot wrap. There must be room for
        // the name field and the BMP file header, whose size field is read next.
        if (data.size() - at < kNameField + kFileHeader) {
            return FileResult::Partial(where + ": archive ends inside the record header");
        }
        const auto nameField = data.subspan(at, kNameField);
        size_t nameLength = 0;
        while (nameLength < kNameField && nameField[nameLength] != 0) ++nameLength;
        const std::string recordName(reinterpret_cast<const char*>(nameField.data()), nameLength);
        // The record's length is the bfSize field, 2 bytes into the BMP file header.
        const uint32_t fileSize = U32(data, at + kNameField + 2);
        // The lower bound is the minimum DecodeBmp accepts; the upper bound keeps the record
        // inside the remaining data.
        if (fileSize < kFileHeader + 40 || fileSize > data.size() - at - kNameField) {
            return FileResult::Partial(where + " (\"" + recordName + "\"): bitmap size " + std::to_string(fileSize) +
                " does not fit the archive");
        }
        const auto bmp = data.subspan(at + kNameField, fileSize);
        at += kNameField + fileSize;
        // Every record is decoded even when it is not wanted, so a bad record before the wanted
        // name still ends the read.
        const bool wanted = name.empty() ? !images_.contains(recordName) : recordName == name;
        ui::Image image;
        std::string why;
        if (!DecodeBmp(bmp, image, why)) {
            return FileResult::Partial(where + " (\"" + recordName + "\"): " + why);
        }
        if (!wanted)
            continue;
        images_.emplace(recordName, std::move(image));
        // With a name given, reading stops at its first match.
        if (!name.empty())
            break;
    }
    return FileResult::Success();
}

const ui::Image* SkinArchive::Get(const std::string& name) const
{
    // An empty name gives the first entry in map order, which is the lexicographically smallest
    // name.
    if (name.empty())
        return images_.empty() ? nullptr : &images_.begin()->second;
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : &it->second;
}

std::vector<std::string> SkinArchive::Names() const
{
    std::vector<std::string> out;
    for (const auto& entry : images_) out.push_back(entry.first);
    return out;
}

namespace {
std::map<std::string, SkinArchive>& CachedArchives()
{
    static std::map<std::string, SkinArchive> archives;
    return archives;
}
}  // namespace

const SkinArchive& SkinArchive::Cached(const std::string& path)
{
    // try_emplace inserts and loads only on the first request for a path. A failed load is kept,
    // with its result, and is not retried here.
    auto [it, fresh] = CachedArchives().try_emplace(path);
    if (fresh)
        it->second.loaded_ = it->second.Load(path, "");
    return it->second;
}

const SkinArchive& SkinArchive::Reload(const std::string& path)
{
    // operator[] creates the entry if needed. Load clears the images first, so pointers obtained
    // earlier from Get on this archive no longer refer to its images.
    SkinArchive& archive = CachedArchives()[path];
    archive.loaded_ = archive.Load(path, "");
    return archive;
}
