/*
 * Builds small RIFF images byte by byte and checks tna::RiffReader on them. Each test runs twice:
 * once on an in-memory buffer and once on a temporary file holding the same bytes. Chunk and Riff
 * write a four-character id, then a little-endian 32-bit size that a test may set to a false
 * value, then the body. Descend finds a chunk inside a parent or at the top level, Ascend moves
 * past one, and Seek, Tell and Read move within the data. The cases are odd sizes and their pad
 * byte, sizes that overrun their parent or the file, searches that end at the parent's end or at a
 * cut-off header, and long reads.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RiffReader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tna::ChunkInfo;
using tna::MakeFourCC;
using tna::RiffFind;

// Appends v little-endian, low byte first, so 0x01020304 becomes 04 03 02 01.
void Put32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// Copies the first four characters of id with no terminator; every id passed here has four.
void PutId(Bytes& out, const char* id) { out.insert(out.end(), id, id + 4); }

// A chunk with the stated size (which may lie) and the given body, padded when odd.
Bytes Chunk(const char* id, const Bytes& body, std::int64_t statedSize = -1, bool pad = true)
{
    Bytes out;
    PutId(out, id);
    // A negative statedSize, the default, writes the real body length; any other value is written
    // as given, cut to 32 bits, so a chunk can claim more than it holds.
    Put32(out, statedSize < 0 ? std::uint32_t(body.size()) : std::uint32_t(statedSize));
    out.insert(out.end(), body.begin(), body.end());
    // The pad byte is not counted in the size field, so a 3-byte body takes 8 + 3 + 1 = 12 bytes
    // in all.
    if (pad && body.size() % 2)
        out.push_back(0);
    return out;
}

Bytes Riff(const char* form, const std::vector<Bytes>& chunks, std::int64_t statedSize = -1)
{
    Bytes body;
    PutId(body, form);
    for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
    // The RIFF size covers the form type and every chunk; no pad is added, because the chunks
    // built by Chunk are already padded to even length.
    return Chunk("RIFF", body, statedSize, false);
}

// Each test runs once on memory and once on a file with the same bytes.
class RiffReaderTest : public ::testing::TestWithParam<bool> {
protected:
    void OpenBytes(const Bytes& bytes)
    {
        bytes_ = bytes;
        // A false parameter selects memory.
        if (!GetParam()) {
            // The reader gets the fixture's own copy, which lasts until TearDown, not the caller's
            // temporary.
            reader_.OpenMemory(bytes_);
            return;
        }
        // The process id keeps separate test processes from sharing a file; tests in one process
        // reuse the name, and each removes the file in TearDown.
        path_ = std::filesystem::temp_directory_path() / ("tintonia-riff-" + std::to_string(::getpid()) + ".bin");
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
        ASSERT_TRUE(reader_.Open(path_.string()));
    }
    void TearDown() override
    {
        // The reader is closed before the file is removed.
        reader_.Close();
        if (!path_.empty())
            std::filesystem::remove(path_);
    }

    Bytes bytes_;
    std::filesystem::path path_;
    tna::RiffReader reader_;
};

TEST_P(RiffReaderTest, FindsAChunkPastAnOddSizedOne)
{
    OpenBytes(Riff("WAVE", {Chunk("junk", {1, 2, 3}), Chunk("fmt ", {9, 8, 7, 6})}));
    ChunkInfo riff;
    riff.formType = MakeFourCC('W', 'A', 'V', 'E');
    // RiffFind::Riff matches the form type set in riff. dataOffset 8 is where the form type sits,
    // and after the descent the reader stands at 12, just past it.
    ASSERT_TRUE(reader_.Descend(riff, nullptr, RiffFind::Riff));
    EXPECT_EQ(riff.dataOffset, 8u);
    EXPECT_EQ(reader_.Tell(), 12u);

    ChunkInfo fmt;
    fmt.id = MakeFourCC('f', 'm', 't', ' ');
    ASSERT_TRUE(reader_.Descend(fmt, &riff, RiffFind::Chunk));
    // 12 (RIFF header and form type) + 12 (junk: 8 header, 3 bytes, 1 pad) + 8 (fmt header) = 32;
    // the search must skip the pad to land here.
    EXPECT_EQ(fmt.dataOffset, 12u + 12u + 8u);
    std::uint8_t body[8] = {};
    EXPECT_EQ(reader_.Read(body, sizeof body), 4u) << "a read stops at the end of the data";
    EXPECT_EQ(body[0], 9);
}

TEST_P(RiffReaderTest, AscendSkipsThePadByteOfAnOddChunk)
{
    OpenBytes(Riff("WAVE", {Chunk("odd ", {1, 2, 3}), Chunk("next", {5, 5})}));
    ChunkInfo riff, odd, next;
    // RiffFind::Next takes whatever chunk comes next, without matching an id.
    ASSERT_TRUE(reader_.Descend(riff, nullptr, RiffFind::Next));
    ASSERT_TRUE(reader_.Descend(odd, &riff, RiffFind::Next));
    EXPECT_EQ(odd.size, 3u);
    ASSERT_TRUE(reader_.Ascend(odd));
    // 12 + 8 + 4 = 24: past odd's header, its 3-byte body and its pad, where next's header starts.
    EXPECT_EQ(reader_.Tell(), 12u + 8u + 4u);
    ASSERT_TRUE(reader_.Descend(next, &riff, RiffFind::Next));
    EXPECT_EQ(next.id, MakeFourCC('n', 'e', 'x', 't'));
}

TEST_P(RiffReaderTest, SizesThatOverrunTheirParentOrTheFileAreCut)
{
    // The RIFF chunk claims 1000 bytes, its only chunk 500: both stop at the file's end.
    OpenBytes(Riff("WAVE", {Chunk("data", {1, 2, 3, 4}, 500)}, 1000));
    ChunkInfo riff, data;
    data.id = MakeFourCC('d', 'a', 't', 'a');
    ASSERT_TRUE(reader_.Descend(riff, nullptr, RiffFind::Next));
    // The RIFF body actually present is 16 bytes (4 form type + 8 header + 4 data), not the 1000
    // stated; available is cut to that.
    EXPECT_EQ(riff.available, bytes_.size() - 8);
    ASSERT_TRUE(reader_.Descend(data, &riff, RiffFind::Chunk));
    // size keeps the stated 500, while available holds the 4 bytes the file really has.
    EXPECT_EQ(data.size, 500u);
    EXPECT_EQ(data.available, 4u);
}

TEST_P(RiffReaderTest, SearchEndsAtTheParentAndAtACutHeader)
{
    Bytes bytes = Riff("WAVE", {Chunk("aaaa", {1, 2})});
    const Bytes outside = Chunk("data", {7, 7});
    bytes.insert(bytes.end(), outside.begin(), outside.end());
    bytes.insert(bytes.end(), {'x', 'y', 'z'});  // a header cut short
    OpenBytes(bytes);
    ChunkInfo riff, data, any;
    ASSERT_TRUE(reader_.Descend(riff, nullptr, RiffFind::Next));
    data.id = MakeFourCC('d', 'a', 't', 'a');
    // The RIFF chunk ends at byte 22 (8 header + 4 form + 10 for aaaa); the search stops there,
    // though a data chunk follows in the file.
    EXPECT_FALSE(reader_.Descend(data, &riff, RiffFind::Chunk)) << "data lies outside the RIFF chunk";

    // Three bytes remain, fewer than a chunk header's eight, so a descent from the top level finds
    // nothing.
    ASSERT_TRUE(reader_.Seek(bytes.size() - 3));
    EXPECT_FALSE(reader_.Descend(any, nullptr, RiffFind::Next));
    // A position one beyond the last byte is refused.
    EXPECT_FALSE(reader_.Seek(bytes.size() + 1));
}

TEST_P(RiffReaderTest, ReadsAcrossTheReadBuffer)
{
    Bytes body(200000);
    // The byte changes at every step, so data read from the wrong offset does not match.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = std::uint8_t(i * 7);
    OpenBytes(Riff("WAVE", {Chunk("data", body)}));
    ChunkInfo riff, data;
    data.id = MakeFourCC('d', 'a', 't', 'a');
    ASSERT_TRUE(reader_.Descend(riff, nullptr, RiffFind::Next));
    ASSERT_TRUE(reader_.Descend(data, &riff, RiffFind::Chunk));
    // Starts just short of 64 KiB into the data and reads 70000 bytes, so the copy must stay in
    // order across any internal refill in that range.
    ASSERT_TRUE(reader_.Seek(data.dataOffset + 65530));
    Bytes part(70000);
    ASSERT_EQ(reader_.Read(part.data(), part.size()), part.size());
    EXPECT_TRUE(std::equal(part.begin(), part.end(), body.begin() + 65530));
}

// Bool() yields false, then true; the lambda names them Memory and File in the test names.
INSTANTIATE_TEST_SUITE_P(
    MemoryAndFile, RiffReaderTest, ::testing::Bool(), [](const auto& test) { return test.param ? "File" : "Memory"; });

}  // namespace
