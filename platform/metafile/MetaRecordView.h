#pragma once
// Typed views of one metafile record, every read checked against the record's
// own size. EmfRecordView reads fields by byte offset from the record's start
// (type at 0, size at 4, parameters from 8); WmfRecordView reads 16-bit
// parameters by index (parameter 0 at byte 6). A field that does not fit reads
// as zero, so a view never reads outside the bytes it was given; Has() says
// whether a record is long enough for the fields a decoder needs, and Array()
// hands out a run of items only when all of them fit.
#include <cstddef>
#include <cstdint>

#include "MetaBytes.h"
#include "MetaFiles.h"

namespace meta {

class EmfRecordView {
public:
    EmfRecordView(const uint8_t* bytes, uint32_t size) : p_(bytes), size_(size) { }
    EmfRecordView(const Bytes& file, const EmfRecord& record) : p_(file.data() + record.offset), size_(record.size) { }

    uint32_t Size() const { return size_; }
    bool Has(size_t bytes) const { return size_ >= bytes; }

    uint32_t U32(size_t at) const { return Fits(at, 4) ? Get32(p_ + at) : 0; }
    int32_t S32(size_t at) const { return Fits(at, 4) ? GetS32(p_ + at) : 0; }
    uint16_t U16(size_t at) const { return Fits(at, 2) ? Get16(p_ + at) : 0; }
    int16_t S16(size_t at) const { return Fits(at, 2) ? GetS16(p_ + at) : 0; }
    float Float(size_t at) const { return Fits(at, 4) ? GetFloat(p_ + at) : 0.0f; }
    // A colour field (0x00BBGGRR) without its flag byte.
    uint32_t Colour(size_t at) const { return U32(at) & 0xFFFFFF; }
    // `count` items of `each` bytes from `at`, or null when they do not all fit.
    const uint8_t* Array(size_t at, uint64_t count, size_t each) const
    {
        if (at > size_ || each == 0 || count > (size_ - at) / each)
            return nullptr;
        return p_ + at;
    }

private:
    bool Fits(size_t at, size_t bytes) const { return at <= size_ && bytes <= size_ - at; }

    const uint8_t* p_;
    uint32_t size_;
};

class WmfRecordView {
public:
    static constexpr size_t kHeaderBytes = 6;  // size in words (4 bytes), function (2 bytes)

    WmfRecordView(const uint8_t* bytes, size_t sizeBytes) : p_(bytes), size_(sizeBytes) { }
    WmfRecordView(const Bytes& file, const WmfRecord& record) : p_(file.data() + record.offset), size_(record.size) { }

    // The number of 16-bit parameters after the record's header.
    size_t Params() const { return size_ < kHeaderBytes ? 0 : (size_ - kHeaderBytes) / 2; }
    bool HasParams(size_t count) const { return Params() >= count; }

    uint16_t Word(size_t index) const { return index < Params() ? Get16(p_ + kHeaderBytes + 2 * index) : 0; }
    int16_t SWord(size_t index) const { return int16_t(Word(index)); }
    // Two parameters as one 32-bit value, low word first (colours, sizes).
    uint32_t Long(size_t index) const { return uint32_t(Word(index)) | (uint32_t(Word(index + 1)) << 16); }
    // `count` items of `each` bytes from parameter `index`, or null when they do not all fit.
    const uint8_t* Array(size_t index, uint64_t count, size_t each) const
    {
        const size_t at = kHeaderBytes + 2 * index;
        if (at > size_ || each == 0 || count > (size_ - at) / each)
            return nullptr;
        return p_ + at;
    }

private:
    const uint8_t* p_;
    size_t size_;
};

}  // namespace meta
