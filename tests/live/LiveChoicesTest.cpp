// The live sources in the open button's list, and the sound path a project
// keeps for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlugInHost.h"
#include "SoundSourceChoice.h"

namespace {

using Kind = SoundSourceChoice::Kind;

// The loaded live input module offers its default input first, then each
// device SDL names, and the choice opens the live source on that device.
TEST(LiveChoices, TheLiveInputModuleOffersItsDefaultInputFirst)
{
    PlugInHost host;
    ASSERT_EQ(host.LoadPlugIn(nullptr, 0, 0, std::string(TINTONIA_BIN_DIR) + "/liveinput.so"), 1);
    const std::vector<PlugInHost::OfferedItem> offered = host.OfferedItems();
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered[0].type, kSourcePcmNoFile);
    EXPECT_EQ(offered[0].text, "Live input (default input)");
    EXPECT_EQ(offered[0].openName, "");
    for (std::size_t i = 1; i < offered.size(); ++i)
        EXPECT_EQ(offered[i].text, "Live input: " + offered[i].openName);
    const auto choices = SoundSourceChoices(offered);
    ASSERT_EQ(choices.size(), offered.size() + 1);
    EXPECT_EQ(choices[0].kind, Kind::File);
    EXPECT_EQ(choices[1].kind, Kind::LiveInput);
    EXPECT_EQ(choices[1].device, "");
    EXPECT_EQ(host.OfferedItems().size(), offered.size()) << "the list is read afresh, not added to";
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
