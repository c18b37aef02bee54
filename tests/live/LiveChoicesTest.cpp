// The live sources in the open button's list, and the sound path a project
// keeps for them.
#include <gtest/gtest.h>

#include "SoundSourceChoice.h"

namespace {

using Kind = SoundSourceChoice::Kind;

TEST(LiveChoices, FollowTheFileAndTheDiscsDefaultInputFirst)
{
    cd::CdDriveEntry drive;
    drive.device = "/dev/sr0";
    LiveSources live;
    live.soundInput = true;
    live.soundInputs = {"USB Microphone"};
    live.midiPorts = {"Tintonia"};
    const auto choices = SoundSourceChoices({drive}, live);
    ASSERT_EQ(choices.size(), 5u);
    EXPECT_EQ(choices[0].kind, Kind::File);
    EXPECT_EQ(choices[1].text, "Audio CD (/dev/sr0): no audio disc");
    EXPECT_EQ(choices[2].text, "Live input (default input)");
    EXPECT_EQ(choices[2].device, "");
    EXPECT_EQ(choices[3].text, "Live input: USB Microphone");
    EXPECT_EQ(choices[3].device, "USB Microphone");
    EXPECT_EQ(choices[4].kind, Kind::MidiKeyboard);
    EXPECT_EQ(choices[4].device, "Tintonia");

    EXPECT_EQ(SoundSourceChoices({}, LiveSources{}).size(), 1u) << "no live plug-in, no sequencer: the file alone";
}

TEST(LiveChoices, AProjectsPathNamesTheKindAndDeviceAndFilesStayFiles)
{
    for (const auto& [kind, device] :
        {std::pair{Kind::LiveInput, std::string()}, std::pair{Kind::LiveInput, std::string("USB Microphone")},
            std::pair{Kind::MidiKeyboard, std::string("Tintonia")}}) {
        const auto back = LiveSourceOfPath(LiveSourcePath(kind, device));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->kind, kind);
        EXPECT_EQ(back->device, device);
    }
    for (const char* path : {"", "/home/me/song.mp3", "song.wav", "/tmp/<live input>.wav"})
        EXPECT_FALSE(LiveSourceOfPath(path).has_value()) << path;
}

}  // namespace
