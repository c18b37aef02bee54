#pragma once
// LightsOutput: the program's lights. It keeps the settings, the latest scheme
// and the latest analysis frame, and runs a LightSender while the lights are
// on, fed with whichever of the two the settings choose. Everything is called
// from the window thread; sending happens on the sender's own thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LightFrame.h"
#include "LightSender.h"
#include "LightSettings.h"

class LightsOutput {
public:
    LightsOutput();
    ~LightsOutput();
    LightsOutput(const LightsOutput&) = delete;
    LightsOutput& operator=(const LightsOutput&) = delete;

    const LightSettings& Settings() const { return settings_; }
    // Starts, restarts or stops sending as the settings say. Settings that do not
    // pass Check() are kept but send nothing; Problem() names what is wrong.
    void Apply(const LightSettings& settings);
    // The scheme as shown (packed 0x00BBGGRR colours).
    void SetScheme(const uint32_t* colours, int count);
    // The voices of one analysis frame.
    void SetVoices(const struct MusicVoice* voices, int count);

    bool Sending() const { return sender_ != nullptr; }
    // "Lights: sACN universe 1, 7 fixtures" while sending, else empty.
    std::string StatusText() const;
    // What keeps the lights from showing the colours, empty when nothing does.
    std::string Problem() const;

private:
    LightFrame CurrentFrame() const;

    LightSettings settings_;
    std::unique_ptr<LightSender> sender_;
    std::vector<uint32_t> scheme_;
    LightFrame voices_;
};
