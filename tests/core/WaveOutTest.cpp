/*
 * Drives the wave-output devices through their prepare, write and done-notification cycle.
 * ManualWaveOut advances only when a test calls PlayBytes, so its order, position, pause, reset
 * and error codes can be checked exactly. The null device plays by itself at real-time pace.
 * SdlDriver sets environment variables that reach SDL's dummy and disk drivers, and the disk
 * driver's output file shows the bytes that reached the card. DoneLog is the done callback for all
 * of them: it records each returned buffer's user value and thread, and releases a semaphore that
 * the tests wait on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "Sync.h"
#include "WaveOut.h"

namespace {

using tna::WaveError;
using tna::WaveFormat;
using tna::WaveHeader;

// blockAlign and avgBytesPerSec are derived so the format is consistent: 2 channels of 16 bits at
// 44100 give 4 bytes a frame and 176400 a second.
WaveFormat Pcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits)
{
    WaveFormat format;
    format.formatTag = tna::kWaveFormatPcm;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    format.blockAlign = std::uint16_t(channels * bits / 8);
    format.avgBytesPerSec = format.blockAlign * rate;
    return format;
}

// Records the done notifications: which buffer, on which thread.
struct DoneLog {
    std::mutex mutex;
    std::vector<std::uintptr_t> buffers;
    std::vector<std::thread::id> threads;
    // Each notification releases once, so WaitFor(n) returns after n more buffers have come back;
    // 1000 is the highest count it can hold.
    tna::Semaphore arrived{0, 1000};

    // Runs on the device's notification thread, so the vectors are touched only under the mutex;
    // the release comes after the entry is stored, so a woken test finds it.
    static void Proc(tna::WaveOutDevice*, WaveHeader* header, void* instance)
    {
        auto* log = static_cast<DoneLog*>(instance);
        {
            std::lock_guard lock(log->mutex);
            log->buffers.push_back(header->user);
            log->threads.push_back(std::this_thread::get_id());
        }
        log->arrived.Release();
    }
    void WaitFor(int count)
    {
        // A failed ASSERT in this void helper ends only the loop, not the calling test; the
        // caller's later checks then fail.
        for (int i = 0; i < count; ++i) ASSERT_TRUE(arrived.Wait(5000));
    }
};

struct Buffers {
    std::vector<std::vector<std::uint8_t>> blocks;
    std::vector<WaveHeader> headers;
    Buffers(int count, std::size_t size) : blocks(count, std::vector<std::uint8_t>(size)), headers(count)
    {
        for (int i = 0; i < count; ++i) {
            // Block i counts up from i * 16, so buffer 0 holds 0..3 and buffer 1 holds 16..19, and
            // a played byte shows which buffer it came from.
            std::iota(blocks[i].begin(), blocks[i].end(), std::uint8_t(i * 16));
            headers[i].data = blocks[i].data();
            headers[i].bufferLength = std::uint32_t(size);
            // user carries the index back through the callback.
            headers[i].user = std::uintptr_t(i);
        }
    }
};

TEST(ManualWaveOut, PlaysBuffersInOrderAndReportsEachOnceOnAnotherThread)
{
    DoneLog log;
    tna::ManualWaveOut device(Pcm(8000, 1, 8), &DoneLog::Proc, &log);
    Buffers buffers(3, 4);
    for (auto& header : buffers.headers) {
        ASSERT_EQ(device.Prepare(header), WaveError::None);
        ASSERT_EQ(device.Write(header), WaveError::None);
    }
    std::vector<std::uint8_t> played(12);
    // PlayBytes returns how many bytes it played: 6 of the 12 queued, then only the remaining 6
    // when 100 are asked for.
    EXPECT_EQ(device.PlayBytes(6, played.data()), 6u);
    EXPECT_EQ(device.PlayBytes(100, played.data() + 6), 6u);
    log.WaitFor(3);
    EXPECT_EQ(played, (std::vector<std::uint8_t>{0, 1, 2, 3, 16, 17, 18, 19, 32, 33, 34, 35}));
    EXPECT_EQ(log.buffers, (std::vector<std::uintptr_t>{0, 1, 2}));
    // Notifications must come from a thread other than the one calling PlayBytes.
    for (auto id : log.threads) EXPECT_NE(id, std::this_thread::get_id());
    std::uint64_t position = 0;
    ASSERT_EQ(device.GetPosition(position), WaveError::None);
    EXPECT_EQ(position, 12u);
    EXPECT_TRUE(buffers.headers[0].flags & tna::kWaveHeaderDone);
    EXPECT_EQ(device.Close(), WaveError::None);
    // Close must not report again the buffers already returned.
    EXPECT_EQ(log.buffers.size(), 3u) << "no notification is repeated";
}

TEST(ManualWaveOut, PauseFreezesThePositionAndResetReturnsEveryBuffer)
{
    DoneLog log;
    tna::ManualWaveOut device(Pcm(8000, 1, 8), &DoneLog::Proc, &log);
    Buffers buffers(3, 4);
    for (auto& header : buffers.headers) {
        device.Prepare(header);
        device.Write(header);
    }
    // 5 bytes: all of buffer 0 and one byte of buffer 1, so buffer 1 is mid-play when the device
    // pauses.
    device.PlayBytes(5);
    ASSERT_EQ(device.Pause(), WaveError::None);
    // While paused, PlayBytes plays nothing and the position stays at 5.
    EXPECT_EQ(device.PlayBytes(4), 0u);
    std::uint64_t position = 0;
    device.GetPosition(position);
    EXPECT_EQ(position, 5u);
    // Close and Unprepare are refused while buffers are still queued, even when paused.
    EXPECT_EQ(device.Close(), WaveError::StillPlaying);
    EXPECT_EQ(device.Unprepare(buffers.headers[2]), WaveError::StillPlaying);

    // Buffer 0 came back when it was played; Reset returns 1 and 2 unplayed, and afterwards the
    // position reads 0.
    ASSERT_EQ(device.Reset(), WaveError::None);
    log.WaitFor(3);
    EXPECT_EQ(log.buffers, (std::vector<std::uintptr_t>{0, 1, 2}));
    device.GetPosition(position);
    EXPECT_EQ(position, 0u);
    for (auto& header : buffers.headers) EXPECT_EQ(device.Unprepare(header), WaveError::None);
    EXPECT_EQ(device.Close(), WaveError::None);
    // After Close, writes are refused as an invalid handle.
    EXPECT_EQ(device.Write(buffers.headers[0]), WaveError::InvalidHandle);
}

TEST(ManualWaveOut, RefusesUnpreparedAndEmptyBuffers)
{
    // No callback is given; neither call below gets far enough to need one.
    tna::ManualWaveOut device(Pcm(8000, 1, 8), nullptr, nullptr);
    Buffers buffers(1, 4);
    EXPECT_EQ(device.Write(buffers.headers[0]), WaveError::Unprepared);
    WaveHeader empty;
    EXPECT_EQ(device.Prepare(empty), WaveError::InvalidParameter);
}

TEST(WaveOut, OpenRefusesFormatsNoDeviceCanPlay)
{
    struct Case {
        const char* what;
        WaveFormat format;
    };
    WaveFormat wrongAlign = Pcm(44100, 2, 16);
    // 3 where 2 channels of 16 bits need 4.
    wrongAlign.blockAlign = 3;
    const Case cases[] = {
        {"zero rate", Pcm(0, 2, 16)},
        {"zero channels", Pcm(44100, 0, 16)},
        {"12-bit samples", Pcm(44100, 1, 12)},
        {"block alignment not matching", wrongAlign},
    };
    for (const Case& c : cases) {
        std::unique_ptr<tna::WaveOutDevice> device;
        // Each bad format fails before a device is made, leaving the out pointer empty.
        EXPECT_EQ(tna::OpenWaveOut(c.format, nullptr, nullptr, device), WaveError::BadFormat) << c.what;
        EXPECT_EQ(device, nullptr) << c.what;
    }
}

TEST(NullWaveOut, CountsAsADeviceAndPlaysNoFasterThanRealTime)
{
    ASSERT_TRUE(tna::UsingNullAudio()) << "the tests run with TINTONIA_AUDIO=null";
    // The null device counts as exactly one output device.
    EXPECT_EQ(tna::WaveOutDeviceCount(), 1u);

    DoneLog log;
    std::unique_ptr<tna::WaveOutDevice> device;
    ASSERT_EQ(tna::OpenWaveOut(Pcm(8000, 1, 8), &DoneLog::Proc, &log, device), WaveError::None);
    // 400 bytes of 8-bit mono at 8000 a second last 50 ms, so two take 100 ms; the 90 ms bound
    // leaves room for timer coarseness.
    Buffers buffers(2, 400);  // 50 ms each
    const auto start = std::chrono::steady_clock::now();
    for (auto& header : buffers.headers) {
        device->Prepare(header);
        device->Write(header);
    }
    log.WaitFor(2);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(90));
    std::uint64_t position = 0;
    device->GetPosition(position);
    EXPECT_EQ(position, 800u);
    EXPECT_EQ(device->Close(), WaveError::None);
}

// The players keep a few buffers going round: each one written again as soon as
// it comes back. A song of many buffers must play to its end at the real pace.
TEST(NullWaveOut, PlaysRecycledBuffersToTheEndAtRealTimePace)
{
    // The log and the buffers outlive the device, whose thread reads the one and
    // writes the other until it is closed, however the test ends.
    DoneLog log;
    Buffers buffers(4, 400);
    std::unique_ptr<tna::WaveOutDevice> device;
    ASSERT_EQ(tna::OpenWaveOut(Pcm(8000, 1, 8), &DoneLog::Proc, &log, device), WaveError::None);
    constexpr int kRounds = 40;  // 4 buffers of 50 ms going round: 2 s in all
    const auto start = std::chrono::steady_clock::now();
    for (auto& header : buffers.headers) {
        ASSERT_EQ(device->Prepare(header), WaveError::None);
        ASSERT_EQ(device->Write(header), WaveError::None);
    }
    // written counts the buffers handed over so far. Each pass waits for one to come back and
    // writes it again, until 40 have been queued.
    for (int written = 4; written < kRounds; ++written) {
        // One more buffer has come back; on a busy machine the next may have
        // followed it already, so the one taken is the one this arrival counted.
        log.WaitFor(1);
        std::uintptr_t back = 0;
        {
            std::lock_guard lock(log.mutex);
            ASSERT_GE(log.buffers.size(), std::size_t(written - 3));
            // With four buffers in flight, the arrival just waited for is number written - 3, at
            // index written - 4: when written is 4, it is log.buffers[0].
            back = log.buffers[std::size_t(written - 4)];
        }
        // The returned header is written again without a new Prepare; it stays prepared from trip
        // to trip.
        ASSERT_EQ(device->Write(buffers.headers[back]), WaveError::None);
    }
    // The last four arrivals bring the total to 40.
    log.WaitFor(4);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::uint64_t position = 0;
    ASSERT_EQ(device->GetPosition(position), WaveError::None);
    EXPECT_EQ(position, kRounds * 400u) << "every byte written was played";
    std::lock_guard lock(log.mutex);
    ASSERT_EQ(log.buffers.size(), std::size_t(kRounds));
    // Each returned buffer goes to the back of the queue, so the order cycles 0, 1, 2, 3.
    for (int i = 0; i < kRounds; ++i) EXPECT_EQ(log.buffers[i], std::uintptr_t(i % 4)) << "in the order written";
    // No faster than real time; a device that stalls fails the waits above.
    EXPECT_GE(elapsed, std::chrono::milliseconds(1950));
    EXPECT_EQ(device->Close(), WaveError::None);
}

TEST(WaveOut, ErrorTextsAreShortAndDistinct)
{
    const WaveError errors[] = {WaveError::NoDevice, WaveError::BadFormat, WaveError::InvalidHandle,
        WaveError::InvalidParameter, WaveError::Unprepared, WaveError::StillPlaying, WaveError::DeviceFailed};
    std::vector<std::string> texts;
    for (WaveError error : errors) {
        texts.push_back(tna::WaveErrorText(error));
        EXPECT_LT(texts.back().size(), 128u);
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
}

}  // namespace

namespace {

// Runs the sound-card device on one of SDL's drivers for the life of the object: the
// environment names the driver (and, for the disk driver, its output file with no delay
// between buffers), and the null device is switched off. Restores the environment after.
class SdlDriver {
public:
    // Each variable is saved before it is changed, so the destructor can restore it.
    explicit SdlDriver(const std::string& name, const std::string& outputFile = "")
    {
        Save("SDL_AUDIODRIVER");
        Save("SDL_DISKAUDIOFILE");
        Save("SDL_DISKAUDIODELAY");
        Save("TINTONIA_AUDIO");
        setenv("SDL_AUDIODRIVER", name.c_str(), 1);
        if (!outputFile.empty()) {
            setenv("SDL_DISKAUDIOFILE", outputFile.c_str(), 1);
            setenv("SDL_DISKAUDIODELAY", "0", 1);
        }
        // The variable is cleared and the null-audio switch turned off, so the null device is not
        // used.
        unsetenv("TINTONIA_AUDIO");
        tna::SetNullAudio(false);
    }
    ~SdlDriver()
    {
        // A variable that was unset or empty before is unset again, because Save records both
        // cases as the empty string.
        for (const auto& [name, value] : saved_) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
    }

private:
    void Save(const char* name)
    {
        const char* value = std::getenv(name);
        saved_.emplace_back(name, value ? value : "");
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

class SdlWaveOut : public ::testing::TestWithParam<const char*> { };

// The sound-card device plays every buffer, in order, and pauses and closes.
TEST_P(SdlWaveOut, PlaysThroughSdlAndReportsEveryBuffer)
{
    // One file per driver, so the two runs don't share output; the file variables are set for both
    // drivers.
    const std::string output = ::testing::TempDir() + "/sdl-device-" + GetParam() + ".raw";
    SdlDriver driver(GetParam(), output);
    ASSERT_FALSE(tna::UsingNullAudio());

    DoneLog log;
    std::unique_ptr<tna::WaveOutDevice> device;
    ASSERT_EQ(tna::OpenWaveOut(Pcm(22050, 2, 16), &DoneLog::Proc, &log, device), WaveError::None);
    Buffers buffers(3, 2048);
    for (auto& header : buffers.headers) {
        ASSERT_EQ(device->Prepare(header), WaveError::None);
        ASSERT_EQ(device->Write(header), WaveError::None);
    }
    log.WaitFor(3);
    EXPECT_EQ(log.buffers, (std::vector<std::uintptr_t>{0, 1, 2}));
    std::uint64_t position = 0;
    device->GetPosition(position);
    // 3 buffers of 2048 bytes, each 512 frames of 4 bytes.
    EXPECT_EQ(position, 3u * 2048u);
    EXPECT_EQ(device->Pause(), WaveError::None);
    EXPECT_EQ(device->Restart(), WaveError::None);
    EXPECT_EQ(device->Close(), WaveError::None);
    // The device is destroyed before the file is removed.
    device.reset();
    std::remove(output.c_str());
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlWaveOut, ::testing::Values("dummy", "disk"));

std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    // A file that cannot be opened gives an empty result.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::uint8_t block[4096];
        std::size_t n = 0;
        while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + n);
        std::fclose(file);
    }
    return bytes;
}

// What reaches the sound card, written to a file by SDL's disk driver: the source's
// samples, 8-bit unsigned and 16-bit as they are, 24-bit widened to 32 bits (the sample in
// the upper three bytes), all little-endian, with only silence around them.
TEST(SdlDiskDriver, WritesTheSourceSamplesAfterConversion)
{
    for (std::uint16_t bits : {8, 16, 24}) {
        for (std::uint16_t channels : {1, 2}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(channels) + " channels");
            // The name depends only on bits, so the mono and stereo runs reuse it; the file is
            // removed before and after each run.
            const std::string output = ::testing::TempDir() + "/sdl-disk-" + std::to_string(bits) + ".raw";
            std::remove(output.c_str());
            const WaveFormat format = Pcm(8000, channels, bits);
            const std::size_t bytesPerSample = bits / 8;
            // Distinct, never silent samples: a counter in every byte, high byte first seen.
            const std::size_t samples = 3000 * channels;
            std::vector<std::uint8_t> source(samples * bytesPerSample);
            // Every byte lies in 1..250 and the first is 1, so the scan for leading silence stops
            // exactly at the first sample; the added i / 251 shifts the sequence as i grows, so a
            // block in the wrong place differs.
            for (std::size_t i = 0; i < source.size(); ++i) source[i] = std::uint8_t(1 + (i * 7 + i / 251) % 250);
            std::vector<std::uint8_t> expected;
            for (std::size_t i = 0; i < samples; ++i) {
                const std::uint8_t* in = source.data() + i * bytesPerSample;
                // 24-bit samples arrive widened to 32 bits, with a zero low byte in front of the
                // three source bytes.
                if (bits == 24)
                    expected.push_back(0);
                expected.insert(expected.end(), in, in + bytesPerSample);
            }
            {
                SdlDriver driver("disk", output);
                DoneLog log;
                std::unique_ptr<tna::WaveOutDevice> device;
                ASSERT_EQ(tna::OpenWaveOut(format, &DoneLog::Proc, &log, device), WaveError::None);
                WaveHeader headers[2];
                // Cut down to whole frames: 24-bit mono has 9000 bytes, and half is 4500 = 1500
                // frames of 3.
                const std::size_t half = source.size() / 2 / format.blockAlign * format.blockAlign;
                headers[0].data = source.data();
                headers[0].bufferLength = std::uint32_t(half);
                headers[1].data = source.data() + half;
                headers[1].bufferLength = std::uint32_t(source.size() - half);
                // Paused while the buffers are queued, so that no silence of an empty
                // queue falls between them.
                ASSERT_EQ(device->Pause(), WaveError::None);
                for (WaveHeader& header : headers) {
                    ASSERT_EQ(device->Prepare(header), WaveError::None);
                    ASSERT_EQ(device->Write(header), WaveError::None);
                }
                ASSERT_EQ(device->Restart(), WaveError::None);
                log.WaitFor(2);
                ASSERT_EQ(device->Close(), WaveError::None);
            }
            const std::vector<std::uint8_t> written = ReadAll(output);
            std::remove(output.c_str());
            // 8-bit PCM is unsigned, with silence at 0x80; the wider formats are signed, with
            // silence at 0.
            const std::uint8_t silence = bits == 8 ? 0x80 : 0x00;
            std::size_t start = 0;
            while (start < written.size() && written[start] == silence) ++start;
            if (bits == 24 && start > 0)
                --start;  // the zero low byte of the first sample
            ASSERT_GE(written.size(), start + expected.size());
            // The samples must start on a frame boundary: 4 bytes per channel for widened 24-bit,
            // otherwise bytes per sample times channels.
            EXPECT_EQ(start % (bits == 24 ? 4u * channels : bytesPerSample * channels), 0u);
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin() + std::ptrdiff_t(start)));
            // Only silence may follow the samples.
            for (std::size_t i = start + expected.size(); i < written.size(); ++i) ASSERT_EQ(written[i], silence) << i;
        }
    }
}

}  // namespace
