/*
 * Maps a live sound source to and from the path a project keeps for it, and builds the open
 * button's list from what the plug-in host offers. A live path is its kind's marker followed by
 * the device name, so LiveSourceOfPath reverses LiveSourcePath by matching the marker and taking
 * the rest as the device.
 */
#include "SoundSourceChoice.h"

#include <string_view>
#include <tuple>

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
    // A file has no live path, so the empty string comes back.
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
            // The text after the marker becomes the device, e.g. "<live input>Mic 2" gives
            // LiveInput on "Mic 2"; fileName stays empty.
            SoundSourceChoice choice{text, {}, true, kind, path.substr(start.size())};
            return choice;
        }
    }
    return std::nullopt;
}

std::vector<SoundSourceChoice> SoundSourceChoices(const std::vector<PlugInHost::OfferedItem>& offered)
{
    using Kind = SoundSourceChoice::Kind;
    std::vector<SoundSourceChoice> choices{{"Sound file...", {}, true, Kind::File, {}}};
    for (const PlugInHost::OfferedItem& item : offered) {
        // Live entries keep their open name as the device. Any other type is a file, selectable
        // only when it carries an open name.
        if (item.type == kSourcePcmNoFile)
            choices.push_back({item.text, {}, item.selectable, Kind::LiveInput, item.openName});
        else if (item.type == kSourceMidiNoFile)
            choices.push_back({item.text, {}, item.selectable, Kind::MidiKeyboard, item.openName});
        else
            choices.push_back({item.text, item.openName, item.selectable && !item.openName.empty(), Kind::File, {}});
    }
    return choices;
}
