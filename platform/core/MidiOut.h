#pragma once
// MIDI output. Device 0 (and -1, the default) is the built-in General MIDI
// synthesiser: FluidSynth with the packaged GM SoundFont, sounding through the
// same wave output as the players (silently on the null device). Devices 1..
// are the writable ports of the ALSA sequencer (external synthesisers,
// hardware), each with a readable name. A port takes short messages packed as
// status + 256 x data1 + 65536 x data2 and fails each one it cannot deliver.
//
// Tests and tools may replace the opening of devices (SetMidiOutOpener) to
// record what is sent or to make an open fail.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tna {

class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;
    virtual bool ShortMsg(std::uint32_t message) = 0;
    // Every note of every channel off.
    virtual void Silence()
    {
        for (std::uint32_t channel = 0; channel < 16; ++channel) ShortMsg(0xB0 | channel | (123u << 8));
    }
};

constexpr int kMidiMapper = -1;

// Names of the output devices; entry 0 is the built-in synthesiser.
std::vector<std::string> MidiOutDeviceNames();
// Opens device `device` (-1 = the built-in synthesiser). Null when it cannot be
// opened; `error` then says why.
std::unique_ptr<MidiOutPort> OpenMidiOut(int device, std::string* error = nullptr);

using MidiOutOpener = std::function<std::unique_ptr<MidiOutPort>(int device, std::string* error)>;
// Replaces OpenMidiOut's work (an empty function restores it).
void SetMidiOutOpener(MidiOutOpener opener);

// The built-in synthesiser without an output device, for rendering in tests and
// tools: samples come out of Render. Null when FluidSynth or the SoundFont is
// missing.
class SoftSynth : public MidiOutPort {
public:
    static constexpr int kSampleRate = 44100;
    // Renders `frames` interleaved stereo 16-bit frames.
    virtual void Render(std::int16_t* out, int frames) = 0;
};
std::unique_ptr<SoftSynth> OpenSoftSynth(std::string* error = nullptr);
// The SoundFont the synthesiser loads ("" when none is installed).
std::string GmSoundFontPath();

// Live MIDI input: an ALSA sequencer input port named `portName` that others
// can connect to. `onMessage` receives each note-on/off as a short message, on
// the input's own thread, until the MidiIn is destroyed. Every opener of one
// name shares one port. Null when the sequencer is missing.
class MidiIn {
public:
    virtual ~MidiIn() = default;
};
std::unique_ptr<MidiIn> OpenMidiIn(const std::string& portName, std::function<void(std::uint32_t)> onMessage);
// Whether live MIDI input can be had: the sequencer is there, or an opener is set.
bool MidiInAvailable();

using MidiInOpener =
    std::function<std::unique_ptr<MidiIn>(const std::string& portName, std::function<void(std::uint32_t)> onMessage)>;
// Replaces OpenMidiIn's work, for tests that play the keys themselves (an
// empty function restores it).
void SetMidiInOpener(MidiInOpener opener);

}  // namespace tna
