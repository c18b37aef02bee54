/*
 * Converts between LightSettings and the dialog's raw fields. From() fills the fields from
 * settings, putting the OSC port in the universe field; Read() works on a copy, falls back to the
 * first choice for list indices out of range, parses both number texts and runs Check(), and
 * writes to the caller only when all of it passed.
 */
#include "LightsDialogRules.h"

#include <charconv>

namespace {

bool Number(const std::string& text, int& value)
{
    // Spaces around the number are ignored and at most 9 characters may lie between them: "  42 "
    // reads as 42, while "4 2" stops at the space and fails the end test.
    std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    if (first == std::string::npos || last - first > 8)
        return false;
    const auto [end, error] = std::from_chars(text.data() + first, text.data() + last + 1, value);
    return error == std::errc() && end == text.data() + last + 1;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

LightsDialogRules LightsDialogRules::From(const LightSettings& s)
{
    LightsDialogRules f;
    f.protocol = static_cast<int>(s.protocol);
    f.layout = static_cast<int>(s.layout);
    f.feed = static_cast<int>(s.feed);
    f.target = s.host;
    f.universe = std::to_string(s.protocol == LightProtocol::Osc ? s.port : s.universe);
    f.start = std::to_string(s.startChannel);
    f.on = s.on;
    return f;
}

std::string LightsDialogRules::Read(LightSettings& settings) const
{
    LightSettings s = settings;
    // -1 (no selection) or any other index out of range falls back to sACN; layout falls back to
    // RGB likewise.
    s.protocol = static_cast<LightProtocol>(protocol < 0 || protocol > 2 ? 0 : protocol);
    s.layout = static_cast<FixtureLayout>(layout < 0 || layout > 2 ? 0 : layout);
    s.feed = feed == 1 ? LightFeed::Music : LightFeed::Scheme;
    s.host = Trimmed(target);
    s.on = on;
    int number = 0;
    if (!Number(universe, number))
        return std::string(s.protocol == LightProtocol::Osc ? "port" : "universe") + " '" + universe +
            "' is not a number";
    if (s.protocol == LightProtocol::Osc) {
        s.port = number;
    } else {
        s.universe = number;
        // Port 0 makes the DMX protocols use their own port, so an earlier OSC port does not carry
        // over.
        s.port = 0;
    }
    if (!Number(start, s.startChannel))
        return "start channel '" + start + "' is not a number";
    if (std::string problem = s.Check(); !problem.empty())
        return problem;
    settings = s;
    return {};
}
