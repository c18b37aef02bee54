#pragma once
// What the music panel's open button offers: a sound file (the file dialog),
// then what the sources offer to open as they list it (PlugInHost::OfferedItems:
// a disc's tracks, the sound inputs, the MIDI keyboard's port). An entry of a
// live source opens that source on the entry's device; any other opens its
// file name. With nothing but the sound file to choose, the file dialog opens
// directly.
#include <optional>
#include <string>
#include <vector>

#include "PlugInHost.h"

struct SoundSourceChoice {
    enum class Kind { File, LiveInput, MidiKeyboard };
    std::string text;      // as listed
    std::string fileName;  // the name a file source opens; empty: the file dialog
    bool selectable = true;
    Kind kind = Kind::File;
    std::string device;  // a live source's input device; empty: its default
};

// The first entry is always the sound file; the offered entries follow in order.
std::vector<SoundSourceChoice> SoundSourceChoices(const std::vector<PlugInHost::OfferedItem>& offered);

// What a project keeps as the sound path of a live source, and back: the kind
// and device of a kept path, none for a file's path.
std::string LiveSourcePath(SoundSourceChoice::Kind kind, const std::string& device);
std::optional<SoundSourceChoice> LiveSourceOfPath(const std::string& path);
