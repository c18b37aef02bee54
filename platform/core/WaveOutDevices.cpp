// The two wave output devices: the sound card through SDL audio, and the null
// device that plays silently at real-time pace.

#include "WaveOut.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <vector>

namespace tna {

namespace {

// Read by UsingNullAudio without taking any lock, so it is atomic.
std::atomic<bool> nullAudioSetting{false};
// Guards the tap and its context together. NullWaveOut::Play holds it across both Consume and the
// tap call, so SetNullAudioTap waits until a call in progress has returned before it replaces the
// tap.
std::mutex tapMutex;
NullAudioTap nullAudioTap = nullptr;
void* nullAudioTapContext = nullptr;

// Accepts a format only if buffer sizes can be reckoned from it: every field nonzero, 8, 16, 24 or
// 32 bits, and a block of exactly one sample per channel. For example, stereo 16-bit needs
// blockAlign 2 * 16 / 8 = 4. The format tag is not checked here.
bool IsPlayableFormat(const WaveFormat& format)
{
    if (format.channels == 0 || format.samplesPerSec == 0 || format.blockAlign == 0 || format.avgBytesPerSec == 0)
        return false;
    switch (format.bitsPerSample) {
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return false;
    }
    return format.blockAlign == format.channels * format.bitsPerSample / 8;
}

class NullWaveOut : public WaveOutDevice {
public:
    NullWaveOut(const WaveFormat& format, WaveDoneProc done, void* instance)
        : WaveOutDevice(format, done, instance),
          clock_([this] { Run(); })
    {
    }

    // Reset empties the queue so that Close does not fail with StillPlaying. The clock thread
    // calls into this object, so StopClock joins it here, before the members and the base are
    // destroyed; a second StopClock finds nothing left to join.
    ~NullWaveOut() override
    {
        Reset();
        Close();
        StopClock();
    }

protected:
    // Pause, resume and a newly queued buffer wake the clock, so it checks again at once instead
    // of after its 20 ms idle wait.
    void OnPause(bool) override { Wake(); }
    void OnQueued() override { Wake(); }
    void OnClose() override { StopClock(); }

private:
    // woken_ is set under the lock, so a wake that arrives between Idle's predicate checks is not
    // lost.
    void Wake()
    {
        {
            std::lock_guard lock(mutex_);
            woken_ = true;
        }
        wake_.notify_all();
    }

    void StopClock()
    {
        {
            std::lock_guard lock(mutex_);
            // stop_ is never cleared, so from now on every Idle returns false at once and Run
            // ends.
            stop_ = true;
        }
        wake_.notify_all();
        if (clock_.joinable())
            clock_.join();
    }

    // Waits up to the time for a wake-up; false once the clock is to stop.
    bool Idle(int milliseconds)
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stop_ || woken_; });
        // Cleared so that the next wait is not cut short by a wake that has already been handled.
        woken_ = false;
        return !stop_;
    }

    void Run()
    {
        using Clock = std::chrono::steady_clock;
        const double bytesPerSecond = Format().avgBytesPerSec;
        const std::size_t align = Format().blockAlign ? Format().blockAlign : 1;
        bool running = false;
        Clock::time_point last;
        double owed = 0;
        for (;;) {
            // While there is nothing to play, or while paused, the clock stops running, so idle
            // time is never billed as owed bytes when playing resumes.
            if (QueuedBytes() == 0 || IsPaused()) {
                running = false;
                if (!Idle(20))
                    return;
                continue;
            }
            // A fresh start counts only the time since playback began.
            if (!running) {
                running = true;
                last = Clock::now();
                owed = 0;
            }
            if (!Idle(5))
                return;
            const Clock::time_point now = Clock::now();
            owed += std::chrono::duration<double>(now - last).count() * bytesPerSecond;
            last = now;
            // Only whole blocks are played, and the rest carries over. At 176400 bytes per second
            // with blockAlign 4, a 5 ms tick owes 882 bytes: 880 are played and 2 carry over.
            const std::size_t whole = std::size_t(owed / double(align)) * align;
            owed -= double(whole);
            // If fewer than `whole` bytes are queued, the shortfall is not owed later; owed has
            // already been reduced by all of it.
            Play(whole);
        }
    }

    void Play(std::size_t bytes)
    {
        std::lock_guard lock(tapMutex);
        if (!nullAudioTap) {
            Consume(nullptr, bytes);
            return;
        }
        tapped_.resize(bytes);
        // Consume may take fewer bytes than asked when the queue runs short, so only the bytes
        // taken reach the tap.
        tapped_.resize(Consume(tapped_.data(), bytes));
        if (!tapped_.empty())
            nullAudioTap(tapped_.data(), tapped_.size(), nullAudioTapContext);
    }

    std::vector<std::uint8_t> tapped_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool stop_ = false;
    // Declared last, so the mutex, condition and flags that Run uses are built before the thread
    // starts.
    std::thread clock_;
};

class SdlWaveOut : public WaveOutDevice {
public:
    SdlWaveOut(const WaveFormat& format, WaveDoneProc done, void* instance) : WaveOutDevice(format, done, instance) { }

    ~SdlWaveOut() override
    {
        Reset();
        Close();
        Shut();
    }

    bool Start()
    {
        // initialised_ is set right after this, so if any later step fails, Shut in the destructor
        // still undoes the init.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = int(Format().samplesPerSec);
        want.channels = std::uint8_t(Format().channels);
        want.samples = 2048;
        want.callback = &SdlWaveOut::Fill;
        want.userdata = this;
        switch (Format().bitsPerSample) {
        case 8: want.format = AUDIO_U8; break;
        case 16: want.format = AUDIO_S16LSB; break;
        default:  // 24-bit samples are widened to 32; 32-bit samples may be floating point
            want.format = Format().formatTag == kWaveFormatFloat ? AUDIO_F32LSB : AUDIO_S32LSB;
            break;
        }
        SDL_AudioSpec have{};
        // With no changes allowed, SDL converts to `want` itself. have.size is the byte size of
        // each buffer the callback must fill.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0)
            return false;
        silence_ = have.silence;
        // One callback of N bytes needs at most N*3/4 packed 24-bit bytes, so have.size is enough.
        wide_.resize(std::size_t(have.size));
        // Unpaused at once; until buffers are queued, FillStream writes silence.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

protected:
    void OnPause(bool paused) override
    {
        if (device_)
            SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }
    void OnClose() override { Shut(); }

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int length)
    {
        static_cast<SdlWaveOut*>(self)->FillStream(stream, std::size_t(length));
    }

    void FillStream(std::uint8_t* stream, std::size_t length)
    {
        std::size_t filled = 0;
        if (Format().bitsPerSample == 24) {
            // Each 4-byte output sample is built from 3 input bytes placed above a zero low byte,
            // which scales the sample by 256 in little-endian order. For example, 8192 bytes means
            // 2048 samples, so 6144 input bytes are asked for.
            const std::size_t samples = length / 4;
            const std::size_t taken = Consume(wide_.data(), samples * 3) / 3;
            for (std::size_t i = 0; i < taken; ++i) {
                const std::uint8_t* in = wide_.data() + i * 3;
                stream[i * 4] = 0;
                std::memcpy(stream + i * 4 + 1, in, 3);
            }
            filled = taken * 4;
        } else {
            filled = Consume(stream, length);
        }
        // A short fill is padded with the silence value that the opened device reports.
        if (filled < length)
            std::memset(stream + filled, silence_, length - filled);
    }

    // Idempotent: both steps are guarded and reset, and the device closes before the audio
    // subsystem is quit.
    void Shut()
    {
        if (device_)
            SDL_CloseAudioDevice(device_);
        device_ = 0;
        if (initialised_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }

    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
    std::uint8_t silence_ = 0;
    std::vector<std::uint8_t> wide_;
};

}  // namespace

void SetNullAudio(bool useNullDevice) { nullAudioSetting = useNullDevice; }

void SetNullAudioTap(NullAudioTap tap, void* context)
{
    std::lock_guard lock(tapMutex);
    nullAudioTap = tap;
    nullAudioTapContext = context;
}

// The programmatic setting wins. Otherwise the variable is compared without regard to case, so
// "NULL" also selects the null device.
bool UsingNullAudio()
{
    if (nullAudioSetting)
        return true;
    const char* mode = std::getenv("TINTONIA_AUDIO");
    return mode && strcasecmp(mode, "null") == 0;
}

unsigned WaveOutDeviceCount()
{
    if (UsingNullAudio())
        return 1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 0;
    const int count = SDL_GetNumAudioDevices(0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // A back end that cannot list its devices may still have a default one.
    return count < 0 ? 1u : unsigned(count);
}

WaveError OpenWaveOut(
    const WaveFormat& format, WaveDoneProc done, void* instance, std::unique_ptr<WaveOutDevice>& device)
{
    // Cleared first, so the caller holds null after any failure.
    device.reset();
    if (!IsPlayableFormat(format))
        return WaveError::BadFormat;
    if (UsingNullAudio()) {
        static std::once_flag told;
        // Printed once per process, however many devices are opened.
        std::call_once(told, [] { std::fprintf(stderr, "Tintonia: sound goes to the null audio device (silent)\n"); });
        device = std::make_unique<NullWaveOut>(format, done, instance);
        return WaveError::None;
    }
    auto sdl = std::make_unique<SdlWaveOut>(format, done, instance);
    // On failure, sdl's destructor shuts SDL down again.
    if (!sdl->Start())
        return WaveError::NoDevice;
    device = std::move(sdl);
    return WaveError::None;
}

}  // namespace tna
