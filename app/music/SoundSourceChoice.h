#pragma once
// What the music panel's open button offers when the machine has a CD drive:
// a sound file (the file dialog), then the audio tracks of the discs in the
// drives by number and length. Data tracks are left out (they hold no sound);
// a drive without a readable disc is shown, but cannot be chosen. Without a
// drive there is nothing to choose and the file dialog opens directly.
#include <string>
#include <vector>

#include "CdTrackList.h"

struct SoundSourceChoice {
    std::string text;      // as listed
    std::string fileName;  // the name the CD source opens; empty: the file dialog
    bool selectable = true;
};

// The first entry is always the sound file.
std::vector<SoundSourceChoice> SoundSourceChoices(const std::vector<cd::CdDriveEntry>& drives);

// "m:ss" (or "h:mm:ss" from an hour on).
std::string TrackLengthText(unsigned seconds);
