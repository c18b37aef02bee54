#pragma once
// A cursor over bytes in memory that never reads past their end: a number that
// does not fit reads as 0 (Take and Text give what is left), leaves the cursor
// at the end and marks the reader as overrun, so a parser can check Has()
// before a record or Overrun() after it. The bytes are the caller's and must
// outlive the reader.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ByteOrder.h"

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) { }
    explicit ByteReader(std::string_view data) : data_(bytes::AsBytes(data)) { }

    std::size_t Offset() const { return pos_; }
    std::size_t Size() const { return data_.size(); }
    std::size_t Remaining() const { return data_.size() - pos_; }
    bool Has(std::size_t n) const { return Remaining() >= n; }
    bool Overrun() const { return overrun_; }

    std::uint8_t U8() { return std::uint8_t(Number<1>()); }
    std::uint16_t U16() { return std::uint16_t(Number<2>()); }
    std::uint32_t U32() { return std::uint32_t(Number<4>()); }
    std::uint64_t U64() { return Number<8>(); }
    std::int32_t I32() { return std::int32_t(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    double F64() { return std::bit_cast<double>(U64()); }
    std::uint16_t U16Be() { return std::uint16_t(Number<2, true>()); }
    std::uint32_t U32Be() { return std::uint32_t(Number<4, true>()); }

    // The next `n` bytes (fewer at the end, which counts as an overrun).
    std::span<const std::uint8_t> Take(std::size_t n)
    {
        const std::size_t count = Fit(n) ? n : Remaining();
        const auto taken = data_.subspan(pos_, count);
        pos_ += count;
        return taken;
    }
    // A fixed text field; the text ends at the first zero byte or, when there is
    // none, at the field's last byte, which is treated as the terminator (a
    // field cut short by the end of the data gives what is there).
    std::string Text(std::size_t size)
    {
        const auto field = Take(size);
        std::size_t end = 0;
        while (end < field.size() && field[end] != 0) ++end;
        if (end == size && end > 0)
            --end;
        return std::string(reinterpret_cast<const char*>(field.data()), end);
    }
    void Skip(std::size_t n) { Take(n); }
    // Moves to an offset inside the data (false, and no move, past its end).
    bool Seek(std::size_t offset)
    {
        if (offset > data_.size())
            return false;
        pos_ = offset;
        return true;
    }

private:
    bool Fit(std::size_t n)
    {
        if (Has(n))
            return true;
        overrun_ = true;
        return false;
    }
    template <std::size_t size, bool bigEndian = false> std::uint64_t Number()
    {
        if (!Fit(size)) {
            pos_ = data_.size();
            return 0;
        }
        const std::uint8_t* p = data_.data() + pos_;
        pos_ += size;
        return bigEndian ? bytes::LoadBe<size>(p) : bytes::LoadLe<size>(p);
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool overrun_ = false;
};
