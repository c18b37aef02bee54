/*
 * Runs the waveplay plug-in through PlugInHost with null audio output. The first test writes a
 * WAVE file whose every frame holds its own index and plays it. Each full block pulled with
 * GetPlayedDataAligned is checked against the file bytes near the play position. The second test
 * writes a 440 Hz tone in eight sample codings and feeds it through HostAnalysisSource to
 * CMusicAnalyser. It expects one voice at bin 20 whose level stays within one step of the 16-bit
 * file's. Notify messages reach the fixture's recording window through its queue.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HostAnalysisSource.h"
#include "PlayerHarness.h"
#include "PlugInHost.h"
#include "ToneWave.h"
#include "WaveBuilder.h"

namespace {

using test::Bytes;

// One second of 16-bit stereo whose frame k holds k (low half left, high half
// right), so any 4 bytes tell where in the data they come from.
Bytes CountingFrames(std::uint32_t frames)
{
    Bytes data;
    for (std::uint32_t k = 0; k < frames; ++k) {
        // Left sample takes the low 16 bits of k and right sample the high 16 bits, 4 bytes per
        // frame.
        test::Put16(data, k & 0xFFFF);
        test::Put16(data, k >> 16);
    }
    return data;
}

std::uint32_t FrameAt(const std::uint8_t* p)
{
    // Rebuilds the frame index from the two little-endian samples; frame 70000 is stored as left
    // 4464, right 1.
    return std::uint32_t(p[0] | p[1] << 8) | std::uint32_t(p[2] | p[3] << 8) << 16;
}

class EndToEndTest : public test::WindowFixture { };

TEST_F(EndToEndTest, TheAnalyserPullSeesTheFileBytesAtThePlayCursor)
{
    tna::SetNullAudio(true);
    // Passed to LoadPlugIn; the end of each full pull, taken modulo this size, must equal the
    // reported offset.
    constexpr std::uint32_t kBufferSize = 16384;
    const Bytes data = CountingFrames(44100);
    const auto path = test::WriteTemp(
        "e2e.wav", test::Riff({test::Chunk("fmt ", test::FormatBody(1, 2, 44100, 16)), test::Chunk("data", data)}));
    {
        PlugInHost host;
        ASSERT_EQ(host.LoadPlugIn(window_, 4, kBufferSize, std::string(TINTONIA_BIN_DIR) + "/waveplay.so"), 1);
        EXPECT_STREQ(host.PlugIn(0)->name, "TalWavOut");
        ASSERT_EQ(host.OpenFile(path.c_str()), 1);
        EXPECT_EQ(host.GetSampleRate(), 44100u);
        EXPECT_EQ(host.GetChannels(), 2u);
        EXPECT_EQ(host.GetBitsPerSample(), 16u);
        EXPECT_EQ(host.GetLength(), data.size());
        ASSERT_EQ(host.Play(), 1);

        int checked = 0;
        Bytes pulled(8192);
        // No offset can equal this, so the first full pull is always checked.
        std::uint32_t lastOffset = 0xFFFFFFFF;
        while (host.IsPlaying()) {
            const std::uint32_t before = host.GetPosition();
            std::uint32_t offset = 0;
            const std::int32_t count = host.GetPlayedDataAligned(pulled.data(), 8192, &offset, 2);
            const std::uint32_t after = host.GetPosition();
            // Short pulls and repeats of an offset already checked are skipped.
            if (count == 8192 && offset != lastOffset) {
                lastOffset = offset;
                // Frame index times 4 bytes gives the block's place in the data chunk; frame 2048
                // starts at byte 8192.
                const std::uint32_t start = FrameAt(pulled.data()) * 4;
                const std::uint32_t end = start + 8192;
                ASSERT_LE(end, data.size());
                EXPECT_EQ(Bytes(pulled.begin(), pulled.end()), Bytes(data.begin() + start, data.begin() + end));
                EXPECT_EQ(offset % 4096, 0u);
                EXPECT_EQ(end % kBufferSize, offset) << "the pull ends at the snapped cursor";
                // The block must end no later than the position read after the pull, and at most
                // 4096 bytes before the position read before it.
                EXPECT_LE(end, after);
                EXPECT_GE(end + 4096, before);
                ++checked;
            }
            // Pumping lets the source's notify messages reach the recorder while playback runs.
            queue_.WaitAndPump(15);
        }
        EXPECT_GE(checked, 4);
        ASSERT_TRUE(WaitForMessage(WM_SOURCE_ENDED));
        EXPECT_EQ(host.IsStopped(), 1);
    }
    // Counted after `host` has gone out of scope; the closed message is expected from that unload.
    EXPECT_EQ(recorder_.Count(WM_SOURCE_OPENED), 1);
    EXPECT_EQ(recorder_.Count(WM_SOURCE_PLAYING), 1);
    EXPECT_EQ(recorder_.Count(WM_SOURCE_CLOSED), 1) << "unloading shuts the source down";
    std::filesystem::remove(path);
}

struct VoiceFrames : AnalysisSink {
    // Copies each call's voices into a vector of its own so the frames can be checked after
    // playback.
    void OnVoices(const MusicVoice* voices, int count) override { frames.emplace_back(voices, voices + count); }
    std::vector<std::vector<MusicVoice>> frames;
};

// The first frames the analyser makes of a tone file while the WAVE source plays
// it, pulled through the host as the music panel does.
std::vector<std::vector<MusicVoice>> PlayAndAnalyse(
    HWND window, tna::MessageQueue& queue, const std::string& path, int wanted)
{
    // A zero threshold for all 1024 bins, so levels are not reduced.
    std::vector<double> threshold(1024, 0.0);
    CMusicAnalyser analyser;
    analyser.SetThreshold(threshold.data(), 1024);
    VoiceFrames sink;
    PlugInHost host;
    // Any failure to load, open or play returns no frames, which the caller's size assertion
    // reports.
    if (host.LoadPlugIn(window, 8, 47040, std::string(TINTONIA_BIN_DIR) + "/waveplay.so") != 1 ||
        host.OpenFile(path.c_str()) != 1 || host.Play() != 1)
        return {};
    HostAnalysisSource source(host);
    // Stops at `wanted` frames or when playback ends, whichever comes first.
    while (host.IsPlaying() && static_cast<int>(sink.frames.size()) < wanted) {
        analyser.Analyse(1, source, sink);
        queue.WaitAndPump(10);
    }
    host.Stop();
    return sink.frames;
}

TEST_F(EndToEndTest, EverySampleCodingGivesTheVoicesOfSixteenBitSound)
{
    tna::SetNullAudio(true);
    // A quiet tone (amplitude 256 of 32768) so that its level is not capped at 255.
    const struct {
        const char* name;
        ToneFormat format;
    } codings[] = {
        {"16-bit mono", {16, false, 1, false, 256}},
        {"24-bit mono", {24, false, 1, false, 256}},
        {"float mono", {32, true, 1, false, 256}},
        {"16-bit stereo", {16, false, 2, false, 256}},
        {"24-bit stereo", {24, false, 2, false, 256}},
        {"32-bit stereo", {32, false, 2, false, 256}},
        {"float stereo", {32, true, 2, false, 256}},
        {"extensible float stereo", {32, true, 2, true, 256}},
    };
    int sixteenBitLevel = -1;
    for (const auto& c : codings) {
        // A per-process file name, rewritten and removed for each coding.
        const auto path = std::filesystem::temp_directory_path() / ("tintonia-" + std::to_string(::getpid()) + ".wav");
        WriteToneWave(path.string(), 45056, {440}, 1.0, c.format);
        const auto frames = PlayAndAnalyse(window_, queue_, path.string(), 3);
        std::filesystem::remove(path);
        ASSERT_EQ(frames.size(), 3u) << c.name;
        for (const auto& voices : frames) {
            // The tone alone, at bin 20 (440 Hz at 22 Hz a bin); a coding read
            // wrongly gives a spray of voices or none.
            ASSERT_EQ(voices.size(), 1u) << c.name;
            EXPECT_EQ(voices[0].bin, 20) << c.name;
            EXPECT_FLOAT_EQ(voices[0].frequency, 440.0f) << c.name;
            EXPECT_EQ(voices[0].pan, 0.0f) << c.name;
            // Wider codings keep bits the 16-bit file rounded away: one level step.
            if (sixteenBitLevel < 0)
                sixteenBitLevel = VoiceLevel(voices[0].amplitude);
            EXPECT_NEAR(VoiceLevel(voices[0].amplitude), sixteenBitLevel, 1) << c.name;
        }
    }
    // The tone must give a level clearly above silence and below the 255 cap.
    EXPECT_GT(sixteenBitLevel, 100);
    EXPECT_LT(sixteenBitLevel, 255);
}

}  // namespace
