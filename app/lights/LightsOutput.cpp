/*
 * Holds the settings, the latest scheme colours and the latest voices frame, and keeps a
 * LightSender only while the settings are on and pass Check(). Apply drops and rebuilds the sender
 * whenever it acts. SetScheme and SetVoices pass their data on only when the settings' feed picks
 * that source.
 */
#include "LightsOutput.h"

#include "MusicVoice.h"

LightsOutput::LightsOutput() { voices_ = VoicesFrame(nullptr, 0); }

LightsOutput::~LightsOutput() = default;

void LightsOutput::Apply(const LightSettings& settings)
{
    // Nothing changes only when the settings are equal and whether a sender exists already matches
    // what they call for, so reapplying unchanged settings keeps the stream running.
    if (settings == settings_ && (sender_ != nullptr) == (settings.on && settings.Check().empty()))
        return;
    // The old stream ends (sACN says so) before a new one starts.
    sender_.reset();
    settings_ = settings;
    if (!settings_.on || !settings_.Check().empty())
        return;
    sender_ = std::make_unique<LightSender>(settings_);
    // A new sender gets the current frame at once instead of waiting for the next SetScheme or
    // SetVoices.
    sender_->Show(CurrentFrame());
}

void LightsOutput::SetScheme(const uint32_t* colours, int count)
{
    scheme_.assign(colours, colours + std::max(count, 0));
    if (sender_ && settings_.feed == LightFeed::Scheme)
        sender_->Show(CurrentFrame());
}

void LightsOutput::SetVoices(const MusicVoice* voices, int count)
{
    voices_ = VoicesFrame(voices, count);
    if (sender_ && settings_.feed == LightFeed::Music)
        sender_->Show(voices_);
}

LightFrame LightsOutput::CurrentFrame() const
{
    if (settings_.feed == LightFeed::Music)
        return voices_;
    return SchemeFrame(scheme_.data(), static_cast<int>(scheme_.size()));
}

std::string LightsOutput::StatusText() const
{
    if (!sender_)
        return {};
    const int fixtures =
        settings_.feed == LightFeed::Music ? LightSettings::kMaxVoiceFixtures : static_cast<int>(scheme_.size());
    return "Lights: " + settings_.Describe(fixtures);
}

std::string LightsOutput::Problem() const
{
    if (settings_.on) {
        if (std::string problem = settings_.Check(); !problem.empty())
            return problem;
    }
    return sender_ ? sender_->Problem() : std::string();
}
