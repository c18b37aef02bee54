// The Lights dialog through the harness: turning on with fields that cannot be
// sent, then with good ones; a change while on; closing writes the settings.
// The target is the loopback, so nothing leaves the machine.
#include <gtest/gtest.h>

#include <filesystem>

#include "LightSettingsFile.h"
#include "LightsDlg.h"
#include "ui/UiHarness.h"

namespace {

TEST(LightsDialog, TurnsOnOnlyWithGoodFieldsAndKeepsWhatItSent)
{
    ui::harness::EnsureApplication();
    // A folder named after the process id keeps parallel runs apart; it is removed only when the
    // test runs to the end.
    const auto folder = std::filesystem::temp_directory_path() / ("tna-lights-dlg-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / kLightSettingsFile).string();
    LightsOutput output;
    const uint32_t scheme[] = {0x0000ff, 0x00ff00};
    output.SetScheme(scheme, 2);
    int changes = 0;
    {
        // Each dialog lives in its own block, so it is destroyed before the output and the
        // settings file are checked.
        CLightsDlg dialog(output, path);
        dialog.onChanged = [&] { ++changes; };
        ASSERT_TRUE(dialog.Open(nullptr));
        dialog.Target().SetText("127.0.0.1");
        // With universe 0 the click must leave the output off, and the message must name the
        // universe it refused.
        dialog.Universe().SetText("0");
        ui::harness::Click(dialog.OnOffButton(), {10, 10});
        ui::harness::Pump();
        EXPECT_FALSE(output.Sending());
        EXPECT_NE(dialog.Message().find("universe 0"), std::string::npos) << dialog.Message();

        dialog.Universe().SetText("5");
        ui::harness::Click(dialog.OnOffButton(), {10, 10});
        ui::harness::Pump();
        ASSERT_TRUE(output.Sending());
        EXPECT_EQ(output.Settings().host, "127.0.0.1");
        // Two scheme colours give 2 fixtures in the description, and the output's status text must
        // match the dialog's message.
        EXPECT_EQ(dialog.Message(), "Lights: sACN universe 5, 2 fixtures");
        EXPECT_EQ(output.StatusText(), dialog.Message());
        EXPECT_GE(changes, 2);

        // While on, a choice takes effect at once.
        dialog.Layout().SetCurSel(1);
        // Selecting item 1 and sending the list-changed notification applies the Rgbw layout to
        // the running output straight away.
        dialog.Send(ui::CSN_LIST_CHANGED, dialog.Layout().AsWParam(), 1);
        EXPECT_EQ(output.Settings().layout, FixtureLayout::Rgbw);
        ui::harness::Click(dialog.CloseButton(), {10, 10});
        ui::harness::Pump();
        EXPECT_FALSE(dialog.IsVisible());
    }
    EXPECT_TRUE(output.Sending()) << "closing the dialog leaves the lights on";
    LightSettings kept;
    ASSERT_TRUE(ReadLightSettings(path, kept));
    // The settings read back from the file must equal the ones the output is using.
    EXPECT_EQ(kept, output.Settings());

    {
        CLightsDlg dialog(output, path);
        ASSERT_TRUE(dialog.Open(nullptr));
        // A new dialog must show the kept universe 5 and layout 1; its click turns the lights off,
        // and they stay off after Escape closes it.
        EXPECT_EQ(dialog.Universe().Text(), "5");
        EXPECT_EQ(dialog.Layout().GetCurSel(), 1);
        ui::harness::Click(dialog.OnOffButton(), {10, 10});
        ui::harness::Pump();
        EXPECT_EQ(dialog.Message(), "Lights are off.");
        ui::harness::Key(ui::VK_ESCAPE, &dialog.Start());
        ui::harness::Pump();
        EXPECT_FALSE(dialog.IsVisible());
    }
    EXPECT_FALSE(output.Sending());
    std::filesystem::remove_all(folder);
}

}  // namespace
