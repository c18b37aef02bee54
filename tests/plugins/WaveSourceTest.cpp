/*
 * Tests the TalWavOut player and its WaveFileReader on RIFF WAVE files built in memory with
 * WaveBuilder and written to temporary files. It checks which bytes of the data chunk reach the
 * device, and how the format record is filled: float versus integer, A-law and µ-law widened to
 * 16-bit, 64-bit floats narrowed to 32-bit. It also checks which broken or unplayable files are
 * refused and with what reason, and where seeks land. Each player is opened through the fixture's
 * Open, which follows the Open slot's order, and PlayToEnd drives the fake device until the
 * expected bytes have played and the end message arrives. Every file written is removed at
 * teardown.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>

#include "PlayerHarness.h"
#include "TalWavOut.h"
#include "WaveBuilder.h"

namespace {

using test::Bytes;
using test::Chunk;
using test::FormatBody;
using test::Riff;

using DrivenWav = test::Driven<TalWavOut>;

// Builds an extensible (tag 0xFFFE) format body: the 16 standard bytes, a stated extra size, then
// extraBytes filler bytes. The two may disagree; Extensible(2, 44100, 16, 5000, 2) states 5000
// extra bytes but carries 2.
Bytes Extensible(
    std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint16_t extraSize, std::size_t extraBytes)
{
    Bytes body = FormatBody(0xFFFE, channels, rate, bits);
    test::Put16(body, extraSize);
    body.resize(body.size() + extraBytes, 0x5A);
    return body;
}

class WaveSourceTest : public test::WindowFixture {
protected:
    void TearDown() override
    {
        // gtest calls TearDown after a failed assertion too, so the files of a failing test are
        // also removed.
        for (const auto& path : paths_) std::filesystem::remove(path);
        test::WindowFixture::TearDown();
    }
    std::string Write(const Bytes& bytes)
    {
        // Naming each file by the count written so far gives every file of a test its own path
        // (0.wav, 1.wav, ...) under WriteTemp's per-process prefix.
        paths_.push_back(test::WriteTemp(std::to_string(paths_.size()) + ".wav", bytes));
        return paths_.back().string();
    }
    // Opens the file the way the Open slot does, with 3 buffers of 256 bytes.
    bool Open(DrivenWav& player, const std::string& path)
    {
        // Buffers are allocated before the file opens. OpenSource fills format from the fmt chunk,
        // and that format is applied only once marked kInfoPcmFormat. A false from any step fails
        // the whole open.
        player.SetInfo(WindowInfo());
        if (!player.AllocateBuffers(3, 256))
            return false;
        SourceInfo format;
        if (!player.OpenSource(path.c_str(), format))
            return false;
        format.flags = kInfoPcmFormat;
        return player.SetInfo(format);
    }
    // Plays from the current position to the end, returning the bytes.
    Bytes PlayToEnd(DrivenWav& player, std::size_t expected)
    {
        EXPECT_TRUE(player.Play());
        Bytes played = player.PlayAll(expected);
        EXPECT_TRUE(WaitForMessage(WM_SOURCE_ENDED));
        // Clearing the recorded messages keeps the next wait in the same test from finding this
        // end message.
        recorder_.messages.clear();
        return played;
    }

    std::vector<std::filesystem::path> paths_;
};

TEST_F(WaveSourceTest, DeliversExactlyTheDataChunk)
{
    const Bytes pcm16 = FormatBody(1, 2, 44100, 16);
    const Bytes data = test::Pattern(3000);
    const Bytes odd = test::Pattern(101, 7);
    struct Case {
        const char* what;
        Bytes file;
        Bytes expected;
        std::uint16_t channels;
    };
    // The cases cover chunks skipped before, between and after fmt and data, including odd-sized
    // ones padded by Chunk. A data size of 100000 over 3000 present bytes is cut to the 3000, and
    // an extra size of 5000 over 2 present bytes still opens.
    const Case cases[] = {
        {"fmt then data", Riff({Chunk("fmt ", pcm16), Chunk("data", data)}), data, 2},
        {"an odd chunk before fmt", Riff({Chunk("LIST", {1, 2, 3, 4, 5}), Chunk("fmt ", pcm16), Chunk("data", data)}),
            data, 2},
        {"odd chunks between fmt and data",
            Riff({Chunk("fmt ", pcm16), Chunk("junk", {9, 9, 9}), Chunk("fact", {0, 0, 0, 0}), Chunk("data", data)}),
            data, 2},
        {"extensible format", Riff({Chunk("fmt ", Extensible(2, 44100, 16, 22, 22)), Chunk("data", data)}), data, 2},
        {"extra size beyond the fmt chunk",
            Riff({Chunk("fmt ", Extensible(2, 44100, 16, 5000, 2)), Chunk("data", data)}), data, 2},
        {"odd-sized 8-bit data with a chunk after it",
            Riff({Chunk("fmt ", FormatBody(1, 1, 8000, 8)), Chunk("data", odd), Chunk("tail", {1, 2})}), odd, 1},
        {"data larger than the file", Riff({Chunk("fmt ", pcm16), Chunk("data", data, 100000)}), data, 2},
        {"empty data", Riff({Chunk("fmt ", pcm16), Chunk("data", {})}), {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrivenWav player;
        ASSERT_TRUE(Open(player, Write(c.file))) << player.Reader().Error();
        EXPECT_EQ(player.Format().channels, c.channels);
        // The length is the data chunk's byte count, and once the end is reached the position is
        // back at 0.
        EXPECT_EQ(player.GetLength(), c.expected.size());
        EXPECT_EQ(PlayToEnd(player, c.expected.size()), c.expected);
        EXPECT_EQ(player.GetPosition(), 0u);
    }
}

// An extensible format block whose sub-format GUID starts with the given code.
Bytes ExtensibleWithCode(std::uint16_t code, bool standardTail)
{
    // The extension holds the extra size 22, the values 32 and 3, then a 16-byte sub-format GUID
    // whose first two bytes are the code. Changing the GUID's last byte makes the sub-format
    // foreign, so the code alone must not make it float.
    Bytes body = FormatBody(0xFFFE, 2, 44100, 32);
    test::Put16(body, 22);
    test::Put16(body, 32);
    test::Put32(body, 3);
    test::Put16(body, code);
    const Bytes tail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    body.insert(body.end(), tail.begin(), tail.end());
    if (!standardTail)
        body.back() = 0x72;
    return body;
}

TEST_F(WaveSourceTest, FloatSamplesAreToldApartFromIntegersInTheFormatRecord)
{
    // The extra size of 6 with 6 bytes is too short to hold a sub-format GUID, so the format must
    // count as integer.
    Bytes shortExtensible = FormatBody(0xFFFE, 2, 44100, 32);
    test::Put16(shortExtensible, 6);
    shortExtensible.resize(shortExtensible.size() + 6, 0);
    // Plain float with an extra-size field of 0, beside a later case whose fmt body ends before
    // any extra-size field.
    Bytes plainFloat = FormatBody(3, 2, 44100, 32);
    test::Put16(plainFloat, 0);
    const struct {
        const char* name;
        Bytes format;
        bool isFloat;
    } cases[] = {
        {"PCM", FormatBody(1, 2, 44100, 16), false},
        {"IEEE float", plainFloat, true},
        {"IEEE float without an extra size", FormatBody(3, 2, 44100, 32), true},
        {"extensible float", ExtensibleWithCode(3, true), true},
        {"extensible PCM", ExtensibleWithCode(1, true), false},
        {"extensible, foreign sub-format", ExtensibleWithCode(3, false), false},
        {"extensible without a sub-format", shortExtensible, false},
    };
    for (const auto& c : cases) {
        const std::string path = Write(Riff({Chunk("fmt ", c.format), Chunk("data", Bytes(64, 0))}));
        DrivenWav player;
        ASSERT_TRUE(Open(player, path)) << c.name;
        // The format record has only an integer or float tag, so the reader's float flag decides
        // which of the two it gets.
        EXPECT_EQ(player.Reader().HasFloatSamples(), c.isFloat) << c.name;
        EXPECT_EQ(player.Format().formatTag, c.isFloat ? kSampleTagFloat : kSampleTagInteger) << c.name;
    }
}

TEST_F(WaveSourceTest, ExtraFormatBytesAreKeptWithinTheChunk)
{
    WaveFileReader reader;
    const Bytes withExtra = Riff({Chunk("fmt ", Extensible(2, 48000, 24, 22, 22)), Chunk("data", {1, 2, 3, 4, 5, 6})});
    // One reader is reused: each OpenMemory replaces the earlier format.
    ASSERT_TRUE(reader.OpenMemory(withExtra));
    EXPECT_EQ(reader.Format().formatTag, 0xFFFE);
    EXPECT_EQ(reader.Format().extraSize, 22);
    EXPECT_EQ(reader.FormatExtra().size(), 22u);

    const Bytes overstated =
        Riff({Chunk("fmt ", Extensible(2, 48000, 24, 60000, 4)), Chunk("data", {1, 2, 3, 4, 5, 6})});
    // The extra bytes are bounded by the fmt chunk, so 60000 stated with 4 present gives an extra
    // size of 4.
    ASSERT_TRUE(reader.OpenMemory(overstated));
    EXPECT_EQ(reader.Format().extraSize, 4);

    // A float format with an empty extension (cbSize 0): nothing to copy, and the
    // sanitizer build checks that no null pointer reaches the copy.
    Bytes floatFormat = FormatBody(3, 2, 44100, 32);
    test::Put16(floatFormat, 0);
    ASSERT_TRUE(reader.OpenMemory(Riff({Chunk("fmt ", floatFormat), Chunk("data", Bytes(16, 0))})));
    EXPECT_EQ(reader.Format().formatTag, 3);
    EXPECT_EQ(reader.Format().extraSize, 0);
    EXPECT_TRUE(reader.FormatExtra().empty());
    // The data size is still read correctly after the empty extension.
    EXPECT_EQ(reader.DataSize(), 16u);
}

TEST_F(WaveSourceTest, BrokenFilesAreRefusedWithAReason)
{
    const Bytes pcm16 = FormatBody(1, 2, 44100, 16);
    const Bytes data = test::Pattern(64);
    // Cutting 6 bytes leaves 10 of the fmt chunk's stated 16, which must give "cut short" rather
    // than the too-short reason.
    Bytes cutFmt = Riff({Chunk("fmt ", pcm16)});
    cutFmt.resize(cutFmt.size() - 6);
    struct Case {
        const char* what;
        Bytes file;
        const char* reason;
    };
    // Reasons are matched as substrings of Error(). The fmt body starts at offset 20 (12 bytes of
    // RIFF header and form, 8 of chunk header). The zero-channel and zero-bit cases pass block
    // alignment 4, so the derived alignment is not also zero and only the one field is wrong. The
    // last case states a RIFF size of 28 (4 for "WAVE" and 24 for the fmt chunk), so the data
    // chunk lies outside it.
    const Case cases[] = {
        {"empty file", {}, "not a RIFF WAVE"},
        {"RIFX", Chunk("RIFX", Bytes{'W', 'A', 'V', 'E'}), "not a RIFF WAVE"},
        {"AVI form", Riff({Chunk("fmt ", pcm16), Chunk("data", data)}, "AVI "), "not a RIFF WAVE"},
        {"no fmt", Riff({Chunk("data", data)}), "without a fmt"},
        {"fmt of 14 bytes", Riff({Chunk("fmt ", Bytes(pcm16.begin(), pcm16.begin() + 14)), Chunk("data", data)}),
            "shorter than 16 bytes at offset 20"},
        {"fmt cut by the end of the file", cutFmt, "cut short"},
        {"zero channels", Riff({Chunk("fmt ", FormatBody(1, 0, 44100, 16, 4)), Chunk("data", data)}), "zero"},
        {"zero rate", Riff({Chunk("fmt ", FormatBody(1, 2, 0, 16)), Chunk("data", data)}), "zero"},
        {"zero bits", Riff({Chunk("fmt ", FormatBody(1, 2, 44100, 0, 4)), Chunk("data", data)}), "zero"},
        {"zero block alignment", Riff({Chunk("fmt ", FormatBody(1, 2, 44100, 16, 0)), Chunk("data", data)}), "zero"},
        {"no data", Riff({Chunk("fmt ", pcm16), Chunk("junk", data)}), "without a data"},
        {"the largest rate", Riff({Chunk("fmt ", FormatBody(1, 2, 4294967295u, 16)), Chunk("data", data)}),
            "sample rate of 4294967295 Hz cannot be played"},
        {"a rate of 1 Hz", Riff({Chunk("fmt ", FormatBody(1, 2, 1, 16)), Chunk("data", data)}), "rate of 1 Hz"},
        {"65535 channels", Riff({Chunk("fmt ", FormatBody(1, 65535, 44100, 8, 65535)), Chunk("data", data)}),
            "65535 channels"},
        {"12-bit samples", Riff({Chunk("fmt ", FormatBody(1, 1, 44100, 12, 2)), Chunk("data", data)}),
            "12-bit integer samples"},
        {"65535-bit samples", Riff({Chunk("fmt ", FormatBody(1, 1, 44100, 65535, 8191)), Chunk("data", data)}),
            "65535-bit integer"},
        {"16-bit float", Riff({Chunk("fmt ", FormatBody(3, 1, 44100, 16)), Chunk("data", data)}), "16-bit float"},
        {"16-bit A-law", Riff({Chunk("fmt ", FormatBody(6, 1, 8000, 16)), Chunk("data", data)}), "16-bit A-law"},
        {"block alignment of half a frame", Riff({Chunk("fmt ", FormatBody(1, 2, 44100, 16, 2)), Chunk("data", data)}),
            "block alignment of 2 bytes is not one frame"},
        {"Microsoft ADPCM", Riff({Chunk("fmt ", FormatBody(2, 1, 22050, 4, 256)), Chunk("data", data)}),
            "coding 0x0002 (Microsoft ADPCM) cannot be played"},
        {"IMA ADPCM", Riff({Chunk("fmt ", FormatBody(0x11, 2, 44100, 4, 2048)), Chunk("data", data)}),
            "coding 0x0011 (IMA ADPCM)"},
        {"extensible ADPCM", Riff({Chunk("fmt ", ExtensibleWithCode(2, true)), Chunk("data", data)}), "0x0002"},
        {"data outside the RIFF chunk", Riff({Chunk("fmt ", pcm16), Chunk("data", data)}, "WAVE", 28),
            "without a data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveFileReader reader;
        // Each file must be refused both by the reader from memory and by the player from disk,
        // and the player must be left with no file open.
        EXPECT_FALSE(reader.OpenMemory(c.file));
        EXPECT_NE(reader.Error().find(c.reason), std::string::npos) << reader.Error();

        DrivenWav player;
        EXPECT_FALSE(Open(player, Write(c.file)));
        EXPECT_FALSE(player.IsFileOpen());
    }
    DrivenWav player;
    // A missing file and a 604-character name also fail, and no failure in this test posts a
    // window message.
    EXPECT_FALSE(Open(player, "/nonexistent/tintonia.wav"));
    EXPECT_FALSE(Open(player, std::string(600, 'a') + ".wav"));
    EXPECT_TRUE(recorder_.messages.empty());
}

TEST_F(WaveSourceTest, SeeksLandOnBlockBoundariesAndStayInsideTheData)
{
    struct Case {
        const char* what;
        std::uint16_t channels, bits;
        std::size_t dataSize;
        std::uint32_t seekTo, landsAt;
    };
    // Seeks snap down to a whole frame. 16-bit stereo frames are 4 bytes, so 2003 lands at 2000,
    // while 8-bit mono frames are 1 byte, so 333 stays. Past the end lands on the last whole
    // frame: 4002 bytes hold 1000 frames and 2 spare bytes, so 9000 lands at 4000.
    const Case cases[] = {
        {"16-bit stereo to half the length", 2, 16, 4000, 2003, 2000},
        {"8-bit mono to the exact byte", 1, 8, 1001, 333, 333},
        {"past the end", 2, 16, 4000, 4100, 4000},
        {"past the end of an odd length", 2, 16, 4002, 9000, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes data = test::Pattern(c.dataSize, 3);
        DrivenWav player;
        ASSERT_TRUE(
            Open(player, Write(Riff({Chunk("fmt ", FormatBody(1, c.channels, 8000, c.bits)), Chunk("data", data)}))));
        ASSERT_TRUE(player.Seek(c.seekTo));
        EXPECT_EQ(player.GetPosition(), c.landsAt);
        // Playing after the seek must give exactly the data from the landing byte on.
        const Bytes rest(data.begin() + c.landsAt, data.end());
        EXPECT_EQ(PlayToEnd(player, rest.size()), rest);
        EXPECT_EQ(player.GetPosition(), 0u) << "a stop rewinds";
    }
}

TEST_F(WaveSourceTest, ALawAndMuLawArePlayedAsSixteenBitPcm)
{
    // Expansions from the G.711 decoding tables: the smallest and largest
    // magnitudes of each law, both signs.
    const struct {
        const char* name;
        std::uint16_t tag;
        std::uint8_t codes[4];
        std::int16_t samples[4];
    } laws[] = {
        {"A-law", 6, {0xD5, 0x55, 0xAA, 0x2A}, {8, -8, 32256, -32256}},
        {"µ-law", 7, {0xFF, 0x7F, 0x80, 0x00}, {0, 0, 32124, -32124}},
    };
    for (const auto& law : laws) {
        SCOPED_TRACE(law.name);
        Bytes data;
        // 25 copies of the four codes make 100 bytes, 50 stereo frames of 8-bit codes. Each code
        // becomes one little-endian 16-bit sample, so 200 bytes are expected.
        for (int i = 0; i < 25; ++i) data.insert(data.end(), std::begin(law.codes), std::end(law.codes));
        Bytes expected;
        for (int i = 0; i < 25; ++i)
            for (std::int16_t v : law.samples) test::Put16(expected, std::uint16_t(v));
        DrivenWav player;
        ASSERT_TRUE(Open(player, Write(Riff({Chunk("fmt ", FormatBody(law.tag, 2, 8000, 8)), Chunk("data", data)}))))
            << player.Reader().Error();
        // The record shows the widened 16-bit samples in 4-byte frames, while the bit rate is 8000
        // × 2 × 8 = 128000. The length counts the 200 widened bytes.
        EXPECT_EQ(player.Format().bitsPerSample, 16);
        EXPECT_EQ(player.Format().blockAlign, 4);
        EXPECT_EQ(player.GetBitRate(), 8000u * 2 * 8) << "the file's own rate";
        EXPECT_EQ(player.GetLength(), 200u);
        EXPECT_EQ(PlayToEnd(player, expected.size()), expected);
        // Positions count widened bytes: 103 falls to 100, which is 25 frames, or byte 50 of the
        // file's data.
        ASSERT_TRUE(player.Seek(103));
        EXPECT_EQ(player.GetPosition(), 100u) << "a whole 16-bit stereo frame";
        EXPECT_EQ(PlayToEnd(player, 100), Bytes(expected.begin() + 100, expected.end()));
    }
}

TEST_F(WaveSourceTest, SixtyFourBitFloatsArePlayedAsThirtyTwoBitFloats)
{
    // ±1e300 lies beyond the float range and is expected as ±FLT_MAX, so narrowing saturates
    // instead of giving infinity.
    const double wide[] = {0.5, -0.25, 1e300, -1e300, 1.0 / 3};
    const float narrow[] = {0.5f, -0.25f, FLT_MAX, -FLT_MAX, 1.0f / 3};
    Bytes data;
    Bytes expected;
    // 20 frames of 5 doubles, each written as two little-endian 32-bit halves: 800 data bytes, 400
    // expected float bytes.
    for (int frame = 0; frame < 20; ++frame) {
        for (int i = 0; i < 5; ++i) {
            std::uint64_t bits;
            std::memcpy(&bits, &wide[i], 8);
            test::Put32(data, std::uint32_t(bits));
            test::Put32(data, std::uint32_t(bits >> 32));
            std::uint32_t small;
            std::memcpy(&small, &narrow[i], 4);
            test::Put32(expected, small);
        }
    }
    data.push_back(0x11);  // a part sample at the end is left out
    // Tag 3, 5 channels of 64-bit samples, with an extra-size field of 0.
    Bytes doubleFormat = FormatBody(3, 5, 48000, 64);
    test::Put16(doubleFormat, 0);
    DrivenWav player;
    ASSERT_TRUE(Open(player, Write(Riff({Chunk("fmt ", doubleFormat), Chunk("data", data)}))))
        << player.Reader().Error();
    EXPECT_EQ(player.Format().bitsPerSample, 32);
    EXPECT_EQ(player.Format().formatTag, kSampleTagFloat);
    EXPECT_EQ(player.GetLength(), expected.size());
    EXPECT_EQ(PlayToEnd(player, expected.size()), expected);
    // Output frames are 5 × 4 = 20 bytes, so 143 falls to 140.
    ASSERT_TRUE(player.Seek(7 * 20 + 3));
    EXPECT_EQ(player.GetPosition(), 7u * 20) << "seven whole frames of five 32-bit samples";
    EXPECT_EQ(PlayToEnd(player, expected.size() - 140), Bytes(expected.begin() + 140, expected.end()));
}

TEST_F(WaveSourceTest, SeekWhilePlayingIsRefusedAndStopRewinds)
{
    const Bytes data = test::Pattern(2000, 5);
    DrivenWav player;
    ASSERT_TRUE(Open(player, Write(Riff({Chunk("fmt ", FormatBody(1, 1, 8000, 8)), Chunk("data", data)}))));
    ASSERT_TRUE(player.Play());
    // With all 3 buffers queued and 300 bytes played, the seek is refused. Stop then rewinds, so
    // the next play gives the whole data from byte 0.
    ASSERT_TRUE(test::WaitUntil([&] { return player.device->QueuedBuffers() == 3; }));
    player.device->PlayBytes(300);
    EXPECT_FALSE(player.Seek(10));
    EXPECT_TRUE(player.Stop());
    EXPECT_EQ(PlayToEnd(player, data.size()), data);
}

}  // namespace
