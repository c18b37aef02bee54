// The start of a stream: a file is taken for MPEG audio only when a run of agreeing frames
// begins near its start (or a short file of such frames reaches its end), the frames fit
// their own fields and cover what follows with little junk between them, and free-format
// frame lengths are confirmed by headers at the same spacing. Frames are written by the
// test: layer I with no bits allocated, which decode to silence, or with two bits for the
// lowest subband; layer III frames with side information of the test's choosing.
#include "MpegPlayback.h"
#include "MpegStreamDecoder.h"

#include <gtest/gtest.h>

#include <cmath>

#include <random>
#include <vector>

namespace {

// One layer I frame, MPEG-1, 44.1 kHz, no CRC, at bit rate index 9 (288 kbit/s, 312 bytes)
// or free format (index 0) of the given length. mono picks the channel mode; sound gives
// the lowest subband of each channel two bits and a scale factor (316 bits in stereo),
// the low bits of the scale factor byte taken from `variant`, as frames of music differ.
std::vector<uint8_t> LayerOneFrame(
    bool mono, int bitRateIndex = 9, size_t freeLength = 0, bool sound = false, int variant = 0)
{
    const uint8_t modeBits = mono ? 0xC0 : 0x00;
    std::vector<uint8_t> frame = {0xFF, 0xFF, static_cast<uint8_t>(bitRateIndex << 4), modeBits};
    frame.resize(bitRateIndex == 0 ? freeLength : 312, 0);
    if (sound && frame.size() > 4 + 32) {
        frame[4] = mono ? 0x10 : 0x11;  // allocation 1 (two-bit samples) in subband 0
        frame[4 + (mono ? 16 : 32)] =
            static_cast<uint8_t>(0x54 | (variant & 3));  // scale factors and the first samples
    }
    return frame;
}

// count frames; with `copies` each is the same as the one before, else they vary.
std::vector<uint8_t> Frames(
    int count, bool mono = false, int bitRateIndex = 9, size_t freeLength = 0, bool sound = false, bool copies = false)
{
    std::vector<uint8_t> stream;
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> f = LayerOneFrame(mono, bitRateIndex, freeLength, sound, copies ? 1 : i);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    return stream;
}

// Layer III frames, MPEG-1, 44.1 kHz, 128 kbit/s, mono (417 bytes, 17 bytes of side
// information): each granule claims part23 bits, and every second frame points
// mainDataBegin bytes back.
std::vector<uint8_t> LayerThreeFrames(int count, int part23, int mainDataBegin)
{
    std::vector<uint8_t> stream;
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> frame = {0xFF, 0xFB, 0x90, 0xC0};
        frame.resize(417, 0);
        const int back = i % 2 == 1 ? mainDataBegin : 0;
        frame[4] = static_cast<uint8_t>(back >> 1);
        frame[5] = static_cast<uint8_t>((back & 1) << 7);
        // Granule 0 starts at bit 18 of the side information, granule 1 at bit 77.
        for (int start : {18, 77})
            for (int b = 0; b < 12; ++b)
                if (part23 & (1 << (11 - b)))
                    frame[4 + (start + b) / 8] |= static_cast<uint8_t>(0x80 >> ((start + b) % 8));
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

struct Outcome {
    int frames = 0;
    bool refused = false;
    int freeKbps = 0;
};

Outcome Decode(const std::vector<uint8_t>& bytes)
{
    mpeg::MemoryByteSource source(bytes.data(), bytes.size());
    mpeg::MpegStreamDecoder decoder(&source);
    decoder.Restart(0, true);
    static int16_t pcm[1152 * 2];
    Outcome o;
    while (decoder.DecodeNext(pcm) >= 0) ++o.frames;
    o.refused = decoder.Refused();
    o.freeKbps = decoder.Reader().FreeFormatKbps();
    return o;
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StreamProbe, RunsOfAgreeingFramesOpenAndOthersAreRefused)
{
    std::vector<uint8_t> id3 = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
    id3.resize(30, 0);
    std::vector<uint8_t> id3v1 = {'T', 'A', 'G'};
    id3v1.resize(128, 'x');
    std::vector<uint8_t> cut = LayerOneFrame(false);
    cut.resize(cut.size() - 9);
    std::vector<uint8_t> mixed;  // stereo and mono frames taking turns
    for (int i = 0; i < 8; ++i) mixed = Join(mixed, LayerOneFrame(i % 2 == 1));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int frames;  // -1: refused
    };
    const Case cases[] = {
        {"long stream", Frames(20), 20},
        {"after an ID3v2 tag", Join(id3, Frames(6)), 6},
        {"after a little junk", Join(std::vector<uint8_t>(300, 0x20), Frames(6)), 6},
        {"after more junk than audio", Join(std::vector<uint8_t>(5000, 0x20), Frames(6)), -1},
        {"junk in the middle", Join(Join(Frames(20), std::vector<uint8_t>(600, 0x20)), Frames(20)), 40},
        {"four frames then mostly junk", Join(Frames(4), std::vector<uint8_t>(5000, 0x20)), -1},
        {"layer III frames that fit", LayerThreeFrames(8, 1500, 100), 8},
        {"layer III granules larger than the frame", LayerThreeFrames(8, 2000, 0), -1},
        {"layer III main data running backwards", LayerThreeFrames(8, 1500, 450), -1},
        {"three frames", Frames(3), 3},
        {"two frames", Frames(2), 2},
        {"two frames and an ID3v1 tag", Join(Frames(2), id3v1), 2},
        {"two frames and a cut one", Join(Frames(2), cut), 2},
        {"one frame", Frames(1), -1},
        {"channel count changing", mixed, -1},
        {"first run too far in", Join(std::vector<uint8_t>(70000, 0), Frames(6)), -1},
        {"empty", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Decode(c.bytes);
        EXPECT_EQ(o.refused, c.frames < 0);
        EXPECT_EQ(o.frames, c.frames < 0 ? 0 : c.frames);
    }
}

TEST(StreamProbe, BytesRichInSyncPatternsAreRefused)
{
    std::mt19937 random(5);
    // Random bytes with long runs of 0xFF, and random bytes where free-format headers are
    // followed by another one at random distances.
    std::vector<uint8_t> runs(300000);
    for (size_t i = 0; i < runs.size(); ++i) runs[i] = (i / 500) % 3 == 0 ? 0xFF : static_cast<uint8_t>(random());
    std::vector<uint8_t> freeHeaders(300000);
    for (uint8_t& b : freeHeaders) b = static_cast<uint8_t>(random());
    for (size_t at = 0; at + 4 < freeHeaders.size(); at += 16 + random() % 700) {
        const uint8_t header[4] = {0xFF, 0xFF, 0x00, 0x00};
        std::copy(header, header + 4, freeHeaders.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (const std::vector<uint8_t>* bytes : {&runs, &freeHeaders}) {
        const Outcome o = Decode(*bytes);
        EXPECT_TRUE(o.refused);
        EXPECT_EQ(o.frames, 0);
    }
}

TEST(StreamProbe, FreeFormatLengthIsConfirmedBySpacing)
{
    // 400-byte frames: 100 slots of 32 bits per 384 samples at 44.1 kHz is 367 kbit/s.
    const Outcome o = Decode(Frames(10, false, 0, 400, true));
    EXPECT_FALSE(o.refused);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.freeKbps, 367);

    // Layer I needs 20 bytes for header and allocation alone in mono, 36 in stereo, 44 with the sound's
    // scale factors and samples; frames with no sound in them are what picture rows make.
    struct Case {
        size_t length;
        bool mono;
        bool sound;
        bool accepted;
    };
    const Case cases[] = {
        {44, false, true, true},
        {40, false, true, false},
        {24, false, false, false},
        {16, true, false, false},
        {400, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << (c.mono ? " mono" : " stereo") << (c.sound ? " sound" : ""));
        const Outcome r = Decode(Frames(30, c.mono, 0, c.length, c.sound));
        EXPECT_EQ(r.refused, !c.accepted);
        EXPECT_EQ(r.frames, c.accepted ? 30 : 0);
    }

    // A free-format header whose nearest look-alike is not a valid header (reserved
    // emphasis), then headers at changing distances: no frame length holds.
    std::vector<uint8_t> bytes = LayerOneFrame(false, 0, 100);
    bytes[60] = 0xFF;
    bytes[61] = 0xFF;
    bytes[62] = 0x00;
    bytes[63] = 0x02;
    for (size_t length : {300, 220, 500, 260, 410}) bytes = Join(bytes, LayerOneFrame(false, 0, length, true));
    const Outcome bad = Decode(bytes);
    EXPECT_TRUE(bad.refused);
    EXPECT_EQ(bad.frames, 0);
}

// The periods of a tone in PCM samples repeat at one distance as free-format frames do,
// and their bytes can parse as headers and allocations: free format is taken only from
// frames that are not copies of each other, at a bit rate an encoder could choose, in a
// version and layer that exist together.
TEST(StreamProbe, FreeFormatNeedsVaryingFramesAtARateAnEncoderChooses)
{
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool accepted;
    } cases[] = {
        {"varying frames of 40 kbit/s", Frames(30, false, 0, 44, true), true},
        {"copies of one frame", Frames(30, false, 0, 44, true, true), false},
        {"1837 kbit/s", Frames(30, false, 0, 2000, true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Decode(c.bytes);
        EXPECT_EQ(o.refused, !c.accepted);
        EXPECT_EQ(o.frames, c.accepted ? 30 : 0);
    }
    // Half a second of a 440 Hz tone as 24-bit mono PCM at 44.1 kHz, which once opened
    // as free-format MPEG-2 layer II.
    std::vector<uint8_t> tone;
    for (int i = 0; i < 22050; ++i) {
        const int32_t v = static_cast<int32_t>(12000 * std::sin(2 * M_PI * 440 * i / 44100.0)) * 256;
        for (int b = 0; b < 3; ++b) tone.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
    }
    const Outcome o = Decode(tone);
    EXPECT_TRUE(o.refused);
    EXPECT_EQ(o.frames, 0);
}

TEST(StreamProbe, PlayerDoesNotOpenAProgram)
{
    // What the music panel would otherwise play as noise.
    mpeg::MpegPlayback player;
    EXPECT_FALSE(player.OpenFile("/proc/self/exe"));
    EXPECT_FALSE(player.IsOpen());
}

}  // namespace
