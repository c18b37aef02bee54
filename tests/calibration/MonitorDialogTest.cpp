/*
 * Drives the monitor calibration dialog through a UI harness. Each test opens a CMonitorDlg on a
 * MonitorState, then clicks lists, sliders and buttons, pumping messages after every input. It
 * checks the controls, the painted swatches and the MonitorState the dialog returns on OK. Message
 * boxes and file dialogs are replaced by hooks that record what was asked and answer at once: the
 * file dialog returns the path in pick, or a cancel when pick is empty. Every test gets its own
 * temporary folder, and the folder's SetUp/Icm subfolder is handed to the dialog as its profile
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CalibrationFixtures.h"
#include "ControlImages.h"
#include "MonitorDlg.h"
#include "ui/Dialogs.h"
#include "ui/UiHarness.h"

using calibration::kBlue;
using calibration::kGreen;
using calibration::kRed;
using calibration_test::kSrgbPrimaries;
using calibration_test::kWidePrimaries;
using calibration_test::TestFolder;
using calibration_test::WriteProfile;
namespace fs = std::filesystem;
namespace harness = ui::harness;

namespace {

// The control images are read from the build's SetUp folder, so that folder must be present under
// the binary directory for any test here to start.
const std::string kSetup = std::string(TINTONIA_BIN_DIR) + "/SetUp/";

class MonitorDialog : public testing::Test {
protected:
    void SetUp() override
    {
        harness::EnsureApplication();
        // Static, so the images load once per process however many tests run. Each test still
        // asserts the result, and a failed ASSERT in SetUp ends that test before its body runs.
        static const bool loaded =
            LoadControlImages((kSetup + "UI_ControlIcon.ini").c_str(), (kSetup + "Image/Image1.cif").c_str());
        ASSERT_TRUE(loaded);
        folder = TestFolder("tintonia-monitordlg-");
        // Only a path: SetUp does not create it, which lets a test check what the dialog does both
        // before and after the folder exists.
        icm = folder / "SetUp" / "Icm";
        ui::SetMessageBoxHook([this](const std::string& text, const std::string&, unsigned) {
            messages.push_back(text);
            return ui::IDOK;
        });
        ui::SetFileDialogHook([this](const ui::FileDialogRequest& request) {
            requests.push_back(request);
            // An empty pick answers like a cancelled dialog, with an empty path.
            return ui::FileDialogResult{!pick.empty(), pick, 1};
        });
    }
    void TearDown() override
    {
        // Both hooks capture this, so they are cleared before the fixture goes away; otherwise a
        // later dialog could call into the members of a destroyed fixture.
        ui::SetMessageBoxHook(nullptr);
        ui::SetFileDialogHook(nullptr);
    }
    void Open(const MonitorState& state)
    {
        ASSERT_TRUE(dialog.Open(nullptr, state, icm.string()));
        harness::ShowTop(dialog);
        harness::Pump();
    }
    void Choose(ui::ListControl& list, int item)
    {
        // Clicking the face drops the list open; the item is then clicked inside the dropped list,
        // at the middle of its row.
        harness::Click(list, {5, 5});
        harness::Pump();
        ui::ListControl* open = list.DroppedList();
        ASSERT_NE(open, nullptr);
        const int h = list.ClientRect().Height() - 4;  // the face is an item and its frame high
        // For example, a face 24 pixels high gives rows of 20, so item 2 is clicked at y = 20 * 2
        // + 10 = 50.
        harness::Click(*open, {5, item * h + h / 2});
        harness::Pump();
    }
    void SlideTo(CsSlideCtrl& slider, int index)
    {
        // The index times the track's step gives the x of that position. Down and up at the same
        // point move the thumb without a drag.
        const int x = int(slider.Track().StepSize() * float(index));
        harness::MouseDown(slider, {x, 5});
        harness::MouseUp(slider, {x, 5});
        harness::Pump();
    }
    void Press(CsButtonCtrl& button)
    {
        harness::Click(button, {5, 5});
        harness::Pump();
    }

    fs::path folder, icm;
    std::vector<std::string> messages;
    std::vector<ui::FileDialogRequest> requests;
    std::string pick;
    CMonitorDlg dialog;
};

}  // namespace

TEST_F(MonitorDialog, PresetSetsSlidersAndTexts)
{
    // "Default Gamma" (stored preset 0, the second item after sRGB) with the
    // record's positions 25, 31, 4.
    Open(MonitorState());
    // A default record opens on item 1, Default Gamma, with the red slider at 30.
    EXPECT_EQ(dialog.PresetList().GetCurSel(), 1);
    EXPECT_EQ(dialog.Slider(kRed).GetPosition(), 30);
    Choose(dialog.PresetList(), 2);
    EXPECT_EQ(dialog.PresetList().GetCurSel(), 2);
    for (calibration::Channel c : {kRed, kGreen, kBlue}) {
        EXPECT_EQ(dialog.Slider(c).GetPosition(), 16);
        EXPECT_EQ(dialog.GammaLabel(c).Text(), "1.80");
    }
    Press(dialog.OkButton());
    ASSERT_TRUE(dialog.Result());
    EXPECT_DOUBLE_EQ(dialog.Result()->gammas[2], 1.8);
    // Combo item 2 is stored as preset 1: stored presets are one less than their item because sRGB
    // heads the list.
    EXPECT_EQ(dialog.Result()->settings.gammaPreset, 1);
}

TEST_F(MonitorDialog, FirstStartShowsTheSrgbPreset)
{
    Open(MonitorState::Srgb());
    EXPECT_EQ(dialog.PresetList().GetCurSel(), 0);
    EXPECT_EQ(dialog.PresetList().GetText(0), "sRGB (IEC 61966-2-1)");
    EXPECT_EQ(dialog.GammaLabel(kGreen).Text(), "2.20");
    Press(dialog.OkButton());
    ASSERT_TRUE(dialog.Result());
    // Accepting on the sRGB item marks the result as using the sRGB curve, and gives the green
    // white share of the sRGB primaries.
    EXPECT_TRUE(dialog.Result()->SrgbCurve());
    EXPECT_NEAR(dialog.Result()->weights[1], 71.52, 0.01);
}

TEST_F(MonitorDialog, GammaSliderSelectsUserGammaAndRepaintsItsSwatch)
{
    Open(MonitorState());
    const ui::Rect red = CMonitorDlg::SwatchRect(0);
    const ui::Point inner{red.left + 20, red.top + 11};  // an odd row: the test level, not a stripe
    // 193 is the test level of red position 30, the same level MonitorRulesTest expects for
    // Default Gamma. The row below it is a black stripe.
    EXPECT_EQ(harness::Grab(dialog).GetPixel(inner.x, inner.y), ui::Rgb(193, 0, 0));
    EXPECT_EQ(harness::Grab(dialog).GetPixel(red.left + 2, red.top + 2), ui::Rgb(186, 0, 0));
    EXPECT_EQ(harness::Grab(dialog).GetPixel(inner.x, inner.y + 1), ui::Rgb(0, 0, 0));

    SlideTo(dialog.Slider(kRed), 10);
    EXPECT_EQ(dialog.Slider(kRed).GetPosition(), 10);
    // Moving any slider switches the list to the UserGamma item.
    EXPECT_EQ(dialog.PresetList().GetCurSel(), 4);
    EXPECT_EQ(dialog.PresetList().GetText(4), "UserGamma");
    EXPECT_EQ(dialog.GammaLabel(kRed).Text(), "1.50");
    // The swatch is repainted at once with the test level of position 10.
    EXPECT_EQ(harness::Grab(dialog).GetPixel(inner.x, inner.y), ui::Rgb(160, 0, 0));

    // Single gamma hides red and blue and greys the green swatch.
    harness::Click(dialog.SingleCheck(), {5, 5});
    harness::Pump();
    EXPECT_FALSE(dialog.Slider(kRed).IsVisible());
    EXPECT_FALSE(dialog.GammaLabel(kBlue).IsVisible());
    EXPECT_EQ(dialog.GammaLabel(kGreen).Text(), "1.00");
    const ui::Rect green = CMonitorDlg::SwatchRect(1);
    // With single gamma the green swatch turns grey, both at its edge and in its test row. 127 is
    // the test level of gamma 1.00.
    EXPECT_EQ(harness::Grab(dialog).GetPixel(green.left + 2, green.top + 2), ui::Colour(0xBABABA));
    EXPECT_EQ(harness::Grab(dialog).GetPixel(green.left + 20, green.top + 11), ui::Rgb(127, 127, 127));
    Press(dialog.OkButton());
    ASSERT_TRUE(dialog.Result());
    EXPECT_DOUBLE_EQ(dialog.Result()->gammas[0], 1.5);  // single gamma alone changes no gamma
    EXPECT_EQ(dialog.Result()->settings.singleGamma, 1);
}

TEST_F(MonitorDialog, WhitePointAndProfileSetTheMatrices)
{
    WriteProfile(folder / "srgb.icc", kSrgbPrimaries);
    Open(MonitorState());
    // Item 2 is the default white point; the weights below are computed against it.
    EXPECT_EQ(dialog.WhitePointList().GetCurSel(), 2);
    pick = (folder / "srgb.icc").string();
    Press(dialog.LoadButton());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Open ICC File");
    ASSERT_EQ(requests[0].filters.size(), 1u);
    EXPECT_EQ(requests[0].filters[0].patterns, "*.icm;*.icc");
    EXPECT_TRUE(requests[0].flags & ui::OFN_FILEMUSTEXIST);
    // The description is the profile's file name without its extension.
    EXPECT_EQ(dialog.Rules().Description(), "srgb");
    EXPECT_TRUE(messages.empty());

    // Going to 9300K and back to item 2 before OK checks that a white point change keeps the
    // loaded profile's matrix: the weights still come out as the sRGB shares.
    Choose(dialog.WhitePointList(), 4);
    EXPECT_EQ(dialog.Rules().Working().whitePointName, "9300K");
    Choose(dialog.WhitePointList(), 2);
    Press(dialog.OkButton());
    ASSERT_TRUE(dialog.Result());
    EXPECT_NEAR(dialog.Result()->weights[0], 21.3, 0.1);
    EXPECT_NEAR(dialog.Result()->weights[1], 71.5, 0.1);
    EXPECT_NEAR(dialog.Result()->weights[2], 7.2, 0.1);
    // The profile now lives where the settings file will look for it.
    EXPECT_TRUE(fs::exists(icm / "srgb.icc"));
    // OK copies the profile into the Icm folder and points profilePath at the copy.
    EXPECT_TRUE(fs::equivalent(dialog.Result()->profilePath, icm / "srgb.icc"));
}

TEST_F(MonitorDialog, ProfileThatCannotBeReadIsReported)
{
    Open(MonitorState());
    pick = (folder / "gone.icc").string();
    Press(dialog.LoadButton());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The monitor profile " + pick + " does not exist or cannot be read.");
    // A failed load keeps the description as it was, here none.
    EXPECT_EQ(dialog.Rules().Description(), "");
    // Without a profile no read is tried: choosing a white point says nothing.
    Choose(dialog.WhitePointList(), 0);
    EXPECT_EQ(messages.size(), 1u);
    // The file dialog starts in the settings' profile folder once it exists.
    fs::create_directories(icm);
    // Cleared so this second press is answered as a cancel; only the request it sends is checked.
    pick.clear();
    Press(dialog.LoadButton());
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].initialDir, icm.string());
    ASSERT_FALSE(requests[1].places.empty());
    EXPECT_EQ(requests[1].places[0], icm.string());
}

TEST_F(MonitorDialog, CancelKeepsEveryField)
{
    WriteProfile(folder / "wide.icc", kWidePrimaries);
    MonitorState before;
    before.settings.gammaPreset = 3;
    Open(before);
    pick = (folder / "wide.icc").string();
    Press(dialog.LoadButton());
    SlideTo(dialog.Slider(kBlue), 5);
    Choose(dialog.WhitePointList(), 0);
    ASSERT_EQ(dialog.Rules().Description(), "wide");
    Press(dialog.CancelButton());
    EXPECT_TRUE(dialog.Closed());
    EXPECT_FALSE(dialog.Result());
    // Cancel drops the loaded profile as well: nothing is copied into the Icm folder, which only
    // OK does.
    EXPECT_FALSE(fs::exists(icm / "wide.icc"));
}

TEST_F(MonitorDialog, EscapeCancelsAndEnterAccepts)
{
    Open(MonitorState());
    harness::Key(ui::VK_ESCAPE, &dialog);
    harness::Pump();
    EXPECT_TRUE(dialog.Closed());
    EXPECT_FALSE(dialog.Result());

    // A fresh dialog, because the first one is closed after Escape.
    CMonitorDlg second;
    ASSERT_TRUE(second.Open(nullptr, MonitorState(), icm.string()));
    harness::ShowTop(second);
    harness::Key(ui::VK_RETURN, &second);
    harness::Pump();
    EXPECT_TRUE(second.Result());
}
