#pragma once
// Builds a block of bytes field by field, in either byte order, into a string
// (the form the program's savers and archive writers take).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ByteOrder.h"

class ByteWriter {
public:
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16(std::uint16_t v) { bytes::AppendLe16(out_, v); }
    void U32(std::uint32_t v) { bytes::AppendLe32(out_, v); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void F64(double v) { bytes::AppendLe<8>(out_, std::bit_cast<std::uint64_t>(v)); }
    void U16Be(std::uint16_t v) { bytes::AppendBe16(out_, v); }
    void U32Be(std::uint32_t v) { bytes::AppendBe32(out_, v); }
    void Bytes(std::string_view bytes) { out_.append(bytes); }
    // Text in a fixed field: the text, then zeros up to `size` (the text must
    // leave room for its terminator).
    void Text(std::string_view text, std::size_t size)
    {
        const std::size_t n = text.size() < size ? text.size() : size - 1;
        out_.append(text.substr(0, n));
        out_.append(size - n, '\0');
    }
    // Overwrites a 32-bit field written earlier (a size known only at the end).
    void PatchU32(std::size_t offset, std::uint32_t v)
    {
        bytes::PutLe32(reinterpret_cast<std::uint8_t*>(out_.data()) + offset, v);
    }
    std::size_t Size() const { return out_.size(); }
    std::string& Data() { return out_; }

private:
    std::string out_;
};
