// tonesource: an audio source that lives in the tests only, to show that a new
// source needs nothing outside its own folder. A ".tone" file holds a frequency
// in Hz as text; the source plays a sine of that frequency, 16-bit mono at
// 44.1 kHz, for kSeconds.
//
// With TONESOURCE_HANG_AT_UNLOAD set in the environment, the module never
// finishes unloading, as a sound library that joins a thread of its own while
// the loader is busy does: the program must neither unload it on the way
// (File › New) nor wait for it without a bound when it ends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>

#include <unistd.h>

#include "PlugInGlue.h"
#include "TalWaveOutBase.h"

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kSeconds = 3;
constexpr std::uint32_t kBytes = kRate * kSeconds * 2;
constexpr double kAmplitude = 16000;

class ToneOut : public TalWaveOutBase {
public:
    ToneOut()
    {
        name = "ToneOut";
        filter = "Test tones (*.TONE)|*.TONE|";
    }
    ~ToneOut() override { FreeBuffers(); }

    bool OpenSource(const char* fileName, SourceInfo& format) override
    {
        CloseSource();
        std::ifstream in(fileName ? fileName : "");
        double hz = 0;
        if (!(in >> hz) || !(hz > 0 && hz < kRate / 2.0))
            return false;
        hz_ = hz;
        next_ = 0;
        format.flags = kInfoPcmFormat;
        format.samplesPerSec = kRate;
        format.channels = 1;
        format.bitsPerSample = 16;
        return true;
    }
    void CloseSource() override
    {
        Stop();
        hz_ = 0;
    }
    bool Seek(std::uint32_t position) override
    {
        if (!IsStopped())
            return false;
        next_ = std::min(position, kBytes) & ~1u;
        SetSeekBase(next_);
        return true;
    }
    std::uint32_t GetLength() override { return kBytes; }

protected:
    bool OnStop() override
    {
        next_ = 0;
        return true;
    }
    std::int32_t ReadData(std::uint8_t* buffer, std::uint32_t capacity) override
    {
        if (next_ >= kBytes)
            return -1;
        const std::uint32_t bytes = std::min(capacity & ~1u, kBytes - next_);
        for (std::uint32_t i = 0; i < bytes; i += 2) {
            const double t = double((next_ + i) / 2) / kRate;
            const auto sample =
                static_cast<std::int16_t>(std::lround(kAmplitude * std::sin(2 * std::numbers::pi * hz_ * t)));
            buffer[i] = std::uint8_t(sample & 0xFF);
            buffer[i + 1] = std::uint8_t((sample >> 8) & 0xFF);
        }
        next_ += bytes;
        return std::int32_t(bytes);
    }

private:
    double hz_ = 0;
    std::uint32_t next_ = 0;
};

struct UnloadHang {
    ~UnloadHang()
    {
        if (std::getenv("TONESOURCE_HANG_AT_UNLOAD"))
            for (;;) pause();
    }
};
UnloadHang unloadHang;

}  // namespace

TNA_PLUGIN_EXPORT AudioSourceInterface* GetInterface()
{
    return CreatePcmSourceInterface(std::make_unique<ToneOut>(), kSourcePcmFile);
}
