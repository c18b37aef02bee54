/*
 * Turns a colour scheme or the analysed music voices into a LightFrame of per-fixture colours,
 * levels and note names. LayOut then writes that frame into a 512-slot DMX universe in the given
 * fixture layout. NoteName supplies the voice note labels.
 */
#include "LightFrame.h"

#include <algorithm>
#include <cmath>

#include "MusicVoice.h"

LightFrame SchemeFrame(const uint32_t* colours, int count, int fixtures)
{
    LightFrame frame;
    frame.feed = LightFeed::Scheme;
    if (count <= 0)
        return frame;
    if (fixtures <= 0)
        fixtures = count;
    // For example, 5 fixtures and 2 colours give colours 0, 1, 0, 1, 0. The low byte is red.
    for (int i = 0; i < fixtures; ++i) {
        const uint32_t colour = colours[i % count];
        frame.fixtures.push_back(LightFixture{static_cast<uint8_t>(colour & 0xff),
            static_cast<uint8_t>((colour >> 8) & 0xff), static_cast<uint8_t>((colour >> 16) & 0xff), 1.0f, {}});
    }
    return frame;
}

LightFrame VoicesFrame(const MusicVoice* voices, int count, int fixtures)
{
    LightFrame frame;
    frame.feed = LightFeed::Music;
    fixtures = std::clamp(fixtures, 0, LightSettings::kMaxVoiceFixtures);
    std::vector<const MusicVoice*> loudest;
    // Silent voices are dropped, so they never take a fixture ahead of a sounding one.
    for (int i = 0; i < count; ++i)
        if (voices[i].amplitude > 0)
            loudest.push_back(&voices[i]);
    // Equal amplitudes keep the analyser's order.
    std::stable_sort(loudest.begin(), loudest.end(),
        [](const MusicVoice* a, const MusicVoice* b) { return a->amplitude > b->amplitude; });
    // Fixtures beyond the sounding voices stay dark at level 0 with no note name.
    frame.fixtures.resize(static_cast<std::size_t>(fixtures), LightFixture{0, 0, 0, 0.0f, {}});
    for (std::size_t i = 0; i < frame.fixtures.size() && i < loudest.size(); ++i) {
        const MusicVoice& voice = *loudest[i];
        frame.fixtures[i] = LightFixture{voice.red, voice.green, voice.blue,
            std::clamp(voice.amplitude / 100.0f, 0.0f, 1.0f), NoteName(voice.frequency)};
    }
    return frame;
}

std::string NoteName(double frequency)
{
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    if (!(frequency > 0) || !std::isfinite(frequency))
        return {};
    // For example, 440 Hz gives MIDI 69, named "A" with octave 69 / 12 - 1 = 4, which makes "A4".
    const long midi = std::lround(69 + 12 * std::log2(frequency / 440.0));
    // The range check keeps midi % 12 a valid index.
    if (midi < 0 || midi > 200)
        return {};
    return std::string(kNames[midi % 12]) + std::to_string(midi / 12 - 1);
}

namespace {

uint8_t Scaled(uint8_t value, float level)
{
    return static_cast<uint8_t>(std::lround(std::clamp(level, 0.0f, 1.0f) * value));
}

}  // namespace

DmxSlots LayOut(const LightFrame& frame, FixtureLayout layout, int startChannel)
{
    DmxSlots slots;
    const int width = ChannelsPerFixture(layout);
    // Channels count from 1, so start channel 1 writes at index 0.
    int at = std::clamp(startChannel, 1, 512) - 1;
    for (const LightFixture& fixture : frame.fixtures) {
        // A fixture is laid out only when all its channels fit, and later fixtures are dropped
        // with it.
        if (at + width > 512)
            break;
        uint8_t* out = slots.values.data() + at;
        if (layout == FixtureLayout::DimmerRgb) {
            // The dimmer channel carries the level and the colour is written unscaled. The other
            // layouts scale the colour by the level instead.
            out[0] = static_cast<uint8_t>(std::lround(std::clamp(fixture.level, 0.0f, 1.0f) * 255));
            out[1] = fixture.red;
            out[2] = fixture.green;
            out[3] = fixture.blue;
        } else {
            uint8_t r = Scaled(fixture.red, fixture.level), g = Scaled(fixture.green, fixture.level),
                    b = Scaled(fixture.blue, fixture.level);
            if (layout == FixtureLayout::Rgbw) {
                // White takes the part the three share, which leaves the others.
                const uint8_t w = std::min({r, g, b});
                // For example, r 200, g 150 and b 100 give white 100, leaving 100, 50 and 0.
                r = static_cast<uint8_t>(r - w);
                g = static_cast<uint8_t>(g - w);
                b = static_cast<uint8_t>(b - w);
                out[3] = w;
            }
            out[0] = r;
            out[1] = g;
            out[2] = b;
        }
        at += width;
        // Slot count up to the end of this fixture, counted from channel 1.
        slots.used = at;
        ++slots.fitted;
    }
    return slots;
}
