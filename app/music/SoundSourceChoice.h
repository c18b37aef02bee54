#pragma once
// What the music panel's open button offers: a sound file (the file dialog),
// then the audio tracks of the discs in the drives by number and length, then
// the live sources: the sound inputs (the default input first) and the MIDI
// keyboard port. Data tracks are left out (they hold no sound); a drive
// without a readable disc is shown, but cannot be chosen. With nothing but the
// sound file to choose, the file dialog opens directly.
#include <optional>
#include <string>
#include <vector>

#include "CdTrackList.h"

struct SoundSourceChoice {
    enum class Kind { File, LiveInput, MidiKeyboard };
    std::string text;      // as listed
    std::string fileName;  // the name the CD source opens; empty: the file dialog
    bool selectable = true;
    Kind kind = Kind::File;
    std::string device;  // a live source's input device; empty: its default
};

// The live sources the plug-ins offer. A source that is absent (no plug-in,
// no MIDI sequencer) is not listed.
struct LiveSources {
    bool soundInput = false;
    std::vector<std::string> soundInputs;  // besides the default input
    std::vector<std::string> midiPorts;    // the MIDI keyboard's input port, when there is one
};

// The first entry is always the sound file.
std::vector<SoundSourceChoice> SoundSourceChoices(
    const std::vector<cd::CdDriveEntry>& drives, const LiveSources& live = {});

// What a project keeps as the sound path of a live source, and back: the kind
// and device of a kept path, none for a file's path.
std::string LiveSourcePath(SoundSourceChoice::Kind kind, const std::string& device);
std::optional<SoundSourceChoice> LiveSourceOfPath(const std::string& path);

// "m:ss" (or "h:mm:ss" from an hour on).
std::string TrackLengthText(unsigned seconds);
