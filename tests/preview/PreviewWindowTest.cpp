// The preview window under the offscreen platform: the sample picture, fills
// with undo through clicks, and the save question before a dropped file.
#include <gtest/gtest.h>

#include <QCursor>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <utility>

#include "ColorSystem.h"
#include "ConsonaPreview.h"
#include "ConsonaSystem.h"
#include "ControlImages.h"
#include "MetaFixtures.h"
#include "MetaWriter.h"
#include "PictureFiles.h"
#include "RegionOps.h"
#include "SchemeExtraction.h"
#include "SchemeState.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"
#include "ui/PopupMenu.h"
#include "ui/Print.h"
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
    EXPECT_EQ(preview_.Popup(), nullptr) << "the sample comes with its places";
    EXPECT_EQ(preview_.StatusText(), "369.1 KB|420x300x24b|bmp|100%");
    // The sky is the first place: the brighter scheme colour, red, paints it.
    EXPECT_EQ(preview_.Document().Output().GetPixel(5, 5), ui::Rgb(255, 0, 0));
    EXPECT_EQ(preview_.Document().Output().GetPixel(5, 295), ui::Rgb(0, 0, 255));
    const ui::Image shot = harness::Grab(preview_);
    const ViewPlacement v = PlaceView(460, 400 - 60, 420, 300, 10, 0, 0);
    EXPECT_EQ(shot.GetPixel(v.offsetX + 5, 40 + v.offsetY + 5), ui::Rgb(255, 0, 0));
    EXPECT_TRUE(boxes_.empty());
}

// Step after step of a dragged slider, at every zoom, the view paints the
// sky in the colour its place has now.
TEST_F(PreviewWindow, EachSchemeStepRepaintsTheViewAtAnyZoom)
{
    ASSERT_TRUE(preview_.OpenSample(sample_));
    const std::array<uint32_t, 7> steps[] = {{ui::Rgb(0, 200, 0), ui::Rgb(0, 0, 90)},
        {ui::Rgb(0, 220, 20), ui::Rgb(0, 0, 80)}, {ui::Rgb(240, 240, 0), ui::Rgb(90, 0, 0)}};
    for (int zoom : {5, 10, 20}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom * 10) + " %");
        preview_.Document().SetZoom(zoom);
        for (const auto& colours : steps) {
            preview_.SetSchemeColors(colours, 2);
            const ui::Image shot = harness::Grab(preview_);
            const ViewPlacement v = PlaceView(460, 340, 420, 300, zoom, 0, 0);
            const uint32_t sky = std::as_const(preview_.Document()).Places().Colours()[0];
            EXPECT_EQ(sky, colours[0]) << "the brighter colour paints the sky";
            EXPECT_EQ(shot.GetPixel(v.destLeft + 6, 40 + v.destTop + 4), sky);
        }
    }
}

TEST_F(PreviewWindow, FillToolClickAndUndo)
{
    ASSERT_TRUE(preview_.OpenSample(sample_));
    harness::ClickAt(preview_, {90, 15});  // the fill tool's button
    harness::Pump();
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

TEST_F(PreviewWindow, ScrollBarsFollowTheZoomedPicture)
{
    ASSERT_TRUE(preview_.OpenSample(sample_));
    const int viewBottom = 400 - kPreviewStatusHeight;
    ui::Image shot = harness::Grab(preview_);
    EXPECT_NE(shot.GetPixel(100, viewBottom - 5), ui::Palette::kRule) << "no bar at 100%";
    preview_.Document().SetZoom(30);
    preview_.Invalidate();
    shot = harness::Grab(preview_);
    const ViewPlacement v = PlaceView(460, 340, 420, 300, 30, 0, 0);
    const ScrollBar bar = PlaceScrollBar(v, 460, 340, false);
    ASSERT_TRUE(bar.shown);
    EXPECT_EQ(shot.GetPixel(bar.thumb.right + 10, 40 + bar.track.top + 5), ui::Palette::kRule);
    EXPECT_EQ(shot.GetPixel(bar.thumb.left + 10, 40 + bar.track.top + 5), ui::Palette::kShade);
    // Dragging the thumb 50 pixels right scrolls the picture in step.
    const ui::Point grip{bar.thumb.left + 10, 40 + bar.track.top + 5};
    harness::MouseDown(preview_, grip);
    harness::MouseMove(preview_, {grip.x + 50, grip.y});
    harness::MouseUp(preview_, {grip.x + 50, grip.y});
    EXPECT_EQ(preview_.Scroll().x, ScrollForThumbDrag(bar, v, 460, 340, 0, 50));
    EXPECT_GT(preview_.Scroll().x, 0);
    // A click below the vertical thumb pages down by the view's height.
    const ScrollBar side = PlaceScrollBar(v, 460, 340, true);
    harness::Click(preview_, {side.track.left + 5, 40 + side.track.bottom - 5});
    EXPECT_EQ(preview_.Scroll().y, 340);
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

// The coloration-area popup over a 40 x 30 picture of three flat bands:
// rows 0-4 (200 pixels), 5-19 (600) and 20-29 (400). The thumbnail shows the
// picture at its own size.
class ColorationPopup : public PreviewWindow {
protected:
    void SetUp() override
    {
        PreviewWindow::SetUp();
        dir_ = fs::temp_directory_path() / ("tna-popup-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        ui::Image bands(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) bands.SetPixel(x, y, y < 5 ? kTop : y < 20 ? kMiddle : kBottom);
        picture_ = (dir_ / "bands.bmp").string();
        ASSERT_TRUE(SaveRasterPicture(picture_, bands));
        const std::array<uint32_t, 7> scheme{ui::Rgb(255, 0, 0), ui::Rgb(0, 255, 0), ui::Rgb(0, 0, 255)};
        preview_.SetSchemeColors(scheme, 3);
    }
    void TearDown() override
    {
        PreviewWindow::TearDown();
        fs::remove_all(dir_);
    }
    // A picture point in the popup's client pixels.
    ui::Point OnThumbnail(int x, int y) { return {popup().ViewRect().left + x, popup().ViewRect().top + y}; }
    ui::Point OnRow(int row)
    {
        const ui::Rect cell = CSchemeRgnList::CellRect(row);
        return {popup().ListRect().left + cell.left + 20, popup().ListRect().top + 20};
    }
    void Click(ui::Point p, ui::Modifiers mods = {})
    {
        harness::ClickAt(popup(), p, mods);
        harness::Pump();
    }
    CColorSchemeSelection& popup() { return *preview_.Popup(); }

    static constexpr uint32_t kTop = ui::Rgb(200, 180, 40), kMiddle = ui::Rgb(40, 90, 160),
                              kBottom = ui::Rgb(90, 60, 30);
    fs::path dir_;
    std::string picture_;
};

TEST_F(ColorationPopup, PickedAreasAreAppliedLargestFirst)
{
    ASSERT_TRUE(preview_.OpenFile(picture_));
    ASSERT_NE(preview_.Popup(), nullptr) << "an opened picture goes to the popup";
    EXPECT_FALSE(preview_.IsWindowEnabled());
    EXPECT_EQ(popup().List().Rows().Current(), 0);
    Click(OnThumbnail(5, 2));
    EXPECT_EQ(popup().List().Rows().Row(0).area, 200);
    Click(OnRow(1));
    EXPECT_EQ(popup().List().Rows().Current(), 1);
    Click(OnThumbnail(5, 10));
    EXPECT_EQ(popup().List().Rows().Row(1).area, 600);
    // The list shows each row's area in the colour that was clicked.
    const ui::Image list = harness::Grab(popup().List());
    const ui::Rect cell = CSchemeRgnList::CellRect(1);
    EXPECT_EQ(list.GetPixel(cell.left + 25, cell.top + 25), kMiddle);

    Click({popup().ApplyRect().left + 10, popup().ApplyRect().top + 10});
    harness::Pump();
    EXPECT_EQ(preview_.Popup(), nullptr);
    EXPECT_TRUE(preview_.IsWindowEnabled());
    // Brightest first over the largest area: green on the middle band, red on the top.
    const ui::Image& out = preview_.Document().Output();
    EXPECT_EQ(out.GetPixel(5, 10), ui::Rgb(0, 255, 0));
    EXPECT_EQ(out.GetPixel(5, 2), ui::Rgb(255, 0, 0));
    EXPECT_EQ(out.GetPixel(5, 25), kBottom);
    const ui::Image shot = harness::Grab(preview_);
    const ViewPlacement v = PlaceView(460, 340, 40, 30, preview_.Document().Zoom(), 0, 0);
    const int zoom = preview_.Document().Zoom();
    EXPECT_EQ(shot.GetPixel(v.offsetX + 5 * zoom / 10, 40 + v.offsetY + 10 * zoom / 10), ui::Rgb(0, 255, 0));
    EXPECT_TRUE(boxes_.empty());

    // Reopened, the popup shows the places in their rows again.
    ASSERT_TRUE(preview_.SelectColorationArea());
    EXPECT_EQ(popup().List().Rows().Row(0).area, 600);
    EXPECT_EQ(popup().List().Rows().Row(1).area, 200);
}

TEST_F(ColorationPopup, RefusedPickAndMarchingAnts)
{
    ASSERT_TRUE(preview_.OpenFile(picture_));
    Click(OnThumbnail(5, 10));
    Click(OnRow(2));
    EXPECT_TRUE(popup().View().Picker().Selection().IsEmpty()) << "the new row's (empty) area is shown";
    Click(OnThumbnail(5, 10), ui::kShift);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], "This area is already selected. Please select other area.");
    EXPECT_FALSE(popup().List().Rows().Row(2).HasArea());
    // A plain click on another row's area chooses that row and keeps its area.
    Click(OnThumbnail(5, 10));
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(popup().List().Rows().Current(), 0);
    EXPECT_EQ(popup().List().Rows().Row(0).area, 600);
    Click(OnRow(2));
    // Shift adds the top band to the third row; the outline runs round both.
    Click(OnThumbnail(5, 2));
    Click(OnThumbnail(5, 25), ui::kShift);
    EXPECT_EQ(popup().List().Rows().Row(2).area, 600);
    const ui::Image view = harness::Grab(popup().View());
    for (ui::Point p : {ui::Point{0, 0}, ui::Point{39, 29}, ui::Point{0, 25}}) {
        const uint32_t c = view.GetPixel(p.x, p.y);
        EXPECT_TRUE(c == ui::Rgb(0, 0, 0) || c == ui::Rgb(255, 255, 255)) << p.x << "," << p.y;
    }
    EXPECT_EQ(view.GetPixel(5, 25), kBottom) << "inside the area the picture shows";
    EXPECT_EQ(view.GetPixel(5, 10), kMiddle);

    // The pointer shows the mode a click would use.
    const struct {
        ui::Modifiers mods;
        SelectionMode mode;
    } modes[] = {{ui::kShift, SelectionMode::Add}, {ui::kAlt, SelectionMode::Subtract}, {{}, SelectionMode::Replace}};
    for (const auto& m : modes) {
        harness::MouseMove(popup().View(), {5, 5}, m.mods);
        EXPECT_EQ(popup().View().CursorMode(), m.mode);
        EXPECT_EQ(popup().View().Widget()->cursor().shape(), Qt::BitmapCursor);
    }
}

TEST_F(ColorationPopup, OpenAndCloseTakeThePopupDownFirst)
{
    ASSERT_TRUE(preview_.OpenFile(picture_));
    Click(OnThumbnail(5, 2));
    // Another picture while the popup is open: the popup goes and comes back for the new picture.
    ui::Image wide(60, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) wide.SetPixel(x, y, x < 30 ? kTop : kBottom);
    const std::string other = (dir_ / "wide.bmp").string();
    ASSERT_TRUE(SaveRasterPicture(other, wide));
    ASSERT_TRUE(preview_.OpenFile(other));
    ASSERT_NE(preview_.Popup(), nullptr);
    EXPECT_EQ(popup().View().Picker().Thumb().p, 60);
    EXPECT_FALSE(popup().List().Rows().Row(0).HasArea());
    // Closed through its frame: nothing applied, the preview usable again.
    popup().DispatchClose();
    harness::Pump();
    EXPECT_EQ(preview_.Popup(), nullptr);
    EXPECT_TRUE(preview_.IsWindowEnabled());
    EXPECT_FALSE(preview_.Document().Places().AnyArea());
    ASSERT_TRUE(preview_.SelectColorationArea());
    preview_.Close();
    EXPECT_EQ(preview_.Popup(), nullptr);
    EXPECT_TRUE(preview_.IsWindowEnabled());
}

TEST_F(PreviewWindow, PlacesAreOrderedOnTheMonitorSetUp)
{
    ShellObjects& shell = Shell();
    shell.colors = std::make_unique<ColorSystem>();
    shell.setup = std::make_unique<CSetupData>(*shell.colors, std::string(TINTONIA_BIN_DIR) + "/SetUp/");
    // A monitor on which blue is the brightest primary.
    shell.setup->monitor.weights[0] = 10;
    shell.setup->monitor.weights[1] = 10;
    shell.setup->monitor.weights[2] = 80;
    ASSERT_TRUE(preview_.OpenSample(sample_));
    const std::array<uint32_t, 7> scheme{ui::Rgb(255, 0, 0), ui::Rgb(0, 0, 255)};
    preview_.SetSchemeColors(scheme, 2);
    EXPECT_EQ(preview_.Document().Output().GetPixel(5, 5), ui::Rgb(0, 0, 255)) << "the brightest colour on the sky";
    shell.Release();
}

TEST_F(PreviewWindow, MenuButtonOffersThePictureCommands)
{
    std::vector<ui::ShownMenuItem> shown;
    int choice = 0;
    ui::SetPopupMenuHook([&](const std::vector<ui::ShownMenuItem>& items) {
        shown = items;
        return choice;
    });
    harness::ClickAt(preview_, {437, 12});
    harness::Pump();
    auto state = [&](const std::string& text) {
        for (auto item : shown) {
            std::erase(item.text, '&');  // the menu's mnemonics
            if (item.text == text)
                return item.state.enabled;
        }
        ADD_FAILURE() << text << " not in the menu";
        return false;
    };
    EXPECT_TRUE(state("Open"));
    EXPECT_FALSE(state("Save")) << "no picture yet";
    EXPECT_FALSE(state("Select The Coloration Area"));
    ASSERT_TRUE(preview_.OpenSample(sample_));
    choice = 32818;  // Select The Coloration Area
    harness::ClickAt(preview_, {437, 12});
    harness::Pump();
    EXPECT_TRUE(state("Save"));
    EXPECT_FALSE(state("Refresh Coloration")) << "nothing filled or changed";
    ASSERT_NE(preview_.Popup(), nullptr);
    EXPECT_EQ(preview_.Popup()->List().Rows().Row(0).area, RegionOps::Area(preview_.Document().Places().At(0).applied));
    EXPECT_GT(preview_.Popup()->List().Rows().Row(0).area, 0);
    preview_.ClosePopup();
    // Print Preview shows the coloured picture an inch from the corner, four inches wide.
    ui::Image page;
    ui::SetPrintPreviewHook([&](const ui::Image& printed) { page = printed; });
    choice = 32821;
    harness::ClickAt(preview_, {437, 12});
    harness::Pump();
    ui::SetPrintPreviewHook(nullptr);
    ASSERT_TRUE(page.IsValid());
    EXPECT_EQ(page.GetPixel(72 + 8, 72 + 8), preview_.Document().Output().GetPixel(12, 12));
    EXPECT_EQ(page.GetPixel(72 + 288 + 4, 80), ui::Rgb(255, 255, 255));
    EXPECT_EQ(page.GetPixel(80, 72 + 206 + 4), ui::Rgb(255, 255, 255));
    // Print names the job by the picture's file name, from which the dialog
    // makes the name of a PDF to print to: never a path in a path.
    std::string job;
    ui::SetPrintDialogHook([&](const std::string& name) {
        job = name;
        return std::optional<ui::PrintTarget>();
    });
    choice = 32820;  // Print
    harness::ClickAt(preview_, {437, 12});
    harness::Pump();
    ui::SetPrintDialogHook(nullptr);
    EXPECT_EQ(job, fs::path(sample_).filename().string());
    ui::SetPopupMenuHook(nullptr);
}

TEST_F(PreviewWindow, SchemeFromPictureHandsOnThePicturesColours)
{
    std::vector<ui::ShownMenuItem> shown;
    ui::SetPopupMenuHook([&](const std::vector<ui::ShownMenuItem>& items) {
        shown = items;
        return 32824;  // Scheme From Picture
    });
    std::vector<std::pair<std::vector<uint32_t>, std::string>> taken;
    preview_.onSchemeTaken = [&](const std::array<uint32_t, 7>& colours, int count, const std::string& name) {
        taken.push_back({{colours.begin(), colours.begin() + count}, name});
    };
    auto entry = [&] {
        for (const auto& item : shown)
            if (item.text == "Sc&heme From Picture")
                return item.state.enabled;
        ADD_FAILURE() << "Scheme From Picture not in the menu";
        return true;
    };
    harness::ClickAt(preview_, {437, 12});
    harness::Pump();
    EXPECT_FALSE(entry()) << "no picture yet";
    EXPECT_TRUE(taken.empty());

    ASSERT_TRUE(preview_.OpenSample(sample_));
    harness::ClickAt(preview_, {437, 12});
    harness::Pump();
    ui::SetPopupMenuHook(nullptr);
    EXPECT_TRUE(entry());
    // As many colours as the picture has places (not the two of the scheme
    // shown), from the picture as read (not as painted).
    int places = 0;
    for (int i = 0; i < kPlaceCount; ++i) places += preview_.Document().Places().At(i).HasArea() ? 1 : 0;
    ASSERT_GT(places, 2);
    MonitorState monitor;
    std::vector<ExtractedColour> expected =
        ClusterColours(PictureColours(preview_.Document().Reference()), places, monitor);
    OrderAsPlaces(expected, 0, monitor);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].second, "From House.bmp");
    ASSERT_EQ(taken[0].first.size(), size_t(places));
    for (size_t i = 0; i < size_t(places); ++i) EXPECT_EQ(taken[0].first[i], expected[i].colour) << i;
    EXPECT_TRUE(boxes_.empty());

    // A picture of one colour cannot make a scheme: it says so and hands on nothing.
    const std::string flat = ::testing::TempDir() + "extract-flat.bmp";
    ui::Image picture(40, 30);
    picture.Fill(ui::Rgb(90, 140, 200));
    ASSERT_TRUE(SaveRasterPicture(flat, picture));
    preview_.Close();
    ASSERT_TRUE(preview_.OpenSample(flat));
    EXPECT_FALSE(preview_.SchemeFromPicture());
    EXPECT_EQ(taken.size(), 1u);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("one colour only"), std::string::npos) << boxes_[0];
}

TEST_F(PreviewWindow, SwatchOpensTheColourPickerForTheFillColour)
{
    ShellObjects& shell = Shell();
    shell.colors = std::make_unique<ColorSystem>();
    shell.setup = std::make_unique<CSetupData>(*shell.colors, std::string(TINTONIA_BIN_DIR) + "/SetUp/");
    shell.consona = std::make_unique<ConsonaSystem>();
    ASSERT_TRUE(preview_.OpenSample(sample_));
    harness::ClickAt(preview_, {128, 18});
    ASSERT_NE(preview_.ColourPicker(), nullptr);
    EXPECT_FALSE(preview_.IsWindowEnabled());
    CColorPicker& picker = *preview_.ColourPicker();
    EXPECT_EQ(picker.Colour(), ui::Rgb(255, 0, 0)) << "it starts from the paint colour";
    CsEditCtrl& hex = picker.FieldCtrl(CColorPicker::Hex);
    hex.SetFocus();
    hex.SetSel(0, -1);
    harness::Type("00FF00", &hex);
    harness::Click(picker.OkButton(), {10, 10});
    harness::Pump();
    EXPECT_EQ(preview_.ColourPicker(), nullptr);
    EXPECT_TRUE(preview_.IsWindowEnabled());
    EXPECT_EQ(preview_.PaintColour(), ui::Rgb(0, 255, 0));
    EXPECT_EQ(preview_.Tool(), 3) << "the fill tool is chosen";
    shell.Release();
}

TEST_F(PreviewWindow, AltClickWithTheFillToolTakesAColourFromTheScreen)
{
    ASSERT_TRUE(preview_.OpenSample(sample_));
    preview_.SetScreenReader([](const ui::Rect& area) {
        ui::ScreenPixels pixels;
        pixels.available = true;
        pixels.image.Create(area.Width(), area.Height());
        pixels.image.Fill(ui::Rgb(10, 200, 30));
        return pixels;
    });
    preview_.SetTool(3);
    const ViewPlacement v = PlaceView(460, 340, 420, 300, 10, 0, 0);
    harness::Click(preview_, {v.offsetX + 210, 40 + v.offsetY + 220}, ui::kAlt);
    ASSERT_NE(preview_.ScreenPicker(), nullptr);
    EXPECT_FALSE(preview_.IsWindowEnabled());
    EXPECT_FALSE(preview_.CanUndo()) << "nothing filled";
    harness::MouseDown(*preview_.ScreenPicker(), {5, 5});
    harness::Pump();
    EXPECT_EQ(preview_.ScreenPicker(), nullptr);
    EXPECT_TRUE(preview_.IsWindowEnabled());
    EXPECT_EQ(preview_.PaintColour(), ui::Rgb(10, 200, 30));
    // Escape keeps the colour.
    harness::Click(preview_, {v.offsetX + 210, 40 + v.offsetY + 220}, ui::kAlt);
    ASSERT_NE(preview_.ScreenPicker(), nullptr);
    harness::Key(ui::VK_ESCAPE, preview_.ScreenPicker());
    harness::Pump();
    EXPECT_EQ(preview_.ScreenPicker(), nullptr);
    EXPECT_EQ(preview_.PaintColour(), ui::Rgb(10, 200, 30));
}

// A drawing of three rectangles sharing one blue brush (objects 0, 1, 2 from
// the left), opened in the preview and picked on object by object.
class DrawingPopup : public ColorationPopup {
protected:
    void SetUp() override
    {
        ColorationPopup::SetUp();
        drawing_ = (dir_ / "three.wmf").string();
        fixtures::WriteBytes(drawing_, fixtures::ThreeRectanglesWmf());
    }
    std::string drawing_;
};

TEST_F(DrawingPopup, ObjectsPickedInThePopupArePaintedWithTheScheme)
{
    ASSERT_TRUE(preview_.OpenFile(drawing_));
    ASSERT_NE(preview_.Popup(), nullptr);
    ASSERT_TRUE(popup().IsDrawing());
    EXPECT_TRUE(popup().IsVisible()) << "the popup shows at once";
    EXPECT_EQ(preview_.StatusText().substr(preview_.StatusText().find('|')),
        "|200x100x24b|wmf|" + ZoomText(preview_.Document().Zoom()));
    Click(OnThumbnail(30, 30));
    EXPECT_EQ(popup().DrawingView().Picker().Objects(0), std::vector<int>{0});
    EXPECT_GT(popup().List().Rows().Row(0).area, 1000);
    // The picked object is framed in the thumbnail.
    const ui::Image view = harness::Grab(popup().DrawingView());
    EXPECT_EQ(view.GetPixel(10, 30), CMetaObjectSelection::kFrame);
    EXPECT_EQ(view.GetPixel(90, 30), ui::Rgb(0, 0, 255));
    Click(OnRow(1));
    Click(OnThumbnail(150, 30));
    EXPECT_EQ(popup().DrawingView().Picker().Objects(1), std::vector<int>{2});
    Click(OnRow(2));
    Click(OnThumbnail(30, 30));
    Click(OnThumbnail(100, 80));
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0], "This area is already selected. Please select other area.");
    EXPECT_EQ(boxes_[1], "This area can not be selected. Please select other area.");
    EXPECT_TRUE(popup().DrawingView().Picker().Objects(2).empty());

    Click({popup().ApplyRect().left + 10, popup().ApplyRect().top + 10});
    harness::Pump();
    ASSERT_EQ(preview_.Popup(), nullptr);
    PreviewDocument& doc = preview_.Document();
    EXPECT_EQ(doc.PlaceObjects(0), std::vector<int>{0});
    EXPECT_EQ(doc.PlaceObjects(1), std::vector<int>{2});
    const ui::Image& out = doc.Output();
    EXPECT_EQ(out.GetPixel(30, 30), doc.Places().Colours()[0]);
    EXPECT_EQ(out.GetPixel(150, 30), doc.Places().Colours()[1]);
    EXPECT_EQ(out.GetPixel(90, 30), ui::Rgb(0, 0, 255));
    EXPECT_TRUE(doc.Modified());
    // The view draws the coloured drawing at the zoom.
    const ui::Image shot = harness::Grab(preview_);
    const int zoom = doc.Zoom();
    const ViewPlacement v = PlaceView(460, 340, 200, 100, zoom, 0, 0);
    for (const auto& [x, colour] : {std::pair{30, doc.Places().Colours()[0]}, std::pair{90, ui::Rgb(0, 0, 255)},
             std::pair{150, doc.Places().Colours()[1]}})
        EXPECT_EQ(shot.GetPixel(v.offsetX + x * zoom / 10, 40 + v.offsetY + 30 * zoom / 10), colour) << x;

    // The fill tool recolours the object under the pointer; undo gives its colour back.
    preview_.SetTool(3);
    harness::Click(preview_, {v.offsetX + 90 * zoom / 10, 40 + v.offsetY + 30 * zoom / 10});
    harness::Pump();
    EXPECT_EQ(doc.Output().GetPixel(90, 30), preview_.PaintColour());
    EXPECT_EQ(doc.Output().GetPixel(30, 30), doc.Places().Colours()[0]);
    preview_.Undo();
    EXPECT_EQ(doc.Output().GetPixel(90, 30), ui::Rgb(0, 0, 255));
    preview_.Redo();
    EXPECT_EQ(doc.Output().GetPixel(90, 30), preview_.PaintColour());

    // Save As offers the drawing formats first, then the raster ones.
    std::vector<std::string> offered;
    int choice = 2;
    ui::SetFileDialogHook([&](const ui::FileDialogRequest& request) {
        offered.clear();
        for (const ui::FileFilter& f : request.filters) offered.push_back(f.patterns);
        // No extension typed: the chosen entry's is added.
        return ui::FileDialogResult{true, (dir_ / "saved").string(), choice};
    });
    preview_.SaveAs();
    ASSERT_GE(offered.size(), 3u);
    EXPECT_EQ(offered[0], "*.emf");
    EXPECT_EQ(offered[1], "*.wmf");
    EXPECT_TRUE(fs::exists(dir_ / "saved.wmf"));
    EXPECT_EQ(preview_.LastOpened(), (dir_ / "saved.wmf").string());
    EXPECT_EQ(doc.Kind(), 2);

    // Reopened, the popup has each place's objects in its row.
    ASSERT_TRUE(preview_.SelectColorationArea());
    EXPECT_EQ(popup().DrawingView().Picker().Objects(1), std::vector<int>{2});
    preview_.ClosePopup();

    // A file that cannot be read is named, and the drawing stays.
    const std::string broken = (dir_ / "broken.emf").string();
    std::ofstream(broken) << "no records here";
    boxes_.clear();
    EXPECT_FALSE(preview_.OpenFile(broken));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(broken), std::string::npos) << boxes_[0];
    EXPECT_EQ(boxes_[0].find(broken), boxes_[0].rfind(broken)) << "named twice: " << boxes_[0];
    EXPECT_EQ(preview_.LastOpened(), (dir_ / "saved.wmf").string());
    EXPECT_EQ(preview_.Document().Kind(), 2);

    // Dropped on the program, a drawing opens as well (after the save question).
    answer_ = ui::IDNO;
    ASSERT_TRUE(fs::copy_file(drawing_, dir_ / "DROPPED.WMF"));
    EXPECT_TRUE(preview_.OpenDroppedFile((dir_ / "DROPPED.WMF").string()));
    ASSERT_NE(preview_.Popup(), nullptr);
    EXPECT_TRUE(popup().IsDrawing());
    EXPECT_FALSE(preview_.Document().Places().AnyArea());
}

TEST_F(PreviewWindow, SampleDrawingOpensWithItsPlaces)
{
    const std::string harbour = std::string(TINTONIA_BIN_DIR) + "/SetUp/Preview_Samples/Harbour.wmf";
    ASSERT_TRUE(preview_.OpenFile(harbour));
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    ASSERT_NE(preview_.Popup(), nullptr);
    ASSERT_TRUE(preview_.Popup()->IsDrawing());
    int rows = 0;
    for (int k = 0; k < kPlaceCount; ++k) rows += preview_.Document().PlaceObjects(k).size() == 1 ? 1 : 0;
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(preview_.Popup()->DrawingView().Picker().Objects(0), preview_.Document().PlaceObjects(0));
}

// A saved picture counts as unchanged until the next fill or undo: closing
// right after Save or Save As asks nothing, for a photo with places and fills
// as for a drawing.
TEST_F(DrawingPopup, ClosingAfterASaveAsksNothing)
{
    const fs::path samples = fs::path(TINTONIA_BIN_DIR) / "SetUp/Preview_Samples";
    fs::copy_file(samples / "House.bmp", dir_ / "House.bmp");
    fs::copy_file(samples / "House.bmp.places.json", dir_ / "House.bmp.places.json");
    struct Case {
        std::string path;
        ui::Point fills[2];
        std::string saveAsName;
    };
    const Case cases[] = {
        {(dir_ / "House.bmp").string(), {{5, 5}, {210, 220}}, "house-2"}, {drawing_, {{30, 30}, {90, 30}}, "boxes-2"}};
    answer_ = ui::IDNO;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(preview_.OpenFile(c.path));
        preview_.ClosePopup();
        for (const ui::Point& at : c.fills)
            ASSERT_EQ(
                preview_.Document().Fill(at.x, at.y, ui::Rgb(1, 2, 3), true), PreviewDocument::FillOutcome::Painted);
        boxes_.clear();
        preview_.Save();
        EXPECT_TRUE(preview_.QueryClose());
        EXPECT_TRUE(boxes_.empty()) << "asked after Save";
        // An undo makes the picture differ from its file again; redo returns to it.
        preview_.Undo();
        EXPECT_TRUE(preview_.QueryClose());
        EXPECT_EQ(boxes_.size(), 1u);
        preview_.Redo();
        boxes_.clear();
        EXPECT_TRUE(preview_.QueryClose());
        EXPECT_TRUE(boxes_.empty()) << "asked after undo and redo";
        preview_.Undo();
        ui::SetFileDialogHook([&](const ui::FileDialogRequest&) {
            return ui::FileDialogResult{true, (dir_ / c.saveAsName).string(), 1};
        });
        preview_.SaveAs();
        ui::SetFileDialogHook(nullptr);
        boxes_.clear();
        EXPECT_TRUE(preview_.QueryClose());
        EXPECT_TRUE(boxes_.empty()) << "asked after Save As";
        preview_.Close();
    }
}

// A photo: a noisy sky over noisy ground. A click with no tolerance takes a
// speck of the sky; raised to 12 with the popup's + button, the whole sky,
// as the command line's places take it. The Remove button takes an area away
// with a plain click, the area line follows, and the tolerance is kept with
// the places.
TEST_F(ColorationPopup, ATolerancePickTakesTheWholeSkyAndRemoveTakesItAway)
{
    ui::Image photo(80, 60);
    uint32_t noise = 777;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int d = int((noise >> 16) % 9) - 4;
            photo.SetPixel(x, y, y < 40 ? ui::Rgb(74 + d, 144 + d, 217 + d) : ui::Rgb(60 + d, 110 + d, 40 + d));
        }
    const std::string path = (dir_ / "field.bmp").string();
    ASSERT_TRUE(SaveRasterPicture(path, photo));
    ASSERT_TRUE(preview_.OpenFile(path));
    CColorSchemeSelection& p = popup();
    EXPECT_EQ(p.AreaLine(), "Area: nothing picked yet");
    Click(OnThumbnail(40, 10));
    EXPECT_LT(p.List().Rows().Row(0).area, 80 * 40 / 4) << "no tolerance: a speck";
    Click(OnThumbnail(40, 10));  // a second click on it deselects
    EXPECT_EQ(p.List().Rows().Row(0).area, 0);
    Click(OnThumbnail(40, 10));
    // The + button steps evenly; the speck, clicked again with a higher
    // tolerance, regrows into the whole sky.
    const ui::Rect plus = p.TolerancePlusRect();
    for (int i = 0; i < 3; ++i) Click({plus.left + 5, plus.top + 5});
    EXPECT_EQ(p.Tolerance(), 12);
    EXPECT_EQ(p.ToleranceField().Text(), "12");
    Click(OnThumbnail(40, 10));
    EXPECT_EQ(p.List().Rows().Row(0).area, 80 * 40);
    // A typed tolerance is used as typed; a value past 255 is not taken.
    p.ToleranceField().SetFocus();
    p.ToleranceField().SetSel(0, -1);
    harness::Type("2", &p.ToleranceField());
    EXPECT_EQ(p.Tolerance(), 2);
    harness::Type("59", &p.ToleranceField());
    EXPECT_EQ(p.Tolerance(), 25);
    EXPECT_EQ(p.ToleranceField().Text(), "25");
    Click({plus.left + 5, plus.top + 5});
    EXPECT_EQ(p.Tolerance(), 28);
    for (int i = 0; i < 4; ++i) Click({p.ToleranceMinusRect().left + 5, p.ToleranceMinusRect().top + 5});
    EXPECT_EQ(p.Tolerance(), 12);
    EXPECT_EQ(p.AreaLine(), "Area: 67 % of the picture");
    const ui::Rect minus = p.ToleranceMinusRect();
    Click({minus.left + 5, minus.top + 5});
    EXPECT_EQ(p.Tolerance(), 8);
    Click({plus.left + 5, plus.top + 5});

    // Add the ground, then Remove it again by plain clicks.
    const ui::Rect add = p.ModeRect(SelectionMode::Add), remove = p.ModeRect(SelectionMode::Subtract);
    Click({add.left + 3, add.top + 3});
    EXPECT_EQ(p.ChosenMode(), SelectionMode::Add);
    Click(OnThumbnail(40, 50));
    EXPECT_EQ(p.List().Rows().Row(0).area, 80 * 60);
    Click({remove.left + 3, remove.top + 3});
    EXPECT_EQ(p.ChosenMode(), SelectionMode::Subtract);
    Click(OnThumbnail(10, 55));
    EXPECT_EQ(p.List().Rows().Row(0).area, 80 * 40);
    harness::MouseMove(p.View(), {5, 5});
    EXPECT_EQ(p.View().CursorMode(), SelectionMode::Subtract) << "the pointer shows the chosen mode";
    harness::MouseMove(p.View(), {5, 5}, ui::Modifiers{false, true, false});
    EXPECT_EQ(p.View().CursorMode(), SelectionMode::Subtract) << "Ctrl removes";

    // The hint says what to do first, clear of the buttons, and fits its line;
    // the popup keeps its size (no resize grips under it).
    for (const ui::Rect& button : {p.ClearRect(), p.ApplyRect()})
        EXPECT_TRUE(p.HintRect().right <= button.left || p.HintRect().bottom <= button.top);
    ui::Image probe(10, 10);
    ui::DeviceContext dc(probe);
    dc.SetFont("Arial", 8);
    EXPECT_LE(dc.TextExtent(CColorSchemeSelection::HintText()).x, p.HintRect().Width());
    EXPECT_EQ(p.Widget()->minimumSize(), p.Widget()->maximumSize());

    Click({p.ApplyRect().left + 5, p.ApplyRect().top + 5});
    harness::Pump();
    EXPECT_EQ(preview_.Document().PickTolerance(), 12);
    preview_.Save();
    std::ifstream places(path + ".places.json");
    const std::string text((std::istreambuf_iterator<char>(places)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"tolerance\": 12"), std::string::npos) << text;
    answer_ = ui::IDNO;
    ASSERT_TRUE(preview_.SelectColorationArea());
    EXPECT_EQ(popup().Tolerance(), 12) << "the next pick starts from the places' tolerance";
}

namespace {

std::string Head(const fs::path& file, size_t n)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), std::streamsize(n));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// What the first bytes of a written picture say it is.
std::string KindOf(const fs::path& file)
{
    const std::string h = Head(file, 8);
    if (h.rfind("\x89PNG", 0) == 0)
        return "png";
    if (h.rfind("BM", 0) == 0)
        return "bmp";
    if (h.rfind("GIF8", 0) == 0)
        return "gif";
    if (h.rfind("\xFF\xD8", 0) == 0)
        return "jpg";
    if (h.size() >= 4 && h[0] == 1 && h[1] == 0 && h[2] == 0 && h[3] == 0)
        return "emf";
    if (h.rfind("\xD7\xCD\xC6\x9A", 0) == 0)
        return "wmf";
    if (h.rfind(std::string("II*\0", 4), 0) == 0 || h.rfind(std::string("MM\0*", 4), 0) == 0)
        return "tif";
    return "?";
}

}  // namespace

TEST_F(DrawingPopup, SaveAsWritesTheTypeChosenOrTypedAndAsksBeforeReplacingTheFileWritten)
{
    // Raster filters: bmp, gif, jpg, tga, png, tif. Drawing filters: emf, wmf, then those.
    struct Case {
        bool drawing;
        const char* typed;
        int filter;
        const char* written;
        const char* kind;
    };
    const Case cases[] = {
        {false, "clip-out", 5, "clip-out.png", "png"},
        {false, "clip-out2.png", 1, "clip-out2.png", "png"},  // typed extension beats the filter
        {false, "shot.JPG", 1, "shot.JPG", "jpg"},
        {false, "shot.v2", 2, "shot.v2.gif", "gif"},
        {false, "scan", 6, "scan.tif", "tif"},  // every type the command line writes
        {true, "scan.TIFF", 1, "scan.TIFF", "tif"},
        {true, "victim.png", 1, "victim.png", "png"},
        {true, "plan", 2, "plan.wmf", "wmf"},
        {true, "plan2.emf", 7, "plan2.emf", "emf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        preview_.ClosePopup();
        answer_ = ui::IDNO;
        ASSERT_TRUE(preview_.OpenFile(c.drawing ? drawing_ : picture_));
        preview_.ClosePopup();
        const auto before = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
        ui::SetFileDialogHook([&](const ui::FileDialogRequest&) {
            return ui::FileDialogResult{true, (dir_ / c.typed).string(), c.filter};
        });
        boxes_.clear();
        preview_.SaveAs();
        EXPECT_TRUE(boxes_.empty()) << boxes_.front();
        EXPECT_EQ(KindOf(dir_ / c.written), c.kind);
        EXPECT_EQ(preview_.LastOpened(), (dir_ / c.written).string());
        // One new file (and the places beside it, if any); nothing else replaced.
        EXPECT_GE(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), before + 1);
        EXPECT_EQ(KindOf(drawing_), "wmf");
    }

    // "victim" with PNG chosen is victim.png, which exists: asked about by that
    // name, and No leaves it as it was.
    ASSERT_TRUE(preview_.OpenFile(picture_));
    preview_.ClosePopup();
    const fs::path victim = dir_ / "victim.png";
    const std::string old = Head(victim, 1 << 20);
    ui::SetFileDialogHook([&](const ui::FileDialogRequest&) {
        return ui::FileDialogResult{true, (dir_ / "victim").string(), 5};
    });
    boxes_.clear();
    answer_ = ui::IDNO;
    preview_.SaveAs();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], ui::ReplaceQuestion(victim.string()));
    EXPECT_EQ(Head(victim, 1 << 20), old);
    answer_ = ui::IDYES;
    preview_.SaveAs();
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_NE(Head(victim, 1 << 20), old);
    EXPECT_EQ(KindOf(victim), "png");
}
