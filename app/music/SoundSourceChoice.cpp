#include "SoundSourceChoice.h"

#include <cstdio>
#include <string_view>
#include <tuple>

std::string TrackLengthText(unsigned seconds)
{
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return text;
}

namespace {

// Neither can begin a file's path as the program keeps it (absolute, or a
// name beside the project).
constexpr const char* kLiveInputPath = "<live input>";
constexpr const char* kMidiKeyboardPath = "<midi keyboard>";

}  // namespace

std::string LiveSourcePath(SoundSourceChoice::Kind kind, const std::string& device)
{
    switch (kind) {
    case SoundSourceChoice::Kind::LiveInput: return kLiveInputPath + device;
    case SoundSourceChoice::Kind::MidiKeyboard: return kMidiKeyboardPath + device;
    case SoundSourceChoice::Kind::File: break;
    }
    return {};
}

std::optional<SoundSourceChoice> LiveSourceOfPath(const std::string& path)
{
    for (const auto& [prefix, kind, text] :
        {std::tuple{kLiveInputPath, SoundSourceChoice::Kind::LiveInput, "Live input"},
            std::tuple{kMidiKeyboardPath, SoundSourceChoice::Kind::MidiKeyboard, "MIDI keyboard"}}) {
        const std::string_view start(prefix);
        if (path.compare(0, start.size(), start) == 0) {
            SoundSourceChoice choice{text, {}, true, kind, path.substr(start.size())};
            return choice;
        }
    }
    return std::nullopt;
}

std::vector<SoundSourceChoice> SoundSourceChoices(const std::vector<cd::CdDriveEntry>& drives, const LiveSources& live)
{
    using Kind = SoundSourceChoice::Kind;
    std::vector<SoundSourceChoice> choices{{"Sound file...", {}, true, Kind::File, {}}};
    for (const cd::CdDriveEntry& drive : drives) {
        const std::string name = "Audio CD (" + (drive.description.empty() ? drive.device : drive.description) + ")";
        bool any = false;
        for (const cd::CdTrackEntry& track : drive.tracks) {
            if (track.data)
                continue;
            char number[8];
            std::snprintf(number, sizeof number, "%02d", track.number);
            choices.push_back({name + ": Track " + number + "  " + TrackLengthText(track.seconds), track.fileName, true,
                Kind::File, {}});
            any = true;
        }
        if (!any)
            choices.push_back({name + ": no audio disc", {}, false, Kind::File, {}});
    }
    if (live.soundInput) {
        choices.push_back({"Live input (default input)", {}, true, Kind::LiveInput, {}});
        for (const std::string& device : live.soundInputs)
            choices.push_back({"Live input: " + device, {}, true, Kind::LiveInput, device});
    }
    for (const std::string& port : live.midiPorts)
        choices.push_back({"MIDI keyboard (port " + port + ")", {}, true, Kind::MidiKeyboard, port});
    return choices;
}
