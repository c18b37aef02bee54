// The live input player without a sound card: samples handed to Deliver as a
// device would, in every coding SDL may give, and a device that goes away.
#include <gtest/gtest.h>

#include <SDL_audio.h>

#include <cstring>
#include <vector>

#include "SampleConversion.h"
#include "TalCaptureIn.h"

namespace {

TEST(SampleConversion, EveryCodingBecomesSigned16)
{
    struct Case {
        const char* name;
        std::uint16_t format;
        std::vector<std::uint8_t> bytes;
        std::vector<std::int16_t> expected;
    } cases[] = {
        {"U8", AUDIO_U8, {0x00, 0x80, 0xFF}, {-32768, 0, 32512}},
        {"S8", AUDIO_S8, {0x80, 0x00, 0x7F}, {-32768, 0, 32512}},
        {"S16LSB", AUDIO_S16LSB, {0x34, 0x12, 0x00, 0x80}, {0x1234, -32768}},
        {"S16MSB", AUDIO_S16MSB, {0x12, 0x34, 0x80, 0x00}, {0x1234, -32768}},
        {"U16LSB", AUDIO_U16LSB, {0x00, 0x80, 0x00, 0x00}, {0, -32768}},
        {"S32LSB", AUDIO_S32LSB, {0xFF, 0xFF, 0x34, 0x12}, {0x1234}},
        {"S32MSB", AUDIO_S32MSB, {0x12, 0x34, 0xFF, 0xFF}, {0x1234}},
        // 0.5, -1.0, 2.0 (clipped)
        {"F32LSB", AUDIO_F32LSB, {0, 0, 0, 0x3F, 0, 0, 0x80, 0xBF, 0, 0, 0, 0x40}, {16384, -32768, 32767}},
        {"F32MSB", AUDIO_F32MSB, {0x3F, 0, 0, 0}, {16384}},
        {"F32 NaN is silence", AUDIO_F32LSB, {0, 0, 0xC0, 0x7F}, {0}},
    };
    for (const Case& c : cases) {
        // The output buffer is one slot longer than the expected samples and prefilled with 99.
        // Only the first n samples, the returned count, are compared.
        std::vector<std::int16_t> out(c.expected.size() + 1, 99);
        // The returned value is a count of samples. For U8, each byte b becomes (b - 128) * 256,
        // so 0x00, 0x80 and 0xFF give -32768, 0 and 32512. The 32-bit cases keep the top 16 bits,
        // so 0x1234FFFF gives 0x1234.
        const std::size_t n = capture::ToSigned16(c.bytes.data(), c.bytes.size(), c.format, out.data());
        ASSERT_EQ(n, c.expected.size()) << c.name;
        out.resize(n);
        EXPECT_EQ(out, c.expected) << c.name;
    }
    std::int16_t out[4];
    const std::uint8_t bytes[4] = {};
    // For a format it does not handle, ToSigned16 returns a count of zero.
    EXPECT_EQ(capture::ToSigned16(bytes, 4, 0x0818, out), 0u) << "24-bit words are not a coding SDL gives";
    EXPECT_EQ(capture::ToSigned16(bytes, 3, AUDIO_S16LSB, out), 1u) << "a part sample is left out";
}

// The player with a hand-played device that may be unplugged.
class TestCapture : public TalCaptureIn {
public:
    using TalCaptureIn::OpenForTest;
    // The test clears this to play an unplugged device. DeviceAlive reads it on every check.
    bool alive = true;

protected:
    bool DeviceAlive() const override { return alive; }
};

// Both channels of frame i hold the 16-bit little-endian value first + i. Any pulled sample
// therefore shows which frame it came from.
std::vector<std::uint8_t> Stereo16(int frames, int first)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c) {
            const std::int16_t v = std::int16_t(first + i);
            bytes.push_back(std::uint8_t(v & 0xFF));
            bytes.push_back(std::uint8_t(v >> 8));
        }
    return bytes;
}

TEST(CaptureIn, PullsTheNewestSamplesOnceEach)
{
    TestCapture input;
    input.OpenForTest(44100, 2, AUDIO_S16LSB);
    EXPECT_EQ(input.Format().bitsPerSample, 16);
    EXPECT_EQ(input.Format().blockAlign, 4);
    // 4096 bytes at a blockAlign of 4 are 1024 frames.
    std::vector<std::uint8_t> pull(4096);
    std::uint32_t offset = 0;
    EXPECT_EQ(input.GetPlayedDataAligned(pull.data(), 4096, &offset), -1) << "not recording before Play";
    ASSERT_TRUE(input.Play());

    const auto first = Stereo16(600, 0);
    input.Deliver(first.data(), first.size());
    // 600 frames are fewer than the 1024 a pull needs, so the count is 0 and not -1.
    EXPECT_EQ(input.GetPlayedDataAligned(pull.data(), 4096, &offset), 0) << "1024 frames have not arrived yet";

    // Blocks that wrap the ring several times over: the pull ends on the newest frame.
    int next = 600;
    // 150 blocks of 500 frames add 75000 frames, so next ends at 600 + 75000 = 75600.
    for (int block = 0; block < 150; ++block, next += 500) {
        const auto more = Stereo16(500, next);
        input.Deliver(more.data(), more.size());
    }
    // The pull holds the newest 1024 frames, values 74576 to 75599. The offset counts bytes since
    // Play, 75600 * 4 = 302400.
    ASSERT_EQ(input.GetPlayedDataAligned(pull.data(), 4096, &offset), 4096);
    std::int16_t last, firstPulled;
    // Byte 4092 is the left sample of the last of the 1024 frames.
    std::memcpy(&last, pull.data() + 4092, 2);
    std::memcpy(&firstPulled, pull.data(), 2);
    EXPECT_EQ(last, std::int16_t(next - 1));
    EXPECT_EQ(firstPulled, std::int16_t(next - 1024));
    EXPECT_EQ(offset, std::uint32_t(next) * 4);
    std::uint32_t again = 0;
    input.GetPlayedDataAligned(pull.data(), 4096, &again);
    EXPECT_EQ(again, offset) << "nothing new: the same offset, so the analyser makes no second frame";

    ASSERT_TRUE(input.Pause());
    EXPECT_EQ(input.GetPlayedDataAligned(pull.data(), 4096, &offset), -1);
    ASSERT_TRUE(input.Resume());
    ASSERT_TRUE(input.Stop());
    ASSERT_TRUE(input.Play());
    EXPECT_EQ(input.GetPlayedDataAligned(pull.data(), 4096, &offset), 0) << "Play starts from an empty ring";
}

TEST(CaptureIn, ADeviceLostWhileRecordingStopsWithAReason)
{
    TestCapture input;
    input.OpenForTest(48000, 1, AUDIO_F32LSB);
    ASSERT_TRUE(input.Play());
    EXPECT_STREQ(input.ErrorText(), "");
    // No call is made after the unplug. The next state query notices the dead device, stops, and
    // sets the reason.
    input.alive = false;
    EXPECT_FALSE(input.IsPlaying());
    EXPECT_TRUE(input.IsStopped());
    EXPECT_NE(std::string(input.ErrorText()).find("disconnected"), std::string::npos) << input.ErrorText();
    EXPECT_FALSE(input.Play()) << "the lost device is closed";
}

}  // namespace
