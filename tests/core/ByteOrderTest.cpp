/*
 * Tests the byte-order helpers, ByteWriter and ByteReader on the fixed bytes kBytes. Little-endian
 * reads put the first byte lowest and big-endian reads put it highest. The writers must produce
 * the same bytes the readers consume, and a reader must stop at its end rather than read past it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ByteOrder.h"
#include "ByteReader.h"
#include "ByteWriter.h"

namespace {

const std::uint8_t kBytes[] = {0x01, 0x82, 0x03, 0xF4, 0x05, 0x06, 0x07, 0x88};

TEST(ByteOrder, ReadsEachWidthInEachOrder)
{
    // Le16 of 01 82 gives 0x8201 and Be16 gives 0x0182; the longer widths extend the same way.
    const struct {
        const char* name;
        std::uint64_t got, expected;
    } cases[] = {
        {"Le16", bytes::Le16(kBytes), 0x8201},
        {"Le24", bytes::Le24(kBytes), 0x038201},
        {"Le32", bytes::Le32(kBytes), 0xF4038201},
        {"Le64", bytes::Le64(kBytes), 0x88070605F4038201},
        {"Be16", bytes::Be16(kBytes), 0x0182},
        {"Be24", bytes::Be24(kBytes), 0x018203},
        {"Be32", bytes::Be32(kBytes), 0x018203F4},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(ByteOrder, WritersAreTheReadersInverse)
{
    std::uint8_t le[4] = {}, be[4] = {};
    bytes::PutLe32(le, 0xF4038201);
    bytes::PutBe32(be, 0x018203F4);
    EXPECT_EQ(std::vector<std::uint8_t>(le, le + 4), std::vector<std::uint8_t>(kBytes, kBytes + 4));
    EXPECT_EQ(std::vector<std::uint8_t>(be, be + 4), std::vector<std::uint8_t>(kBytes, kBytes + 4));

    // The writes give 01, 82 03, F4 05 06 07, 88 99, eight bytes of -2.5 and "abc" padded to five,
    // 22 bytes; PatchU32 then overwrites the first four with 44 33 22 11, so the reader sees
    // 0x11223344 followed by 0x05.
    ByteWriter w;
    w.U8(0x01);
    w.U16(0x0382);
    w.U32Be(0xF4050607);
    w.U16Be(0x8899);
    w.F64(-2.5);
    w.Text("abc", 5);
    w.PatchU32(0, 0x11223344);
    ByteReader r(w.Data());
    EXPECT_EQ(r.U32(), 0x11223344u);
    EXPECT_EQ(r.U8(), 0x05);
    EXPECT_EQ(r.U16Be(), 0x0607);
    EXPECT_EQ(r.U16Be(), 0x8899);
    EXPECT_EQ(r.F64(), -2.5);
    EXPECT_EQ(r.Text(5), "abc");
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_FALSE(r.Overrun());

    std::vector<std::uint8_t> appended;
    // Appending 0x8201 little-endian and 0x03F4 big-endian rebuilds the first four bytes of
    // kBytes.
    bytes::AppendLe16(appended, 0x8201);
    bytes::AppendBe16(appended, 0x03F4);
    EXPECT_EQ(appended, std::vector<std::uint8_t>(kBytes, kBytes + 4));
}

TEST(ByteReader, NeverReadsPastTheEnd)
{
    // Three bytes: a 32-bit read does not fit, gives 0 and leaves the cursor at the end.
    ByteReader r(std::span<const std::uint8_t>(kBytes, 3));
    EXPECT_TRUE(r.Has(3));
    EXPECT_FALSE(r.Has(4));
    EXPECT_EQ(r.U32Be(), 0u);
    EXPECT_TRUE(r.Overrun());
    EXPECT_EQ(r.Offset(), 3u);
    EXPECT_EQ(r.U8(), 0u);
    EXPECT_EQ(r.Take(10).size(), 0u);
    // Seek fails past the last byte but still works after an overrun, so reading resumes at offset
    // 1 with 82 03.
    EXPECT_FALSE(r.Seek(4));
    ASSERT_TRUE(r.Seek(1));
    EXPECT_EQ(r.U16(), 0x0382);

    // A fixed text field ends at its first zero, or keeps its last byte as the
    // terminator when it has none; one cut short by the end gives what is there.
    const struct {
        std::string data;
        std::size_t field;
        std::string text;
    } fields[] = {
        {std::string("ab\0cd", 5), 5, "ab"},
        {"abcde", 5, "abcd"},
        {"abc", 8, "abc"},
        {"", 4, ""},
    };
    // Remaining is zero in every case, so the reader consumes the whole field, or all that is left
    // when the data is shorter.
    for (const auto& f : fields) {
        ByteReader t(f.data);
        EXPECT_EQ(t.Text(f.field), f.text) << f.data;
        EXPECT_EQ(t.Remaining(), 0u) << f.data;
    }
}

}  // namespace
