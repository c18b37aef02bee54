/*
 * Keeps a live table of held MIDI keys, fed by an input port's callback, and hands out copies of
 * it while playing. OnMessage writes one channel-and-key entry under the mutex, and GetNoteTable
 * copies the whole table under the same mutex. The transport calls only switch the state and stamp
 * the start time, so once the port is open the table follows the keys in every state.
 */
#include "TalMidiKeyboard.h"

#include <cmath>

bool TalMidiKeyboard::SetInfo(const SourceInfo& info)
{
    // A record of another size is refused whole, flags included.
    if (info.size != sizeof(SourceInfo))
        return false;
    if (info.flags & kInfoNotifyWindow)
        notifyWindow_.store(info.notifyWindow);
    return true;
}

int TalMidiKeyboard::RefreshDevices()
{
    available_ = tna::MidiInAvailable();
    return available_ ? 1 : 0;
}

// Only index 0 names a port, and only after RefreshDevices has found MIDI input.
const char* TalMidiKeyboard::DeviceName(int index) const { return available_ && index == 0 ? kPortName : nullptr; }

bool TalMidiKeyboard::OpenSource(const char* port)
{
    // Closing first lets a second open replace the port rather than keep two callbacks alive.
    CloseSource();
    error_.clear();
    // A null or empty name falls back to kPortName.
    const std::string portName = port && *port ? port : kPortName;
    input_ = tna::OpenMidiIn(portName, [this](std::uint32_t message) { OnMessage(message); });
    if (!input_) {
        error_ = "The MIDI input port '" + portName + "' cannot be opened: there is no MIDI sequencer on this machine.";
        return false;
    }
    return true;
}

void TalMidiKeyboard::CloseSource()
{
    // The port's thread calls no more once the input is gone.
    input_.reset();
    state_ = kStopped;
    std::lock_guard lock(mutex_);
    // The table is cleared after the port is gone, so no callback can refill it with keys from the
    // old port.
    table_ = MidiNoteTable{};
}

bool TalMidiKeyboard::Play()
{
    if (!input_)
        return false;
    state_ = kPlaying;
    started_ = std::chrono::steady_clock::now();
    return true;
}

bool TalMidiKeyboard::Stop()
{
    if (!input_)
        return false;
    state_ = kStopped;
    return true;
}

bool TalMidiKeyboard::Pause()
{
    if (state_ != kPlaying)
        return false;
    state_ = kPaused;
    return true;
}

bool TalMidiKeyboard::Resume()
{
    if (state_ != kPaused)
        return false;
    state_ = kPlaying;
    return true;
}

bool TalMidiKeyboard::GetNoteTable(MidiNoteTable& out) const
{
    if (state_ != kPlaying)
        return false;
    std::lock_guard lock(mutex_);
    out = table_;
    return true;
}

std::uint32_t TalMidiKeyboard::PositionMs() const
{
    if (state_ == kStopped)
        return 0;
    // Time spent paused is counted too, because started_ moves only on Play.
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void TalMidiKeyboard::OnMessage(std::uint32_t message)
{
    const std::uint32_t status = message & 0xF0;
    const int channel = int(message & 0x0F);
    const int key = int((message >> 8) & 0x7F);
    const int velocity = int((message >> 16) & 0x7F);
    if (status != 0x90 && status != 0x80)
        return;
    std::lock_guard lock(mutex_);
    MidiNoteEntry& entry = table_.notes[channel][key];
    // A note-on of velocity 0 is a note-off.
    if (status == 0x90 && velocity > 0) {
        entry.present = 1;
        entry.loudness = std::uint8_t(velocity);
        // Equal temperament with key 69 at 440 Hz: key 60 gives 440 × 2^(-9/12) ≈ 261.6 Hz.
        entry.frequency = float(440.0 * std::pow(2.0, (key - 69) / 12.0));
    } else {
        entry = MidiNoteEntry{};
    }
}
