#pragma once
// Integers stored as bytes in a stated order: the one place the program puts
// bytes together into numbers and takes numbers apart into bytes. "Le" is
// least significant byte first (RIFF, ZIP, BMP, metafiles), "Be" most
// significant first (PNG, MIDI, ICC profiles, SCSI replies).
//
// These read and write at a pointer and check nothing: the caller has made
// sure the bytes are there. ByteReader is the bounded cursor built on them.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace bytes {

// The `size` bytes at `p` as an unsigned number, in either order.
template <std::size_t size> constexpr std::uint64_t LoadLe(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t(p[i]) << (8 * i);
    return v;
}
template <std::size_t size> constexpr std::uint64_t LoadBe(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < size; ++i) v = v << 8 | p[i];
    return v;
}
template <std::size_t size> constexpr void StoreLe(std::uint8_t* p, std::uint64_t v)
{
    for (std::size_t i = 0; i < size; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
template <std::size_t size> constexpr void StoreBe(std::uint8_t* p, std::uint64_t v)
{
    for (std::size_t i = 0; i < size; ++i) p[i] = std::uint8_t(v >> (8 * (size - 1 - i)));
}

constexpr std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(LoadLe<2>(p)); }
constexpr std::uint32_t Le24(const std::uint8_t* p) { return std::uint32_t(LoadLe<3>(p)); }
constexpr std::uint32_t Le32(const std::uint8_t* p) { return std::uint32_t(LoadLe<4>(p)); }
constexpr std::uint64_t Le64(const std::uint8_t* p) { return LoadLe<8>(p); }
constexpr std::uint16_t Be16(const std::uint8_t* p) { return std::uint16_t(LoadBe<2>(p)); }
constexpr std::uint32_t Be24(const std::uint8_t* p) { return std::uint32_t(LoadBe<3>(p)); }
constexpr std::uint32_t Be32(const std::uint8_t* p) { return std::uint32_t(LoadBe<4>(p)); }

// Text held in a std::string or std::string_view, seen as bytes.
inline const std::uint8_t* AsBytes(const char* p) { return reinterpret_cast<const std::uint8_t*>(p); }
inline std::span<const std::uint8_t> AsBytes(std::string_view text) { return {AsBytes(text.data()), text.size()}; }

constexpr void PutLe16(std::uint8_t* p, std::uint32_t v) { StoreLe<2>(p, v); }
constexpr void PutLe32(std::uint8_t* p, std::uint32_t v) { StoreLe<4>(p, v); }
constexpr void PutBe16(std::uint8_t* p, std::uint32_t v) { StoreBe<2>(p, v); }
constexpr void PutBe24(std::uint8_t* p, std::uint32_t v) { StoreBe<3>(p, v); }
constexpr void PutBe32(std::uint8_t* p, std::uint32_t v) { StoreBe<4>(p, v); }

// Appends the `size` bytes of `v` to a std::string or a byte vector.
template <std::size_t size, class Out> void AppendLe(Out& out, std::uint64_t v)
{
    using Byte = typename Out::value_type;
    for (std::size_t i = 0; i < size; ++i) out.push_back(Byte(std::uint8_t(v >> (8 * i))));
}
template <std::size_t size, class Out> void AppendBe(Out& out, std::uint64_t v)
{
    using Byte = typename Out::value_type;
    for (std::size_t i = 0; i < size; ++i) out.push_back(Byte(std::uint8_t(v >> (8 * (size - 1 - i)))));
}
template <class Out> void AppendLe16(Out& out, std::uint32_t v) { AppendLe<2>(out, v); }
template <class Out> void AppendLe32(Out& out, std::uint32_t v) { AppendLe<4>(out, v); }
template <class Out> void AppendBe16(Out& out, std::uint32_t v) { AppendBe<2>(out, v); }
template <class Out> void AppendBe32(Out& out, std::uint32_t v) { AppendBe<4>(out, v); }
template <class Out> void AppendFloatLe(Out& out, float v) { AppendLe<4>(out, std::bit_cast<std::uint32_t>(v)); }

}  // namespace bytes
