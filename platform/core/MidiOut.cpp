/*
 * Provides MIDI output, either a built-in General MIDI synthesiser sounding through a wave output
 * device or an ALSA port. OpenMidiOut chooses by device number: 0 or less gives the synthesiser,
 * and n gives ALSA port n - 1, matching the order of MidiOutDeviceNames. A replacement opener set
 * under a mutex takes over every open. On the synthesiser path, FluidLibrary finds the library's
 * functions once per process, FluidSynth builds a synthesiser on a SoundFont from fixed paths, and
 * SynthOnWaveOut keeps four buffers cycling through the device's completion callback.
 */
#include "MidiOut.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>

#include "WaveOut.h"

namespace tna {

namespace {

std::mutex openerMutex;
// When set by SetMidiOutOpener, this replaces both built-in paths for every device number.
MidiOutOpener opener;

bool FileExists(const std::string& path)
{
    // Only regular files count: a directory at a SoundFont path is skipped, and stat follows
    // symbolic links.
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The synthesiser's library, loaded when the first synthesiser is made rather than with
// the program: it brings some thirty libraries of its own (sound servers, sample file
// readers) that the start of the program does not need.
struct FluidLibrary {
    // Each pointer takes its type from the header's declaration, so a call with wrong arguments
    // fails to compile.
    decltype(&new_fluid_settings) newSettings = nullptr;
    decltype(&delete_fluid_settings) deleteSettings = nullptr;
    decltype(&fluid_settings_setnum) setNum = nullptr;
    decltype(&fluid_settings_setint) setInt = nullptr;
    decltype(&new_fluid_synth) newSynth = nullptr;
    decltype(&delete_fluid_synth) deleteSynth = nullptr;
    decltype(&fluid_synth_sfload) soundFontLoad = nullptr;
    decltype(&fluid_synth_noteon) noteOn = nullptr;
    decltype(&fluid_synth_noteoff) noteOff = nullptr;
    decltype(&fluid_synth_cc) controlChange = nullptr;
    decltype(&fluid_synth_program_change) programChange = nullptr;
    decltype(&fluid_synth_channel_pressure) channelPressure = nullptr;
    decltype(&fluid_synth_pitch_bend) pitchBend = nullptr;
    decltype(&fluid_synth_key_pressure) keyPressure = nullptr;
    decltype(&fluid_synth_all_notes_off) allNotesOff = nullptr;
    decltype(&fluid_synth_write_float) writeFloat = nullptr;
    // True only when the library opened and all sixteen functions were found.
    bool loaded = false;
};

template <typename Function> bool Bind(void* library, const char* name, Function& function)
{
    // On a missing symbol dlsym gives null, which leaves the pointer null and makes this return
    // false.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Null when the library or one of its functions is missing.
const FluidLibrary* Fluid()
{
    // The static is initialised once, and that initialisation is thread-safe. A failed load is not
    // retried, and the handle stays open so the pointers remain valid.
    static const FluidLibrary library = [] {
        FluidLibrary l;
        void* handle = nullptr;
        // Versioned names come first, so the unversioned name is only a fallback. The first name
        // that opens is used.
        for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so.2", "libfluidsynth.so"})
            if ((handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr)
                break;
        if (!handle)
            return l;
        // && short-circuits, so the first missing function stops the binding and leaves loaded
        // false.
        l.loaded = Bind(handle, "new_fluid_settings", l.newSettings) &&
            Bind(handle, "delete_fluid_settings", l.deleteSettings) &&
            Bind(handle, "fluid_settings_setnum", l.setNum) && Bind(handle, "fluid_settings_setint", l.setInt) &&
            Bind(handle, "new_fluid_synth", l.newSynth) && Bind(handle, "delete_fluid_synth", l.deleteSynth) &&
            Bind(handle, "fluid_synth_sfload", l.soundFontLoad) && Bind(handle, "fluid_synth_noteon", l.noteOn) &&
            Bind(handle, "fluid_synth_noteoff", l.noteOff) && Bind(handle, "fluid_synth_cc", l.controlChange) &&
            Bind(handle, "fluid_synth_program_change", l.programChange) &&
            Bind(handle, "fluid_synth_channel_pressure", l.channelPressure) &&
            Bind(handle, "fluid_synth_pitch_bend", l.pitchBend) &&
            Bind(handle, "fluid_synth_key_pressure", l.keyPressure) &&
            Bind(handle, "fluid_synth_all_notes_off", l.allNotesOff) &&
            Bind(handle, "fluid_synth_write_float", l.writeFloat);
        return l;
    }();
    return library.loaded ? &library : nullptr;
}

class FluidSynth : public SoftSynth {
public:
    ~FluidSynth() override
    {
        if (synth_)
            fluid_->deleteSynth(synth_);
        if (settings_)
            fluid_->deleteSettings(settings_);
    }

    bool Init(std::string* error)
    {
        // The font is checked before the library, so a missing font is what gets reported when
        // both are missing. On any failure, whatever was already created is freed by the
        // destructor.
        const std::string font = GmSoundFontPath();
        if (font.empty()) {
            if (error)
                *error = "no General MIDI SoundFont installed";
            return false;
        }
        if (!fluid_) {
            if (error)
                *error = "the FluidSynth library cannot be loaded";
            return false;
        }
        settings_ = fluid_->newSettings();
        if (!settings_)
            return false;
        fluid_->setNum(settings_, "synth.sample-rate", kSampleRate);
        // ShortMsg runs on callers' threads while Render runs on the wave output's thread, so the
        // synthesiser must lock its own API calls.
        fluid_->setInt(settings_, "synth.threadsafe-api", 1);
        fluid_->setNum(settings_, "synth.gain", 0.6);
        synth_ = fluid_->newSynth(settings_);
        // The final 1 asks FluidSynth to reset the presets, so that the channels take their
        // instruments from the newly loaded font.
        if (!synth_ || fluid_->soundFontLoad(synth_, font.c_str(), 1) == FLUID_FAILED) {
            if (error)
                *error = "the synthesiser cannot load " + font;
            return false;
        }
        return true;
    }

    bool ShortMsg(std::uint32_t message) override
    {
        const int status = int(message & 0xF0), channel = int(message & 0x0F);
        const int data1 = int((message >> 8) & 0x7F), data2 = int((message >> 16) & 0x7F);
        int rc = FLUID_OK;
        switch (status) {
        case 0x90:
            // A note-on with velocity 0 means note-off in MIDI.
            rc = data2 ? fluid_->noteOn(synth_, channel, data1, data2) : fluid_->noteOff(synth_, channel, data1);
            // A note-off for a note already released is not a failure.
            if (!data2)
                rc = FLUID_OK;
            break;
        // The result is ignored, as it is for a velocity-0 note-on.
        case 0x80: fluid_->noteOff(synth_, channel, data1); break;
        case 0xB0: rc = fluid_->controlChange(synth_, channel, data1, data2); break;
        case 0xC0: rc = fluid_->programChange(synth_, channel, data1); break;
        case 0xD0: rc = fluid_->channelPressure(synth_, channel, data1); break;
        // FluidSynth takes the unsigned 0..16383 value, with 8192 as the centre, unlike the signed
        // value ALSA takes.
        case 0xE0: rc = fluid_->pitchBend(synth_, channel, data1 | (data2 << 7)); break;
        case 0xA0: rc = fluid_->keyPressure(synth_, channel, data1, data2); break;
        default: return false;
        }
        return rc == FLUID_OK;
    }

    // -1 addresses all channels.
    void Silence() override { fluid_->allNotesOff(synth_, -1); }

    // frames counts stereo frames, so out needs room for 2 * frames samples.
    void Render(std::int16_t* out, int frames) override
    {
        // Rendered in float and converted without dither, so silence is zero.
        float buffer[2 * 256];
        while (frames > 0) {
            const int n = std::min(frames, 256);
            // Left and right land interleaved in one buffer: left at offset 0 and right at offset
            // 1, each stepping by 2.
            fluid_->writeFloat(synth_, n, buffer, 0, 2, buffer, 1, 2);
            for (int i = 0; i < 2 * n; ++i)
                out[i] = std::int16_t(std::lround(std::clamp(buffer[i], -1.0f, 1.0f) * 32767.0f));
            out += 2 * n;
            frames -= n;
        }
    }

private:
    const FluidLibrary* fluid_ = Fluid();
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
};

// The synthesiser sounding through a wave output: a ring of short buffers,
// each rendered again as soon as the device has played it.
class SynthOnWaveOut : public MidiOutPort {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kFrames = 512;  // about 12 ms each

    ~SynthOnWaveOut() override
    {
        // Set first so that Done callbacks fired during Reset do not render and write again. Reset
        // hands the buffers back, and they are unprepared before Close.
        closing_ = true;
        if (device_) {
            device_->Reset();
            for (WaveHeader& h : headers_) device_->Unprepare(h);
            device_->Close();
        }
    }

    bool Open(std::string* error)
    {
        // The synthesiser exists before the device, because Fill and Done use it.
        synth_ = OpenSoftSynth(error);
        if (!synth_)
            return false;
        WaveFormat format;
        format.formatTag = kWaveFormatPcm;
        format.channels = 2;
        format.samplesPerSec = SoftSynth::kSampleRate;
        format.bitsPerSample = 16;
        format.blockAlign = 4;
        format.avgBytesPerSec = SoftSynth::kSampleRate * 4;
        WaveError rc = OpenWaveOut(format, &SynthOnWaveOut::Done, this, device_);
        // When the device fails and null audio is not on yet, null audio is turned on and the open
        // is tried once more.
        if (rc != WaveError::None && !UsingNullAudio()) {
            // No sound card: the synthesiser still plays, silently.
            SetNullAudio(true);
            rc = OpenWaveOut(format, &SynthOnWaveOut::Done, this, device_);
        }
        if (rc != WaveError::None) {
            if (error)
                *error = WaveErrorText(rc);
            device_.reset();
            return false;
        }
        // Each buffer is prepared, rendered and written at once, so four are queued from the
        // start. From then on, Done refills each one as it comes back. headers_ point into
        // samples_, and each buffer is 512 frames × 4 bytes = 2048 bytes.
        for (int i = 0; i < kBuffers; ++i) {
            headers_[i].data = reinterpret_cast<std::uint8_t*>(samples_[i]);
            headers_[i].bufferLength = kFrames * 4;
            device_->Prepare(headers_[i]);
            Fill(headers_[i]);
        }
        return true;
    }

    // A message is heard from the next buffer rendered, after the ones already queued.
    bool ShortMsg(std::uint32_t message) override { return synth_->ShortMsg(message); }
    void Silence() override { synth_->Silence(); }

private:
    // Called by the device with instance set to the this given to OpenWaveOut.
    static void Done(WaveOutDevice*, WaveHeader* header, void* instance)
    {
        auto* self = static_cast<SynthOnWaveOut*>(instance);
        if (!self->closing_)
            self->Fill(*header);
    }

    void Fill(WaveHeader& header)
    {
        // Fills the whole buffer: kFrames stereo frames, which is one row of samples_.
        synth_->Render(reinterpret_cast<std::int16_t*>(header.data), kFrames);
        device_->Write(header);
    }

    std::unique_ptr<SoftSynth> synth_;
    std::unique_ptr<WaveOutDevice> device_;
    WaveHeader headers_[kBuffers];
    std::int16_t samples_[kBuffers][kFrames * 2] = {};
    std::atomic<bool> closing_{false};
};

}  // namespace

// Defined with the ALSA sequencer code.
std::unique_ptr<MidiOutPort> OpenAlsaMidiOut(int port, std::string* error);
std::vector<std::string> AlsaMidiOutNames();

// Returns the first path that exists, in this fixed order, or an empty string when none does.
std::string GmSoundFontPath()
{
    for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
             "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2"}) {
        if (FileExists(path))
            return path;
    }
    return {};
}

std::unique_ptr<SoftSynth> OpenSoftSynth(std::string* error)
{
    auto synth = std::make_unique<FluidSynth>();
    if (!synth->Init(error))
        return nullptr;
    return synth;
}

std::vector<std::string> MidiOutDeviceNames()
{
    // Position 0 is the synthesiser, and position n is ALSA port n - 1, the mapping OpenMidiOut
    // uses.
    std::vector<std::string> names{"Built-in General MIDI synthesiser"};
    for (std::string& name : AlsaMidiOutNames()) names.push_back(std::move(name));
    return names;
}

void SetMidiOutOpener(MidiOutOpener replacement)
{
    std::lock_guard<std::mutex> lock(openerMutex);
    opener = std::move(replacement);
}

std::unique_ptr<MidiOutPort> OpenMidiOut(int device, std::string* error)
{
    {
        std::lock_guard<std::mutex> lock(openerMutex);
        // The opener runs while openerMutex is held, so it must not call SetMidiOutOpener.
        if (opener)
            return opener(device, error);
    }
    // Negative numbers also select the synthesiser.
    if (device <= 0) {
        auto port = std::make_unique<SynthOnWaveOut>();
        if (!port->Open(error))
            return nullptr;
        return port;
    }
    return OpenAlsaMidiOut(device - 1, error);
}

}  // namespace tna
