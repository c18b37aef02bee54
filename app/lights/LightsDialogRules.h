#pragma once
// LightsDialogRules: what the Lights dialog shows and what its fields mean,
// without a window. The fields are the protocol, layout and feed choices (list
// indices) and three texts: the target host, the universe (OSC: the port) and
// the start channel. Read() turns them into settings or names the first field
// that is wrong.
#include <array>
#include <string>

#include "LightSettings.h"

class LightsDialogRules {
public:
    static constexpr std::array<const char*, 3> kProtocols = {"sACN (E1.31)", "Art-Net", "OSC"};
    static constexpr std::array<const char*, 3> kLayouts = {"RGB", "RGBW", "Dimmer + RGB"};
    static constexpr std::array<const char*, 2> kFeeds = {"Scheme colours", "By music: voices"};

    int protocol = 0, layout = 0, feed = 0;
    std::string target, universe, start;
    bool on = false;

    // The fields of settings.
    static LightsDialogRules From(const LightSettings& settings);
    // The settings of the fields, or the problem in words ("universe 'x' is not a
    // number") with `settings` as it was.
    std::string Read(LightSettings& settings) const;
    // The label of the universe field: OSC has a port there.
    const char* NumberLabel() const { return protocol == 2 ? "Port" : "Universe"; }
};
