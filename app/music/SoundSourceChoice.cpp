#include "SoundSourceChoice.h"

#include <cstdio>

std::string TrackLengthText(unsigned seconds)
{
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return text;
}

std::vector<SoundSourceChoice> SoundSourceChoices(const std::vector<cd::CdDriveEntry>& drives)
{
    std::vector<SoundSourceChoice> choices{{"Sound file...", {}, true}};
    for (const cd::CdDriveEntry& drive : drives) {
        const std::string name = "Audio CD (" + (drive.description.empty() ? drive.device : drive.description) + ")";
        bool any = false;
        for (const cd::CdTrackEntry& track : drive.tracks) {
            if (track.data)
                continue;
            char number[8];
            std::snprintf(number, sizeof number, "%02d", track.number);
            choices.push_back(
                {name + ": Track " + number + "  " + TrackLengthText(track.seconds), track.fileName, true});
            any = true;
        }
        if (!any)
            choices.push_back({name + ": no audio disc", {}, false});
    }
    return choices;
}
