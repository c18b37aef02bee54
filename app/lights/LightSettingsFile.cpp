/*
 * Reads and writes the lights' key=value file. ReadLightSettings() loads at most kMostBytes
 * through LoadWholeFile and walks the lines, changing a field only for a known key with a valid
 * value, so the caller's values stay for anything else. WriteLightSettings() writes each key with
 * CRLF endings through SaveFileSafely, using the same keys and value spellings the reader accepts.
 */
#include "LightSettingsFile.h"

#include "SafeFile.h"

#include <charconv>
#include <sstream>

namespace {

constexpr std::size_t kMostBytes = 4096;

const char* ProtocolKey(LightProtocol protocol)
{
    return protocol == LightProtocol::Sacn ? "sacn" : protocol == LightProtocol::ArtNet ? "artnet" : "osc";
}

// Leaves out unchanged unless the whole text is one integer within low..high; empty text fails.
bool Number(const std::string& text, int low, int high, int& out)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

}  // namespace

bool ReadLightSettings(const std::string& path, LightSettings& settings)
{
    // Bounded, and never waiting on a FIFO put in the file's place.
    std::string text;
    if (!LoadWholeFile(path, text, kMostBytes))
        return false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Dropping a trailing CR lets both CRLF files, as written below, and LF files read alike.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // Neither part is trimmed, so "port = 5" is not a known key and is ignored.
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "protocol") {
            // An unknown protocol name leaves the one already set.
            for (LightProtocol p : {LightProtocol::Sacn, LightProtocol::ArtNet, LightProtocol::Osc})
                if (value == ProtocolKey(p))
                    settings.protocol = p;
        } else if (key == "host" && value.size() <= 255) {
            settings.host = value;
        } else if (key == "port") {
            Number(value, 0, 65535, settings.port);
        } else if (key == "universe") {
            // 0..63999 covers both Art-Net and sACN; Check() still decides whether the value fits
            // the chosen protocol.
            Number(value, 0, 63999, settings.universe);
        } else if (key == "start") {
            Number(value, 1, 512, settings.startChannel);
        } else if (key == "layout") {
            if (const auto layout = LayoutNamed(value))
                settings.layout = *layout;
        } else if (key == "feed") {
            if (value == "scheme" || value == "music")
                settings.feed = value == "music" ? LightFeed::Music : LightFeed::Scheme;
        } else if (key == "on") {
            if (value == "0" || value == "1")
                settings.on = value == "1";
        }
    }
    return true;
}

bool WriteLightSettings(const std::string& path, const LightSettings& settings)
{
    std::ostringstream out;
    out << "protocol=" << ProtocolKey(settings.protocol) << "\r\n"
        << "host=" << settings.host << "\r\n"
        << "port=" << settings.port << "\r\n"
        << "universe=" << settings.universe << "\r\n"
        << "start=" << settings.startChannel << "\r\n"
        << "layout=" << LayoutName(settings.layout) << "\r\n"
        << "feed=" << (settings.feed == LightFeed::Music ? "music" : "scheme") << "\r\n"
        << "on=" << (settings.on ? 1 : 0) << "\r\n";
    // Converts whatever SaveFileSafely returns to a plain success flag.
    return static_cast<bool>(SaveFileSafely(path, out.str()));
}
