#pragma once
// LightFrame: what the fixtures show at one moment, fixture by fixture, and the
// DMX values it becomes in a fixture layout.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "LightSettings.h"

struct MusicVoice;

struct LightFixture {
    uint8_t red = 0, green = 0, blue = 0;
    float level = 1;   // 0..1: the voice's loudness; 1 for a scheme colour
    std::string note;  // the voice's note name ("A4"); empty for a scheme colour or a dark fixture
    bool operator==(const LightFixture&) const = default;
};

struct LightFrame {
    LightFeed feed = LightFeed::Scheme;
    std::vector<LightFixture> fixtures;
    bool operator==(const LightFrame&) const = default;
};

// A frame of the scheme's colours (packed 0x00BBGGRR), `fixtures` long: the
// colours repeat when there are more fixtures than colours; 0 means one
// fixture per colour.
LightFrame SchemeFrame(const uint32_t* colours, int count, int fixtures = 0);

// A frame of the voices: fixture N is the N-th loudest voice at its level;
// fixtures past the voices are dark. At most LightSettings::kMaxVoiceFixtures.
LightFrame VoicesFrame(const MusicVoice* voices, int count, int fixtures = LightSettings::kMaxVoiceFixtures);

// The nearest equal-tempered note of a frequency, "C4" for middle C, "F#3";
// empty for no positive frequency.
std::string NoteName(double frequency);

// The universe's 512 slots with the frame's fixtures laid out from the start
// channel; `used` becomes the count of slots up to the last fixture that fits
// and `fitted` the count of fixtures that fit.
struct DmxSlots {
    std::array<uint8_t, 512> values{};
    int used = 0;
    int fitted = 0;
};
DmxSlots LayOut(const LightFrame& frame, FixtureLayout layout, int startChannel);
