// The scheme panel and the colour edit window inside the main window: each
// interaction through the harness's mouse, and a pixel check of the bar.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "FavSchemeInput.h"
#include "MainDlg.h"
#include "PaletteExport.h"
#include "ProgramPlaces.h"
#include "SchemeState.h"
#include "ui/Dialogs.h"
#include "ui/UiHarness.h"

namespace fs = std::filesystem;

namespace {

// Colours hold red in the low byte and blue in the high byte, as the hex pairs noted beside red
// and olive further down show. So kRed is pure red and kGreen pure green.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00;

class SchemeWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui::harness::EnsureApplication();
        // The folder is named after the process id and the test, so runs side by side do not share
        // files. It is wiped first so that leftovers of an aborted run cannot leak into this one.
        folder_ = fs::temp_directory_path() /
            ("tintonia-scheme-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The program reads its settings and preview samples from SetUp under the program folder.
        // Copying the built SetUp and pointing programFolder here must happen before the main
        // dialog is created.
        fs::copy(fs::path(TINTONIA_BIN_DIR) / "SetUp", folder_ / "SetUp", fs::copy_options::recursive);
        Program().programFolder = folder_.string();
        // Each message box's text is recorded and answered with Yes, so no test blocks on a
        // question and a test can count how many were asked.
        ui::SetMessageBoxHook([this](const std::string& text, const std::string&, unsigned) {
            shown_.push_back(text);
            return ui::IDYES;
        });
        // One wave output device is reported, so switching to the music tab is not refused for
        // lack of sound.
        CMainDlg::SystemServices().waveOutDevices = [] { return 1u; };
        // The name dialog is answered with the name it proposes.
        CFavSchemeInput::SetHook([this](const std::string& proposed) -> std::optional<std::string> {
            proposedNames_.push_back(proposed);
            return proposed;
        });
        // The dialog is given a known two-colour scheme of red then green. The write goes through
        // the draft, and OnSchemeChanged(2) tells the windows about it.
        dlg_ = std::make_unique<CMainDlg>();
        ASSERT_TRUE(dlg_->Create(""));
        ui::harness::Pump();
        SchemeState& s = SchemeNow();
        s.schemeColors = s.chordColors = {kRed, kGreen};
        dlg_->OnSchemeChanged(2);
        ui::harness::Pump();
    }
    void TearDown() override
    {
        // The window is destroyed and its pending events pumped while the hooks are still set. The
        // folder is removed last, once nothing can still use it.
        dlg_.reset();
        ui::harness::Pump();
        ui::SetMessageBoxHook(nullptr);
        CFavSchemeInput::SetHook(nullptr);
        fs::remove_all(folder_);
    }
    SchemePanel& Panel() { return dlg_->Panel(); }
    // A point of the main window's client in the panel's pixels.
    static ui::Point Local(int x, int y) { return {x - SchemePanel::kArea.left, y - SchemePanel::kArea.top}; }
    void Click(ui::Window& w)
    {
        // (3, 3) lies inside every button the tests click. The pump lets the click's handlers run
        // before anything is checked.
        ui::harness::Click(w, {3, 3});
        ui::harness::Pump();
    }

    fs::path folder_;
    std::vector<std::string> shown_;
    std::vector<std::string> proposedNames_;
    // Writes through the draft are seen by the windows only once OnSchemeChanged is called, which
    // is why every test that sets colours follows with it.
    SchemeState& SchemeNow() { return dlg_->SharedScheme().Draft(); }
    std::unique_ptr<CMainDlg> dlg_;
};

TEST_F(SchemeWindowsTest, FiveAutomaticStepsThroughTheButtons)
{
    SchemePanel& p = Panel();
    // Turning automatic contrast on starts at Middle. Plus then steps through three Strong levels
    // and is disabled at the last.
    Click(p.autoContrast);
    EXPECT_EQ(p.contrastLabel.Text(), "Middle");
    for (const char* label : {"Strong 1", "Strong 2", "Strong 3"}) {
        ASSERT_FALSE(p.plus.IsDisabled());
        Click(p.plus);
        EXPECT_EQ(p.contrastLabel.Text(), label);
    }
    EXPECT_TRUE(p.plus.IsDisabled());
    // While automatic contrast is on, the luminance slider is off. The stored scheme keeps its
    // first colour, so the steps change only what is shown.
    EXPECT_TRUE(p.luminance.IsDisabled());
    EXPECT_EQ(SchemeNow().schemeColors[0], kRed);
}

TEST_F(SchemeWindowsTest, RepeatStopsWhenReleasedOutsideTheButton)
{
    SchemePanel& p = Panel();
    Click(p.autoContrast);
    // Pressing plus starts the repeat timer. Releasing at (200, 200), far outside the button, must
    // stop the timer without counting as a click, so the level stays at Middle.
    ui::harness::MouseDown(p.plus, {3, 3});
    ui::harness::Pump();
    EXPECT_EQ(p.Logic().view().repeatTimer, SchemePanelLogic::kPlusTimer);
    ui::harness::MouseUp(p.plus, {200, 200});  // released far outside: no click
    ui::harness::Pump();
    EXPECT_EQ(p.Logic().view().repeatTimer, 0);
    EXPECT_EQ(p.contrastLabel.Text(), "Middle");
}

TEST_F(SchemeWindowsTest, SlidersAreOffWithoutARange)
{
    SchemePanel& p = Panel();
    EXPECT_FALSE(p.luminance.IsDisabled());
    // A black first colour leaves no range to move in, and both sliders turn off.
    SchemeNow().schemeColors = SchemeNow().chordColors = {0, kGreen};
    dlg_->OnSchemeChanged(2);
    EXPECT_TRUE(p.luminance.IsDisabled());
    EXPECT_TRUE(p.saturation.IsDisabled());
}

TEST_F(SchemeWindowsTest, NamedListLeavesTheFavouritesButtonFree)
{
    SchemePanel& p = Panel();
    // The favourites button must be the window hit at its own spot, so the named-system list ends
    // at least one pixel above it.
    EXPECT_EQ(ui::harness::WindowAt(p, Local(306, 375)), &p.toFavourites);
    const ui::Rect list = p.namedSystem.WindowRect();
    EXPECT_LE(list.bottom + SchemePanel::kArea.top, 374);
}

// A name taken from a picture's file is shown whole under the bar, up to the
// "Fix..." button beside it.
TEST_F(SchemeWindowsTest, ASchemeNameFromAPicturesFileIsShownWhole)
{
    SchemePanel& p = Panel();
    // Counts pixels in rows 412 to 423 whose three channels are all below 100, which are taken as
    // the label's dark text.
    const auto inked = [&](int left, int right) {
        const ui::Image shot = ui::harness::Grab(p);
        int n = 0;
        for (int y = 412; y < 424; ++y)
            for (int x = left; x < right; ++x) {
                const ui::Point at = Local(x, y);
                const uint32_t c = shot.GetPixel(at.x, at.y) & 0xFFFFFF;
                n += (c & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c >> 16) < 100;  // dark: the text
            }
        return n;
    };
    p.SetLabel("From a-picture-with-a-long-name.png");
    ui::harness::Pump();
    // Ink between x = 120 and 160 shows the long name is drawn past where a shorter label would
    // end. The label still stops at the "Fix..." button's left edge.
    EXPECT_GT(inked(120, 160), 0) << "the name goes on past the label's old end";
    EXPECT_LE(p.label.WindowRect().right + SchemePanel::kArea.left, p.fix.WindowRect().left + SchemePanel::kArea.left);
}

// The controls under the bar sit whole inside the main window: none is cut by
// its bottom edge.
TEST_F(SchemeWindowsTest, TheControlsUnderTheBarAreWholeInsideTheWindow)
{
    SchemePanel& p = Panel();
    const ui::Rect panel = p.ClientRect();
    const std::pair<const char*, ui::Window*> controls[] = {
        {"named", &p.namedSystem}, {"vision", &p.vision}, {"severity", &p.severity}, {"fix", &p.fix}};
    for (const auto& [name, control] : controls) {
        // Window rectangles are compared with the panel's client rectangle, so both are in the
        // panel's pixels.
        const ui::Rect r = control->WindowRect();
        EXPECT_LE(r.bottom, panel.bottom) << name;
        EXPECT_LE(r.right, panel.right) << name;
    }
}

TEST_F(SchemeWindowsTest, BarShowsTheSchemeAndTheTooltipItsValues)
{
    SchemePanel& p = Panel();
    const ui::Image shot = ui::harness::Grab(p);
    // (20, 380) lies in the first box of the bar and (200, 400) in the second.
    EXPECT_EQ(shot.GetPixel(Local(20, 380).x, Local(20, 380).y), kRed);
    EXPECT_EQ(shot.GetPixel(Local(200, 400).x, Local(200, 400).y), kGreen);
    ui::harness::MouseMove(p, Local(200, 390));
    // rfind from 0 checks a prefix. The tip starts with green's channels, then, on the next line,
    // its WCAG contrast against the first colour: 2.91:1 for pure green on pure red.
    EXPECT_EQ(p.Tip().Text().rfind("0 255 0\r\nvs 1st 2.91:1", 0), 0u) << p.Tip().Text();
    ui::harness::MouseMove(p, Local(300, 300));
    // Moving onto a spot outside the bar hides the tip.
    EXPECT_FALSE(p.Tip().IsShown());
}

TEST_F(SchemeWindowsTest, TheContrastFigureChosenInTheMenuIsShownAndKept)
{
    const fs::path settings = folder_ / "SetUp" / kSchemePanelSettingsFile;
    // The mouse first leaves the bar, so the tip is shown afresh with the figure in force at that
    // moment.
    auto hoverGreen = [this] {
        ui::harness::MouseMove(Panel(), Local(300, 300));
        ui::harness::MouseMove(Panel(), Local(200, 390));
        return Panel().Tip().Text();
    };
    auto ticked = [this](int id) { return dlg_->Frame()->Action(id)->isChecked(); };
    // Builds a new main dialog on the same program folder, so the contrast figure must come back
    // from the settings file. The two colours are set again because the new window starts from its
    // own state.
    auto restart = [this] {
        dlg_.reset();
        ui::harness::Pump();
        dlg_ = std::make_unique<CMainDlg>();
        EXPECT_TRUE(dlg_->Create(""));
        ui::harness::Pump();
        SchemeNow().schemeColors = SchemeNow().chordColors = {kRed, kGreen};
        dlg_->OnSchemeChanged(2);
        dlg_->Frame()->UpdateMenuStates();
    };
    dlg_->Frame()->UpdateMenuStates();
    EXPECT_TRUE(ticked(cmd::FigureWcag));
    EXPECT_FALSE(ticked(cmd::FigureApca));
    EXPECT_NE(hoverGreen().find("vs 1st 2.91:1"), std::string::npos);

    // Choosing APCA unticks WCAG. The two menu items act as one choice.
    dlg_->Frame()->Action(cmd::FigureApca)->trigger();
    ui::harness::Pump();
    EXPECT_FALSE(ticked(cmd::FigureWcag));
    EXPECT_TRUE(ticked(cmd::FigureApca));
    // Green as text on the red first colour, on white and on black.
    const std::string apca = hoverGreen();
    // Under APCA every figure is an Lc value and no ratio with ":1" remains. Light green on black
    // gives a negative Lc.
    EXPECT_EQ(apca.rfind("0 255 0\r\nvs 1st Lc ", 0), 0u) << apca;
    EXPECT_NE(apca.find("vs white Lc "), std::string::npos) << apca;
    EXPECT_NE(apca.find("vs black Lc -"), std::string::npos) << apca;
    EXPECT_EQ(apca.find(":1"), std::string::npos) << apca;

    // After the restart the APCA choice is read back and the tip is the same text, character for
    // character.
    restart();
    EXPECT_TRUE(ticked(cmd::FigureApca));
    EXPECT_EQ(hoverGreen(), apca);

    // A damaged settings file: the WCAG ratio, and choosing mends the file.
    std::ofstream(settings, std::ios::binary | std::ios::trunc) << "figure=apc\xff";
    // An unreadable figure falls back to the WCAG ratio.
    restart();
    EXPECT_TRUE(ticked(cmd::FigureWcag));
    EXPECT_NE(hoverGreen().find("vs 1st 2.91:1"), std::string::npos);
    // Choosing APCA and then WCAG writes the file again, and reading it now gives WCAG.
    dlg_->Frame()->Action(cmd::FigureApca)->trigger();
    dlg_->Frame()->Action(cmd::FigureWcag)->trigger();
    ui::harness::Pump();
    EXPECT_TRUE(ticked(cmd::FigureWcag));
    EXPECT_EQ(ReadContrastFigure(settings.string()), ContrastFigure::Wcag);
    EXPECT_NE(hoverGreen().find("vs 1st 2.91:1"), std::string::npos);
}

TEST_F(SchemeWindowsTest, QuantiseChangesOnlyWhatIsShown)
{
    SchemePanel& p = Panel();
    // In this byte order the second colour has red 64, green 48 and blue 32.
    SchemeNow().schemeColors = SchemeNow().chordColors = {0x00FFA0 /* (160,255,0) */, 0x203040};
    dlg_->OnSchemeChanged(2);
    // The web-safe choice rounds each channel to a multiple of 51 only for display. 64, 48 and 32
    // are all nearest 51, so the second box shows (51, 51, 51), while the stored colour is
    // unchanged.
    Click(p.quantize[0]);
    EXPECT_EQ(SchemeNow().schemeColors[1], 0x203040u);
    const ui::Image shot = ui::harness::Grab(p);
    EXPECT_EQ(shot.GetPixel(Local(200, 400).x, Local(200, 400).y), 0x333333u);  // web-safe (51, 51, 51)
}

TEST_F(SchemeWindowsTest, AddToFavouritesLandsInTheModel)
{
    // Adds the shown scheme under the name the name-dialog hook hands back unchanged.
    Click(Panel().toFavourites);
    ASSERT_EQ(dlg_->Favourites().Model().Count(), 1);
    EXPECT_EQ(dlg_->Favourites().Model().Schemes()[0].colors[1], kGreen);
    // The favourites window shows the new row.
    ui::harness::Pump();
    const ui::Image rows = ui::harness::Grab(dlg_->Favourites().View());
    // The top byte is masked off, so only the colour channels of the new row's pixel are compared.
    EXPECT_EQ(rows.GetPixel(200, 10) & 0xFFFFFF, kGreen & 0xFFFFFF);
    EXPECT_EQ(dlg_->Favourites().StatusText(), "1 scheme   noname");
    // The hook proposes the same name again, so the one recorded message box asks about replacing.
    // Its Yes keeps the count at one instead of adding a second entry.
    Click(Panel().toFavourites);  // the same name again: replaced after the question
    EXPECT_EQ(dlg_->Favourites().Model().Count(), 1);
    EXPECT_EQ(shown_.size(), 1u);
    ASSERT_EQ(proposedNames_.size(), 2u);
    EXPECT_EQ(proposedNames_[0], dlg_->ChordWindow().Label()) << "the dialog proposes the mode's name";
}

TEST_F(SchemeWindowsTest, ATypedColourIsTheColourExported)
{
    // Typing "123456" into the chord window's hex field sets the first colour.
    CsEditCtrl& hex = dlg_->ChordWindow().FieldCtrl(CConsonaCord::Hex);
    hex.SetFocus();
    hex.SetSel(0, -1);
    ui::harness::Type("123456", &hex);
    ui::harness::Pump();
    Click(Panel().toFavourites);
    ASSERT_EQ(dlg_->Favourites().Model().Count(), 1);
    // The typed hex is read as red 0x12, green 0x34, blue 0x56, so the stored value, with red in
    // the low byte, is 0x563412.
    EXPECT_EQ(dlg_->Favourites().Model().Schemes()[0].colors[0], 0x563412u);
    std::string gpl;
    ASSERT_TRUE(PaletteExport::Render("out.gpl", dlg_->Favourites().Model().Schemes(), {}, gpl));
    // The GIMP palette lists channels in decimal, red first: 0x12, 0x34 and 0x56 are 18, 52 and
    // 86.
    EXPECT_NE(gpl.find(" 18  52  86"), std::string::npos) << gpl;
}

TEST_F(SchemeWindowsTest, EditModeAdjustsTheSelectedColourAndWritesItBack)
{
    SchemePanel& p = Panel();
    // The single click selects the second box and the double click opens it in edit mode. So the
    // selected index is 1 and the edit window starts from green.
    ui::harness::Click(p, Local(200, 390));  // the second colour
    ui::harness::DoubleClick(p, Local(200, 390));
    ui::harness::Pump();
    ASSERT_EQ(dlg_->CurrentMode(), ModeEdit);
    EXPECT_EQ(SchemeNow().selectedIndex, 1);
    CConsonaChord& edit = dlg_->EditWindow();
    EXPECT_EQ(edit.GetColor(1), kGreen);
    // A drag inside the picture moves the colour away from green.
    ui::harness::MouseDown(edit.picture, {50, 60});
    ui::harness::MouseMove(edit.picture, {60, 60});
    ui::harness::MouseUp(edit.picture, {60, 60});
    const uint32_t adjusted = edit.GetColor(0);
    EXPECT_NE(adjusted, kGreen);
    // The picture shows the computed pixels of the triangle.
    const ui::Image picture = ui::harness::Grab(edit.picture);
    uint32_t expected = 0;
    // The picture's pixel at (45, 100) must match the colour the edit rules compute for that
    // point.
    ASSERT_TRUE(edit.Rules()->PixelColor(45, 100, expected));
    EXPECT_EQ(picture.GetPixel(45, 100), expected);
    // OK writes the adjusted colour into both the scheme and the edit colours, and the bar's
    // second box repaints in it.
    Click(edit.ok);
    EXPECT_EQ(SchemeNow().schemeColors[1], adjusted);
    EXPECT_EQ(SchemeNow().editColors[1], adjusted);
    const ui::Image shot = ui::harness::Grab(p);
    EXPECT_EQ(shot.GetPixel(Local(200, 400).x, Local(200, 400).y), adjusted);
}

// Whatever control changes the colours the bar shows, the preview's places
// are painted in them at once, not only after the next chord.
TEST_F(SchemeWindowsTest, EveryChangeOfTheShownColoursRecoloursThePreview)
{
    CConsonaPreview& preview = dlg_->Preview();
    // A preview picture is loaded from the copied samples only when the window opened without one,
    // and its first place must have an area to colour.
    if (!preview.HasImage()) {
        ASSERT_TRUE(preview.OpenSample((folder_ / "SetUp/Preview_Samples/House.bmp").string()));
    }
    ASSERT_TRUE(preview.Document().Places().At(0).HasArea());
    SchemePanel& p = Panel();
    // The first count colours are sorted before comparing, so the test checks which colours the
    // places use, not their order.
    auto sorted = [](const auto& colours, int count) {
        std::vector<uint32_t> v(colours.begin(), colours.begin() + count);
        std::sort(v.begin(), v.end());
        return v;
    };
    auto clickSlider = [&](CsSlideCtrl& slider) {
        // (20, 7) sits near the slider's start, within the range a red and green scheme allows, so
        // the position moves above zero.
        ui::harness::Click(slider, {20, 7});  // within the limit of a red and green scheme
        ui::harness::Pump();
        ASSERT_GT(slider.GetPosition(), 0);
    };
    // The order matters. Plus and minus need automatic contrast on, and the sliders are off while
    // it is on, so automatic contrast is turned off before them.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"auto contrast on", [&] { Click(p.autoContrast); }},
        {"contrast plus", [&] { Click(p.plus); }},
        {"contrast minus", [&] { Click(p.minus); }},
        {"auto contrast off", [&] { Click(p.autoContrast); }},
        {"luminance slider", [&] { clickSlider(p.luminance); }},
        {"saturation slider", [&] { clickSlider(p.saturation); }},
        {"web-safe radio", [&] { Click(p.quantize[0]); }},
        {"no display simulation", [&] { Click(p.quantize[4]); }},
    };
    for (const auto& [what, act] : steps) {
        SCOPED_TRACE(what);
        // The preview's pixel at (5, 5) is taken as the sky. Each step must repaint it at once in
        // exactly one of the colours now shown.
        const uint32_t skyBefore = preview.Document().Output().GetPixel(5, 5);
        act();
        const int count = SchemeNow().colorCount;
        const SchemeColors shown = p.Logic().Shown();
        EXPECT_EQ(sorted(preview.Document().Places().Colours(), count), sorted(shown, count));
        const uint32_t sky = preview.Document().Output().GetPixel(5, 5);
        EXPECT_NE(sky, skyBefore) << "the sky keeps its old colour";
        EXPECT_EQ(std::count(shown.begin(), shown.begin() + count, sky), 1);
    }
}

}  // namespace

namespace {

// Deutan at full strength from the panel's lists: the bar and the preview's
// picture show the simulation, a confused pair gets its mark, and the
// picture's own colours stay.
TEST_F(SchemeWindowsTest, ColourVisionListsSimulateTheBarAndThePreview)
{
    CConsonaPreview& preview = dlg_->Preview();
    if (!preview.HasImage()) {
        ASSERT_TRUE(preview.OpenSample((folder_ / "SetUp/Preview_Samples/House.bmp").string()));
    }
    // The code's values hold red in the low byte, so #C82828 is written 0x2828C8.
    const uint32_t red = 0x2828C8, olive = 0x288C5A;  // #C82828 and #5A8C28
    SchemeState& s = SchemeNow();
    s.schemeColors = s.chordColors = {red, olive};
    dlg_->OnSchemeChanged(2);
    ui::harness::Pump();
    SchemePanel& p = Panel();
    const ui::Image pictureBefore = preview.Document().Output();
    const ui::Image viewBefore = ui::harness::Grab(preview);
    // Opens the list's drop-down and clicks the wanted row, 12 pixels per row counted from the top
    // visible item, 5 pixels into the row.
    auto choose = [](ui::ListControl& list, int item) {
        list.ShowDropDown(true);
        ui::harness::Pump();
        ASSERT_NE(list.DroppedList(), nullptr);
        ui::harness::Click(*list.DroppedList(), {5, 12 * (item - list.DroppedList()->TopIndex()) + 5});
        ui::harness::Pump();
        EXPECT_EQ(list.GetCurSel(), item);
    };
    // Item 2 is deuteranopia, and choosing a deficiency starts at full severity of 100.
    choose(p.vision, 2);
    EXPECT_EQ(p.Logic().Vision(), VisionDeficiency::Deuteranopia);
    EXPECT_EQ(p.Logic().Severity(), 100);
    const VisionSimulator deutan(VisionDeficiency::Deuteranopia, 100);
    ui::Image shot = ui::harness::Grab(p);
    EXPECT_EQ(shot.GetPixel(Local(20, 380).x, Local(20, 380).y), deutan.Apply(red));
    // The mark joins the two boxes' centres just above the bar's bottom.
    const std::vector<ui::Rect> boxes = SchemePanel::Boxes(2);
    // The mark is drawn black, value 0, midway between the two boxes and 4 pixels above y = 410.
    const int between = (boxes[0].right + boxes[1].left) / 2;
    EXPECT_EQ(shot.GetPixel(Local(between, 410 - 4).x, Local(between, 410 - 4).y), 0u);

    // The picture is shown through the simulation but keeps its colours.
    const ui::Image viewAfter = ui::harness::Grab(preview);
    // More than 1000 changed pixels in the grab show the simulation on screen. The picture's own
    // bits must stay equal to those before, so only the display is simulated.
    int changed = 0;
    for (int y = 0; y < viewAfter.Height(); ++y)
        for (int x = 0; x < viewAfter.Width(); ++x) changed += viewAfter.GetPixel(x, y) != viewBefore.GetPixel(x, y);
    EXPECT_GT(changed, 1000);
    const ui::Image& picture = preview.Document().Output();
    EXPECT_TRUE(
        std::equal(picture.Bits(), picture.Bits() + size_t(picture.Width()) * picture.Height(), pictureBefore.Bits()));

    // At 25 % the pair is told apart again and the mark goes.
    choose(p.severity, 0);
    // Severity item 0 is 25.
    EXPECT_EQ(p.Logic().Severity(), 25);
    EXPECT_TRUE(p.Logic().ConfusablePairs().empty());
    shot = ui::harness::Grab(p);
    EXPECT_EQ(shot.GetPixel(Local(between, 406).x, Local(between, 406).y),
        VisionSimulator(VisionDeficiency::Deuteranopia, 25).Apply(between < boxes[0].right ? red : olive));
    choose(p.vision, 0);
    // Vision item 0 turns the simulation off, and the bar shows the red as stored.
    EXPECT_EQ(ui::harness::Grab(p).GetPixel(Local(20, 380).x, Local(20, 380).y), red);
}

// With a confused pair marked, "Fix..." lists the variants that have none;
// Escape closes the list, and picking the first row loads it as the scheme:
// the bar and the name follow and the mark goes.
TEST_F(SchemeWindowsTest, PickingAVariantLoadsItAndClearsTheMarks)
{
    SchemeState& s = SchemeNow();
    s.schemeColors = s.chordColors = {0x2828C8, 0x288C5A};  // #C82828 and #5A8C28
    dlg_->OnSchemeChanged(2);
    ui::harness::Pump();
    SchemePanel& p = Panel();
    // With normal vision nothing is confused, so the button is off although it is the window at
    // its spot under the bar.
    EXPECT_FALSE(p.fix.IsWindowEnabled());  // nothing marked in normal vision
    EXPECT_EQ(ui::harness::WindowAt(p, Local(170, 418)), &p.fix);
    // The list's change notice is sent by hand here instead of dropping the list down.
    p.vision.SetCurSel(2);
    p.Send(ui::CSN_LIST_CHANGED, p.vision.AsWParam(), 2);
    ui::harness::Pump();
    ASSERT_FALSE(p.Logic().ConfusablePairs().empty());
    ASSERT_TRUE(p.fix.IsWindowEnabled());

    Click(p.fix);
    ASSERT_TRUE(p.variantPopup.IsVisible());
    // Escape hides the variant list without loading anything.
    ui::harness::Key(ui::VK_ESCAPE, &p.variantPopup);
    ui::harness::Pump();
    EXPECT_FALSE(p.variantPopup.IsVisible());

    Click(p.fix);
    ASSERT_TRUE(p.variantPopup.IsVisible());
    const VariantChoice choice = p.variantPopup.Choice();
    ASSERT_FALSE(choice.Rows().empty());
    // The first row's scheme is taken before the click, to compare with the name the edit window
    // shows afterwards.
    const std::optional<FavoriteScheme> first = choice.Pick(0);
    // The first row shows the variant's colours as they are, not simulated.
    const ui::Image list = ui::harness::Grab(p.variantPopup);
    // The box centres of the first row: the first box starts one margin past the row's margin, and
    // the second box lies one step further on.
    const int boxMiddle = VariantChoice::kMargin + VariantChoice::kRowHeight / 2;
    EXPECT_EQ(list.GetPixel(2 * VariantChoice::kMargin + VariantChoice::kBoxSize / 2, boxMiddle) & 0xFFFFFF,
        choice.Rows()[0].colors[0]);
    EXPECT_EQ(
        list.GetPixel(2 * VariantChoice::kMargin + VariantChoice::kBoxStep + VariantChoice::kBoxSize / 2, boxMiddle) &
            0xFFFFFF,
        choice.Rows()[0].colors[1]);
    // x = 40 lies inside the first row, and clicking it closes the list and loads that variant.
    ui::harness::Click(p.variantPopup, {40, VariantChoice::kMargin + VariantChoice::kRowHeight / 2});
    ui::harness::Pump();
    EXPECT_FALSE(p.variantPopup.IsVisible());
    EXPECT_EQ(s.colorCount, 2);
    EXPECT_TRUE(std::equal(choice.Rows()[0].colors.begin(), choice.Rows()[0].colors.end(), s.schemeColors.begin()));
    EXPECT_TRUE(p.Logic().ConfusablePairs().empty());
    EXPECT_FALSE(p.fix.IsWindowEnabled());
    EXPECT_EQ(dlg_->EditWindow().Name(), first->name);
}

}  // namespace

namespace {

// A click on the "Contrast" heading opens the matrix of the shown red and
// green with white and black: red on white 4.00 (large text only), green on
// black 15.30, white on black 21.
TEST_F(SchemeWindowsTest, ContrastHeadingOpensTheMatrixOfEveryPair)
{
    SchemePanel& p = Panel();
    // (20, 290) is on the "Contrast" heading.
    ui::harness::Click(p, Local(20, 290));
    ui::harness::Pump();
    ContrastMatrixPopup& popup = p.matrixPopup;
    ASSERT_TRUE(popup.IsCreated());
    // Four entries: the two shown colours, then white and black. So index 2 is white and 3 is
    // black, and the diagonal pairs a colour with itself at 1.00 with no level passed.
    ASSERT_EQ(popup.Matrix().Size(), 4);
    struct Case {
        int i, j;
        const char* text;
    };
    const Case cases[] = {{0, 2, "4.00 AA-large"}, {1, 3, "15.30 AAA"}, {2, 3, "21.00 AAA"}, {0, 0, "1.00 -"}};
    for (const Case& c : cases) EXPECT_EQ(popup.Matrix().CellText(c.i, c.j), c.text);
    // The sample of row green on column red: red behind it.
    const ui::Image shot = ui::harness::Grab(popup);
    const ui::Rect cell = ContrastMatrixPopup::Cell(1, 0);
    EXPECT_EQ(shot.GetPixel(cell.left + 3, cell.top + 3), kRed);
    // Row red on column black: the cell's sample is drawn on black.
    EXPECT_EQ(shot.GetPixel(ContrastMatrixPopup::Cell(0, 3).left + 3, ContrastMatrixPopup::Cell(0, 3).top + 3), 0u);
}

}  // namespace
