/*
 * Records a sound input into a ring of 16-bit frames. OpenSource (or OpenForTest) fixes the format
 * and sizes the ring through SetFormat. SDL then calls Captured on its own thread, and Deliver
 * converts each block and copies it in under mutex_, advancing written_. GetPlayedDataAligned
 * copies the newest whole frames ending at written_. IsPlaying and IsStopped poll the device
 * through CheckDevice, so a lost input ends recording there.
 */
#include "TalCaptureIn.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "SampleConversion.h"
#include "WindowMessage.h"

namespace {

void SDLCALL Captured(void* self, Uint8* stream, int length)
{
    // A negative length from SDL is treated as an empty block.
    static_cast<TalCaptureIn*>(self)->Deliver(stream, std::size_t(std::max(length, 0)));
}

// SDL's audio brings up its event system, which by default takes SIGINT and
// SIGTERM for an event nobody here reads: the program would then ignore being
// told to end. The signals keep their own handling.
int InitAudio()
{
    // The hint is set before the subsystem starts, so SDL sees it when the audio and event systems
    // come up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

TalCaptureIn::~TalCaptureIn()
{
    CloseSource();
    // audioInitialised_ is set only after a successful init, so each SDL_InitSubSystem is matched
    // by one quit.
    if (audioInitialised_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool TalCaptureIn::SetInfo(const SourceInfo& info)
{
    if (info.size != sizeof(SourceInfo))
        return false;
    if (info.flags & kInfoNotifyWindow)
        notifyWindow_.store(info.notifyWindow);
    return true;
}

int TalCaptureIn::RefreshDevices()
{
    devices_.clear();
    if (!audioInitialised_) {
        if (InitAudio() != 0)
            return 0;
        audioInitialised_ = true;
    }
    const int count = SDL_GetNumAudioDevices(1);
    // Devices whose name comes back null are skipped, so an index given to DeviceName need not
    // match SDL's own device index.
    for (int i = 0; i < count; ++i)
        if (const char* deviceName = SDL_GetAudioDeviceName(i, 1))
            devices_.emplace_back(deviceName);
    return int(devices_.size());
}

const char* TalCaptureIn::DeviceName(int index) const
{
    return index >= 0 && std::size_t(index) < devices_.size() ? devices_[std::size_t(index)].c_str() : nullptr;
}

void TalCaptureIn::SetFormat(std::uint32_t rate, std::uint16_t channels, std::uint16_t deviceFormat)
{
    format_ = tna::WaveFormat{};
    format_.formatTag = tna::kWaveFormatPcm;
    format_.channels = channels;
    format_.samplesPerSec = rate;
    format_.bitsPerSample = 16;
    format_.blockAlign = std::uint16_t(2 * channels);
    // Stereo at 44100 Hz gives blockAlign 4 and 176400 bytes a second, and a ring of 32768 × 4 =
    // 131072 bytes.
    format_.avgBytesPerSec = rate * format_.blockAlign;
    deviceFormat_ = deviceFormat;
    // The ring is resized under the same lock that Deliver takes before it touches the ring.
    std::lock_guard lock(mutex_);
    ring_.assign(std::size_t(kRingFrames) * format_.blockAlign, 0);
    written_ = 0;
}

bool TalCaptureIn::OpenSource(const char* device)
{
    CloseSource();
    error_.clear();
    const std::string shown =
        device && *device ? "The sound input '" + std::string(device) + "'" : "The default sound input";
    if (!audioInitialised_) {
        if (InitAudio() != 0) {
            error_ = "There is no sound input: " + std::string(SDL_GetError());
            return false;
        }
        audioInitialised_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16LSB;
    want.channels = 2;
    want.samples = kDeviceFrames;
    want.callback = &Captured;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device's own rate, channels and coding are taken as they are; the
    // samples are converted here rather than by SDL.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(device && *device ? device : nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (id == 0) {
        error_ = shown + " cannot be opened: " + SDL_GetError();
        return false;
    }
    // With any change allowed, `have` may differ from `want` in rate, channels and coding. A
    // coding that SampleBytes rejects would make every Deliver drop its block, so the device is
    // closed here.
    if (have.freq <= 0 || have.channels == 0 || capture::SampleBytes(have.format) == 0) {
        SDL_CloseAudioDevice(id);
        error_ = shown + " delivers samples in a form that cannot be read.";
        return false;
    }
    device_ = id;
    // SDL opens a device paused, so nothing is delivered until Play unpauses it.
    SetFormat(std::uint32_t(have.freq), have.channels, have.format);
    state_ = kStopped;
    return true;
}

void TalCaptureIn::OpenForTest(std::uint32_t rate, std::uint16_t channels, std::uint16_t deviceFormat)
{
    CloseSource();
    error_.clear();
    testOpen_ = true;
    SetFormat(rate, channels, deviceFormat);
}

void TalCaptureIn::CloseSource()
{
    if (device_)
        SDL_CloseAudioDevice(device_);
    device_ = 0;
    testOpen_ = false;
    state_ = kStopped;
}

void TalCaptureIn::PauseDevice(bool pause)
{
    if (device_)
        SDL_PauseAudioDevice(device_, pause ? 1 : 0);
}

void TalCaptureIn::ResetRing()
{
    std::lock_guard lock(mutex_);
    std::fill(ring_.begin(), ring_.end(), 0);
    written_ = 0;
}

bool TalCaptureIn::Play()
{
    if (!IsOpen())
        return false;
    // Clearing the ring before unpausing makes positions start at 0 and keeps old samples out of
    // the first pulls.
    ResetRing();
    error_.clear();
    state_ = kPlaying;
    PauseDevice(false);
    return true;
}

bool TalCaptureIn::Stop()
{
    if (!IsOpen())
        return false;
    PauseDevice(true);
    state_ = kStopped;
    return true;
}

bool TalCaptureIn::Pause()
{
    if (state_ != kPlaying)
        return false;
    PauseDevice(true);
    state_ = kPaused;
    return true;
}

bool TalCaptureIn::Resume()
{
    // Unlike Play, Resume keeps the ring and written_, so positions go on from where Pause left
    // them.
    if (state_ != kPaused)
        return false;
    state_ = kPlaying;
    PauseDevice(false);
    return true;
}

bool TalCaptureIn::DeviceAlive() const
{
    return testOpen_ || (device_ != 0 && SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED);
}

void TalCaptureIn::CheckDevice()
{
    // Only a playing source is checked. A device lost while paused or stopped is found once it
    // plays again and is polled.
    if (state_ != kPlaying || DeviceAlive())
        return;
    CloseSource();
    error_ = "The sound input stopped delivering sound: it was disconnected or taken by another program.";
    // The message is posted after the source is closed and error_ is set, so the window can read
    // the reason through ErrorText.
    if (const HWND window = NotifyWindow())
        tna::PostMessage(window, WM_SOURCE_FAILED, 0, 0);
}

bool TalCaptureIn::IsPlaying()
{
    CheckDevice();
    return state_ == kPlaying;
}

bool TalCaptureIn::IsStopped()
{
    CheckDevice();
    return state_ == kStopped;
}

bool TalCaptureIn::IsPaused() { return state_ == kPaused; }

void TalCaptureIn::Deliver(const std::uint8_t* data, std::size_t size)
{
    const int sampleBytes = capture::SampleBytes(deviceFormat_);
    if (!data || sampleBytes == 0 || format_.blockAlign == 0)
        return;
    // Conversion into converted_ happens before the lock is taken, so the lock covers only the
    // copy into the ring.
    converted_.resize(size / std::size_t(sampleBytes));
    const std::size_t samples = capture::ToSigned16(data, size, deviceFormat_, converted_.data());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(converted_.data());
    std::size_t left = samples * 2;
    std::lock_guard lock(mutex_);
    if (ring_.empty())
        return;
    // Only the newest ring's worth of a huge block can be kept.
    if (left > ring_.size()) {
        // With a 131072-byte ring and a 200000-byte block, the first 68928 bytes are skipped but
        // still counted in written_, so positions count every byte received.
        bytes += left - ring_.size();
        written_ += left - ring_.size();
        left = ring_.size();
    }
    while (left > 0) {
        const std::size_t at = std::size_t(written_ % ring_.size());
        const std::size_t n = std::min(left, ring_.size() - at);
        std::memcpy(ring_.data() + at, bytes, n);
        bytes += n;
        left -= n;
        written_ += n;
    }
}

std::int32_t TalCaptureIn::GetPlayedDataAligned(std::uint8_t* buffer, std::int32_t count, std::uint32_t* outOffset)
{
    if (!IsPlaying())
        return -1;
    if (!buffer || count <= 0 || format_.blockAlign == 0)
        return 0;
    std::lock_guard lock(mutex_);
    std::size_t want = std::min(std::size_t(count), ring_.size());
    want -= want % format_.blockAlign;
    // For stereo (blockAlign 4) with count 1026 and written_ 5003, want is 1024 and end is 5000.
    // Bytes 3976 to 4999 are copied, and the unfinished frame is left out.
    const std::uint64_t end = written_ - written_ % format_.blockAlign;
    // Nothing is returned until a whole `want` bytes have been recorded since Play.
    if (want == 0 || end < want)
        return 0;
    std::uint64_t from = end - want;
    for (std::size_t copied = 0; copied < want;) {
        const std::size_t at = std::size_t(from % ring_.size());
        const std::size_t n = std::min(want - copied, ring_.size() - at);
        std::memcpy(buffer + copied, ring_.data() + at, n);
        copied += n;
        from += n;
    }
    if (outOffset)
        *outOffset = std::uint32_t(end);
    return std::int32_t(want);
}

std::uint32_t TalCaptureIn::GetPosition() const
{
    std::lock_guard lock(mutex_);
    return std::uint32_t(std::min<std::uint64_t>(written_, UINT32_MAX));
}
