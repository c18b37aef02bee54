// The preview window under the offscreen platform: the sample picture, fills
// with undo through clicks, and the save question before a dropped file.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ConsonaPreview.h"
#include "ControlImages.h"
#include "SchemeState.h"
#include "ui/Dialogs.h"
#include "ui/UiHarness.h"

namespace harness = ui::harness;
namespace fs = std::filesystem;

namespace {

class PreviewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness::EnsureApplication();
        const std::string setup = std::string(TINTONIA_BIN_DIR) + "/SetUp/";
        LoadControlImages((setup + "UI_ControlIcon.ini").c_str(), (setup + "Image/Image1.cif").c_str());
        ui::SetMessageBoxHook([this](const std::string& text, const std::string&, unsigned) {
            boxes_.push_back(text);
            return answer_;
        });
        sample_ = setup + "Preview_Samples/House.bmp";
        ASSERT_TRUE(preview_.Create({50, 50, 510, 450}, nullptr, ui::WS_POPUP));
        harness::ShowTop(preview_);
        const std::array<uint32_t, 7> scheme{ui::Rgb(255, 0, 0), ui::Rgb(0, 0, 255)};
        preview_.SetSchemeColors(scheme, 2);
    }
    void TearDown() override
    {
        preview_.Destroy();
        harness::Pump();
        ui::SetMessageBoxHook(nullptr);
        ui::SetFileDialogHook(nullptr);
    }

    CConsonaPreview preview_;
    std::string sample_;
    std::vector<std::string> boxes_;
    int answer_ = ui::IDOK;
};

TEST_F(PreviewWindow, SampleShowsItsPlacesInTheScheme)
{
    ASSERT_TRUE(preview_.OpenSample(sample_));
    EXPECT_EQ(preview_.StatusText(), "369.1 KB|420x300x24b|bmp|100%");
    // The sky is the first place: the brighter scheme colour, red, paints it.
    EXPECT_EQ(preview_.Document().Output().GetPixel(5, 5), ui::Rgb(255, 0, 0));
    EXPECT_EQ(preview_.Document().Output().GetPixel(5, 295), ui::Rgb(0, 0, 255));
    const ui::Image shot = harness::Grab(preview_);
    const ViewPlacement v = PlaceView(460, 400 - 60, 420, 300, 10, 0, 0);
    EXPECT_EQ(shot.GetPixel(v.offsetX + 5, 40 + v.offsetY + 5), ui::Rgb(255, 0, 0));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(PreviewWindow, FillToolClickAndUndo)
{
    ASSERT_TRUE(preview_.OpenSample(sample_));
    harness::Click(preview_, {90, 15});  // the fill tool
    EXPECT_EQ(preview_.Tool(), 3);
    const ViewPlacement v = PlaceView(460, 340, 420, 300, 10, 0, 0);
    // The door is in no place of a two-colour scheme: painted at once.
    harness::Click(preview_, {v.offsetX + 210, 40 + v.offsetY + 220});
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(preview_.Document().Output().GetPixel(210, 220), ui::Rgb(255, 0, 0)) << "paint colour starts red";
    EXPECT_TRUE(preview_.CanUndo());
    preview_.Undo();
    EXPECT_EQ(preview_.Document().Output().GetPixel(210, 220), ui::Rgb(110, 80, 60));
    preview_.Redo();
    EXPECT_EQ(preview_.Document().Output().GetPixel(210, 220), ui::Rgb(255, 0, 0));
    // The sky belongs to a place: the question comes, and No changes nothing.
    answer_ = ui::IDNO;
    harness::Click(preview_, {v.offsetX + 5, 40 + v.offsetY + 5});
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("auto-colored"), std::string::npos);
    EXPECT_TRUE(preview_.Document().Places().At(0).HasArea());
}

TEST_F(PreviewWindow, ShiftClickMakesAPlaceAndCtrlClickFreesIt)
{
    ASSERT_TRUE(preview_.OpenSample(sample_));
    const std::array<uint32_t, 7> scheme{ui::Rgb(255, 0, 0), ui::Rgb(0, 0, 255), ui::Rgb(0, 255, 0),
        ui::Rgb(255, 255, 0), ui::Rgb(9, 9, 9), ui::Rgb(0, 255, 255), ui::Rgb(255, 0, 255)};
    preview_.SetSchemeColors(scheme, 7);
    ASSERT_TRUE(preview_.Document().RemovePlaceAt(5, 5));
    EXPECT_EQ(preview_.Document().Seeds().size(), 6u);
    const ViewPlacement v = PlaceView(460, 340, 420, 300, 10, 0, 0);
    const ui::Point sky{v.offsetX + 5, 40 + v.offsetY + 5};
    harness::Click(preview_, sky, ui::kShift);
    EXPECT_EQ(preview_.Document().Seeds().size(), 7u);
    EXPECT_TRUE(preview_.Document().Places().At(6).HasArea());
    harness::Click(preview_, sky, ui::kShift);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("already selected"), std::string::npos);
    harness::Click(preview_, sky, ui::kCtrl);
    EXPECT_EQ(preview_.Document().Seeds().size(), 6u);
}

TEST_F(PreviewWindow, CancelledSaveQuestionKeepsThePicture)
{
    ASSERT_TRUE(preview_.OpenSample(sample_));
    preview_.Document().Fill(210, 220, ui::Rgb(1, 2, 3), false);
    answer_ = ui::IDCANCEL;
    EXPECT_FALSE(preview_.OpenDroppedFile("/tmp/other.BMP"));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(preview_.LastOpened(), sample_);
    EXPECT_FALSE(preview_.OpenDroppedFile("/tmp/song.mp3")) << "not a picture";
    // Save As cancelled: the picture's path is as it was.
    ui::SetFileDialogHook([](const ui::FileDialogRequest&) { return ui::FileDialogResult{}; });
    preview_.SaveAs();
    EXPECT_EQ(preview_.LastOpened(), sample_);
}

}  // namespace
