/*
 * Turns settings and command-line targets into checked values: ParseTarget() splits
 * "scheme:host[:number]" into the record and leaves the ranges to Check(), while WirePort() and
 * WireHost() derive where packets go when port or host is left empty. The name functions map the
 * enums to the short texts used in files and messages, and LayoutNamed() reverses LayoutName().
 */
#include "LightSettings.h"

#include <charconv>

namespace {

// Texts longer than 9 characters are refused before parsing, so any accepted value fits in an int;
// a leading minus parses and is left to Check(), trailing characters fail.
bool ParseNumber(std::string_view text, int& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

const char* ProtocolName(LightProtocol protocol)
{
    switch (protocol) {
    case LightProtocol::Sacn: return "sACN";
    case LightProtocol::ArtNet: return "Art-Net";
    case LightProtocol::Osc: return "OSC";
    }
    // Reached only for a value outside the enum.
    return "";
}

const char* LayoutName(FixtureLayout layout)
{
    switch (layout) {
    case FixtureLayout::Rgb: return "rgb";
    case FixtureLayout::Rgbw: return "rgbw";
    case FixtureLayout::DimmerRgb: return "drgb";
    }
    return "";
}

std::optional<FixtureLayout> LayoutNamed(std::string_view name)
{
    for (FixtureLayout layout : {FixtureLayout::Rgb, FixtureLayout::Rgbw, FixtureLayout::DimmerRgb})
        if (name == LayoutName(layout))
            return layout;
    return std::nullopt;
}

// Rgbw and DimmerRgb both take four channels.
int ChannelsPerFixture(FixtureLayout layout) { return layout == FixtureLayout::Rgb ? 3 : 4; }

std::string LightSettings::Check() const
{
    switch (protocol) {
    case LightProtocol::Sacn:
        if (universe < 1 || universe > 63999)
            return "universe " + std::to_string(universe) + " is outside sACN's 1-63999";
        break;
    case LightProtocol::ArtNet:
        if (universe < 0 || universe > 32767)
            return "universe " + std::to_string(universe) + " is outside Art-Net's port-addresses 0-32767";
        if (host.empty())
            return "Art-Net needs a target host";
        break;
    // OSC returns here because it has no universe or start channel to check; its port must be
    // given, since WirePort() yields 0 for OSC.
    case LightProtocol::Osc:
        if (host.empty())
            return "OSC needs a target host";
        if (port < 1 || port > 65535)
            return "OSC port " + std::to_string(port) + " is outside 1-65535";
        return {};
    }
    // Only sACN and Art-Net reach this check.
    if (startChannel < 1 || startChannel > 512)
        return "start channel " + std::to_string(startChannel) + " is outside 1-512";
    return {};
}

int LightSettings::WirePort() const
{
    if (port > 0)
        return port;
    // A positive port always wins; for OSC with port 0 the result is 0, which Check() refuses.
    return protocol == LightProtocol::Sacn ? kSacnPort : protocol == LightProtocol::ArtNet ? kArtNetPort : 0;
}

std::string LightSettings::WireHost() const
{
    // The universe's high and low bytes make the group: universe 300 gives 300 >> 8 = 1 and 300 &
    // 0xff = 44, so 239.255.1.44.
    if (protocol == LightProtocol::Sacn && host.empty())
        return "239.255." + std::to_string((universe >> 8) & 0xff) + "." + std::to_string(universe & 0xff);
    return host;
}

std::string LightSettings::Describe(int fixtures) const
{
    std::string text = ProtocolName(protocol);
    if (protocol == LightProtocol::Osc)
        text += " " + host + ":" + std::to_string(port);
    else
        text += " universe " + std::to_string(universe);
    return text + ", " + std::to_string(fixtures) + (fixtures == 1 ? " fixture" : " fixtures");
}

std::string ParseTarget(std::string_view target, LightSettings& settings)
{
    const std::size_t colon = target.find(':');
    if (colon == std::string_view::npos)
        return "target '" + std::string(target) +
            "' is not sacn:HOST[:UNIVERSE], artnet:HOST[:UNIVERSE] or osc:HOST:PORT";
    const std::string_view scheme = target.substr(0, colon);
    std::string_view rest = target.substr(colon + 1);
    std::string_view number;
    // The number is taken after the last colon: "sacn:lamps" has none, while "osc:a:b:9000" keeps
    // "a:b" as the host and 9000 as the port.
    if (const std::size_t last = rest.rfind(':'); last != std::string_view::npos) {
        number = rest.substr(last + 1);
        rest = rest.substr(0, last);
    }
    if (scheme == "osc") {
        settings.protocol = LightProtocol::Osc;
        if (rest.empty() || !ParseNumber(number, settings.port))
            return "OSC target '" + std::string(target) + "' needs a host and a port (osc:HOST:PORT)";
    } else if (scheme == "sacn" || scheme == "artnet") {
        settings.protocol = scheme == "sacn" ? LightProtocol::Sacn : LightProtocol::ArtNet;
        // Reset to 1 so a target without a number means universe 1; number.data() is null only
        // when no second colon was found.
        settings.universe = 1;
        if (number.data() && !ParseNumber(number, settings.universe))
            return "universe '" + std::string(number) + "' is not a number";
    } else {
        return "unknown protocol '" + std::string(scheme) + "' (sacn, artnet or osc)";
    }
    // The host is stored for every protocol before Check() sees the finished record.
    settings.host = std::string(rest);
    return settings.Check();
}
