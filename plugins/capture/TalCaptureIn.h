#pragma once
// TalCaptureIn: the live input player. It records from a sound input device
// through SDL's capture API and keeps the newest samples in a ring, converted
// to 16-bit signed samples with the device's own rate and channel count, so
// that the analyser reads the sound that arrived last (GetPlayedDataAligned).
//
// Open chooses the device by name (empty: the default input) and leaves it
// paused; Play starts recording from an empty ring, Stop and Pause halt it.
// A device that cannot be opened, or one that stops delivering while it
// records (unplugged, taken by the system), leaves the player stopped with
// the reason in ErrorText; a loss while recording is posted to the notify
// window as WM_SOURCE_FAILED.
//
// Threads: the slots run on the window thread; SDL's capture thread hands the
// blocks to Deliver. The ring and its counters are guarded by one mutex.
// Units: positions are bytes of converted samples recorded since Play.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "AudioSourceInterface.h"
#include "WaveOut.h"

class TalCaptureIn {
public:
    // About three quarters of a second at 44.1 kHz: room for several whole pulls.
    static constexpr std::uint32_t kRingFrames = 32768;
    // The device's block: about 12 ms at 44.1 kHz, the delay the input adds.
    static constexpr std::uint16_t kDeviceFrames = 512;

    std::uint32_t version = 0x10000;
    const char* name = "Live input";
    const char* filter = "";

    TalCaptureIn() = default;
    virtual ~TalCaptureIn();
    TalCaptureIn(const TalCaptureIn&) = delete;
    TalCaptureIn& operator=(const TalCaptureIn&) = delete;

    bool SetInfo(const SourceInfo& info);
    HWND NotifyWindow() const { return notifyWindow_.load(); }

    // Reads the list of input devices afresh; returns how many there are.
    int RefreshDevices();
    // Name of a device of the last list; null past its end.
    const char* DeviceName(int index) const;
    // How the open button lists the default input (device null) and each device.
    static constexpr bool kOffersDefault = true;
    static std::string ItemText(const char* device)
    {
        return device ? std::string("Live input: ") + device : "Live input (default input)";
    }

    bool OpenSource(const char* device);
    void CloseSource();
    bool IsOpen() const { return device_ != 0 || testOpen_; }

    bool Play();
    bool Stop();
    bool Pause();
    bool Resume();
    bool IsPlaying();
    bool IsStopped();
    bool IsPaused();

    // The newest `count` bytes (cut to whole frames and to the ring), never
    // snapped: *outOffset gets the byte count recorded so far, so a pull that
    // brings nothing new has the offset of the one before. 0 until that much
    // has arrived, -1 when not recording.
    std::int32_t GetPlayedDataAligned(std::uint8_t* buffer, std::int32_t count, std::uint32_t* outOffset);
    std::uint32_t GetPosition() const;

    const tna::WaveFormat& Format() const { return format_; }
    const char* ErrorText() const { return error_.c_str(); }

    // For the capture thread, and for tests that play the device themselves:
    // one block of samples in the device's coding (an SDL format word).
    void Deliver(const std::uint8_t* data, std::size_t size);

protected:
    // For tests without a sound input: opens nothing, records what Deliver is
    // given in the format stated.
    void OpenForTest(std::uint32_t rate, std::uint16_t channels, std::uint16_t deviceFormat);
    // Whether the open device still delivers; tests make it fail.
    virtual bool DeviceAlive() const;

private:
    enum State { kStopped, kPlaying, kPaused };
    void SetFormat(std::uint32_t rate, std::uint16_t channels, std::uint16_t deviceFormat);
    void ResetRing();
    // A device lost while recording: stopped, told to the notify window.
    void CheckDevice();
    void PauseDevice(bool pause);

    std::atomic<HWND> notifyWindow_{nullptr};
    std::vector<std::string> devices_;
    std::uint32_t device_ = 0;
    bool audioInitialised_ = false;
    bool testOpen_ = false;
    State state_ = kStopped;
    tna::WaveFormat format_;
    std::uint16_t deviceFormat_ = 0;
    std::string error_;

    mutable std::mutex mutex_;
    std::vector<std::uint8_t> ring_;
    std::vector<std::int16_t> converted_;
    std::uint64_t written_ = 0;
};
