#pragma once
// LightSettings: where the lights' colours go and how the fixtures sit in a DMX
// universe. A plain record; Check() names the first field out of its range, and
// ParseTarget() reads the command line's "sacn:HOST[:UNIVERSE]",
// "artnet:HOST[:UNIVERSE]" and "osc:HOST:PORT".
#include <optional>
#include <string>
#include <string_view>

enum class LightProtocol { Sacn, ArtNet, Osc };

// The channels of one fixture: red, green, blue; red, green, blue, white; or a
// dimmer before red, green and blue.
enum class FixtureLayout { Rgb, Rgbw, DimmerRgb };

// What the fixtures show: the scheme's colours, or the voices of each analysis
// frame, loudest first.
enum class LightFeed { Scheme, Music };

struct LightSettings {
    static constexpr int kSacnPort = 5568, kArtNetPort = 6454;
    static constexpr int kMaxVoiceFixtures = 12;

    LightProtocol protocol = LightProtocol::Sacn;
    std::string host;  // sACN: empty means the universe's multicast group
    int port = 0;      // OSC's port; for sACN and Art-Net 0 means their own port
    int universe = 1;  // sACN 1..63999, Art-Net port-address 0..32767
    int startChannel = 1;
    FixtureLayout layout = FixtureLayout::Rgb;
    LightFeed feed = LightFeed::Scheme;
    bool on = false;

    bool operator==(const LightSettings&) const = default;

    // The first problem in words ("universe 0 is outside sACN's 1-63999"), or
    // empty when the settings can be sent.
    std::string Check() const;
    // The UDP port packets go to.
    int WirePort() const;
    // The address packets go to: the host, or the sACN multicast group.
    std::string WireHost() const;
    // "sACN universe 1, 7 fixtures", "OSC studio:9000, 12 fixtures".
    std::string Describe(int fixtures) const;
};

const char* ProtocolName(LightProtocol protocol);
const char* LayoutName(FixtureLayout layout);  // "rgb", "rgbw", "drgb"
std::optional<FixtureLayout> LayoutNamed(std::string_view name);
int ChannelsPerFixture(FixtureLayout layout);

// Fills protocol, host, universe and port from a target; returns the problem in
// words, or empty when the target was read.
std::string ParseTarget(std::string_view target, LightSettings& settings);
