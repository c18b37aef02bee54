#include "MidiOut.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

#include "WaveOut.h"

namespace tna {

namespace {

std::mutex openerMutex;
MidiOutOpener opener;

bool FileExists(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class FluidSynth : public SoftSynth {
public:
    ~FluidSynth() override
    {
        if (synth_)
            delete_fluid_synth(synth_);
        if (settings_)
            delete_fluid_settings(settings_);
    }

    bool Init(std::string* error)
    {
        const std::string font = GmSoundFontPath();
        if (font.empty()) {
            if (error)
                *error = "no General MIDI SoundFont installed";
            return false;
        }
        settings_ = new_fluid_settings();
        if (!settings_)
            return false;
        fluid_settings_setnum(settings_, "synth.sample-rate", kSampleRate);
        fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
        fluid_settings_setnum(settings_, "synth.gain", 0.6);
        synth_ = new_fluid_synth(settings_);
        if (!synth_ || fluid_synth_sfload(synth_, font.c_str(), 1) == FLUID_FAILED) {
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
            rc =
                data2 ? fluid_synth_noteon(synth_, channel, data1, data2) : fluid_synth_noteoff(synth_, channel, data1);
            // A note-off for a note already released is not a failure.
            if (!data2)
                rc = FLUID_OK;
            break;
        case 0x80: fluid_synth_noteoff(synth_, channel, data1); break;
        case 0xB0: rc = fluid_synth_cc(synth_, channel, data1, data2); break;
        case 0xC0: rc = fluid_synth_program_change(synth_, channel, data1); break;
        case 0xD0: rc = fluid_synth_channel_pressure(synth_, channel, data1); break;
        case 0xE0: rc = fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7)); break;
        case 0xA0: rc = fluid_synth_key_pressure(synth_, channel, data1, data2); break;
        default: return false;
        }
        return rc == FLUID_OK;
    }

    void Silence() override { fluid_synth_all_notes_off(synth_, -1); }

    void Render(std::int16_t* out, int frames) override
    {
        // Rendered in float and converted without dither, so silence is zero.
        float buffer[2 * 256];
        while (frames > 0) {
            const int n = std::min(frames, 256);
            fluid_synth_write_float(synth_, n, buffer, 0, 2, buffer, 1, 2);
            for (int i = 0; i < 2 * n; ++i)
                out[i] = std::int16_t(std::lround(std::clamp(buffer[i], -1.0f, 1.0f) * 32767.0f));
            out += 2 * n;
            frames -= n;
        }
    }

private:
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
        closing_ = true;
        if (device_) {
            device_->Reset();
            for (WaveHeader& h : headers_) device_->Unprepare(h);
            device_->Close();
        }
    }

    bool Open(std::string* error)
    {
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
        for (int i = 0; i < kBuffers; ++i) {
            headers_[i].data = reinterpret_cast<std::uint8_t*>(samples_[i]);
            headers_[i].bufferLength = kFrames * 4;
            device_->Prepare(headers_[i]);
            Fill(headers_[i]);
        }
        return true;
    }

    bool ShortMsg(std::uint32_t message) override { return synth_->ShortMsg(message); }
    void Silence() override { synth_->Silence(); }

private:
    static void Done(WaveOutDevice*, WaveHeader* header, void* instance)
    {
        auto* self = static_cast<SynthOnWaveOut*>(instance);
        if (!self->closing_)
            self->Fill(*header);
    }

    void Fill(WaveHeader& header)
    {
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

std::unique_ptr<MidiOutPort> OpenAlsaMidiOut(int port, std::string* error);
std::vector<std::string> AlsaMidiOutNames();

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
        if (opener)
            return opener(device, error);
    }
    if (device <= 0) {
        auto port = std::make_unique<SynthOnWaveOut>();
        if (!port->Open(error))
            return nullptr;
        return port;
    }
    return OpenAlsaMidiOut(device - 1, error);
}

}  // namespace tna
