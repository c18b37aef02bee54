#pragma once
// TalMidiKeyboard: the MIDI keyboard player. It listens on the sequencer's
// input port (the one named "Tintonia" unless another is asked for) and keeps
// the table of the keys held, with their velocities and pitches, for the
// analyser's MIDI path. It has no beat of its own: the panel reads the table
// at its analysis rate.
//
// Open opens the port (refused without a sequencer; ErrorText says so); the
// table follows the keys from then on, and GetNoteTable hands it out while the
// player plays. Threads: the port's thread writes the table, the window
// thread reads copies of it, under one mutex.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "AudioSourceInterface.h"
#include "MidiOut.h"

class TalMidiKeyboard {
public:
    static constexpr const char* kPortName = "Tintonia";

    std::uint32_t version = 0x10000;
    const char* name = "MIDI keyboard";
    const char* filter = "";

    TalMidiKeyboard() = default;
    ~TalMidiKeyboard() { CloseSource(); }
    TalMidiKeyboard(const TalMidiKeyboard&) = delete;
    TalMidiKeyboard& operator=(const TalMidiKeyboard&) = delete;

    bool SetInfo(const SourceInfo& info);
    HWND NotifyWindow() const { return notifyWindow_.load(); }

    // The port offered: "Tintonia" where there is a sequencer, else none.
    int RefreshDevices();
    const char* DeviceName(int index) const;
    // How the open button lists the port; there is no default port to offer.
    static constexpr bool kOffersDefault = false;
    static std::string ItemText(const char* port)
    {
        return std::string("MIDI keyboard (port ") + (port ? port : "") + ")";
    }

    bool OpenSource(const char* port);
    void CloseSource();
    bool Play();
    bool Stop();
    bool Pause();
    bool Resume();
    bool IsPlaying() const { return state_ == kPlaying; }
    bool IsStopped() const { return state_ == kStopped; }
    bool IsPaused() const { return state_ == kPaused; }

    bool GetNoteTable(MidiNoteTable& out) const;
    // Milliseconds since Play.
    std::uint32_t PositionMs() const;
    const char* ErrorText() const { return error_.c_str(); }

    // One short message as the port hands it over: note on / off.
    void OnMessage(std::uint32_t message);

private:
    enum State { kStopped, kPlaying, kPaused };

    std::atomic<HWND> notifyWindow_{nullptr};
    bool available_ = false;
    std::unique_ptr<tna::MidiIn> input_;
    State state_ = kStopped;
    std::chrono::steady_clock::time_point started_;
    std::string error_;
    mutable std::mutex mutex_;
    MidiNoteTable table_{};
};
