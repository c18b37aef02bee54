/*
 * Drives SchemePanelLogic through its public calls and checks both its view and the colours it
 * writes into the fixture's shared state. The fixture tests make panels with Panel, which loads a
 * scheme and announces it, so each panel starts already sized to its scheme. A second panel in the
 * same test writes into that same state, so later checks on state see only the newest panel. The
 * tests cover contrast steps, held-button repeats, the two sliders, quantising and named systems,
 * tooltips, bar hits, favourites and restoring from a project's words; one standalone test covers
 * the contrast-figure settings file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ContrastFixture.h"

namespace {

// Joins gtest's fixture with ContrastFixture, which supplies the colors, monitor, tables and state
// each panel is built on; every panel made in one test shares them.
class PanelLogicTest : public ::testing::Test, public ContrastFixture {
protected:
    // Puts the scheme into the fixture's state before the panel exists, builds the panel on that
    // state, then calls OnSchemeChanged with state.colorCount, so the view a test reads first
    // already reflects the scheme.
    std::unique_ptr<SchemePanelLogic> Panel(std::initializer_list<uint32_t> scheme)
    {
        SetScheme(scheme);
        auto p = std::make_unique<SchemePanelLogic>(colors, monitor, &tables, state);
        p->OnSchemeChanged(state.colorCount);
        return p;
    }
};

// With two colours, automatic contrast reports stepCount 5 and middleStep 2, so steps run from 0
// to 5. Three plus clicks go to 3, 4 and 5 (Strong 1 to 3), and two minus clicks go to 1 and 0
// (Soft 1 and 2), after which that button is expected to be disabled.
TEST_F(PanelLogicTest, AutomaticContrastStepsAndLabels)
{
    auto p = Panel({kRed, kGreen});
    p->SetAutoContrast(true);
    ASSERT_EQ(p->stepCount, 5);
    EXPECT_EQ(p->middleStep, 2);
    EXPECT_EQ(p->view().contrastLabel, "Middle");
    EXPECT_TRUE(p->view().plusEnabled);
    EXPECT_TRUE(p->view().minusEnabled);
    EXPECT_FALSE(p->view().slider1Enabled);
    for (const char* label : {"Strong 1", "Strong 2", "Strong 3"}) {
        EXPECT_TRUE(p->view().plusEnabled);
        p->ClickPlus();
        EXPECT_EQ(p->view().contrastLabel, label);
    }
    EXPECT_FALSE(p->view().plusEnabled);
    // At the top step the first colour is expected still to be red, and contrastShown to equal
    // exactly what was written to state.
    EXPECT_EQ(state.schemeColors[0], kRed);
    EXPECT_EQ(p->contrastShown, state.schemeColors);

    // A fresh panel on the same scheme overwrites the shared state, so the checks below see only
    // its changes.
    auto q = Panel({kRed, kGreen});
    q->SetAutoContrast(true);
    q->ClickMinus();
    EXPECT_EQ(q->view().contrastLabel, "Soft 1");
    EXPECT_TRUE(q->view().minusEnabled);
    q->ClickMinus();
    EXPECT_EQ(q->view().contrastLabel, "Soft 2");
    EXPECT_FALSE(q->view().minusEnabled);
    EXPECT_EQ(state.schemeColors, state.chordColors);  // the mode's own colours are back
}

// Press names a timer and starts the repeat, each Tick of that timer acts as one click, and
// Release ends the repeat wherever the pointer is; the view's repeatTimer holds the running timer
// id, or 0 when none runs.
TEST_F(PanelLogicTest, RepeatStopsOnAnyRelease)
{
    auto p = Panel({kRed, kGreen});
    p->SetAutoContrast(true);
    p->Press(SchemePanelLogic::kPlusTimer);
    EXPECT_EQ(p->view().repeatTimer, SchemePanelLogic::kPlusTimer);
    p->Tick(SchemePanelLogic::kPlusTimer);
    EXPECT_EQ(p->view().contrastLabel, "Strong 1");
    // Released outside the button: no click, but the repeat ends.
    p->Release();
    EXPECT_EQ(p->view().repeatTimer, 0);
    p->Tick(SchemePanelLogic::kPlusTimer);
    EXPECT_EQ(p->view().contrastLabel, "Strong 1");
    // Holding plus to the last step stops the repeat there.
    p->Press(SchemePanelLogic::kPlusTimer);
    // Only two steps remain after Strong 1, so five ticks outrun the end; the label stopping at
    // Strong 3 with the timer at 0 shows the repeat ends itself at the last step.
    for (int i = 0; i < 5; ++i) p->Tick(SchemePanelLogic::kPlusTimer);
    EXPECT_EQ(p->view().contrastLabel, "Strong 3");
    EXPECT_EQ(p->view().repeatTimer, 0);
    // A disabled button starts no repeat.
    p->Press(SchemePanelLogic::kPlusTimer);
    EXPECT_EQ(p->view().repeatTimer, 0);
}

TEST_F(PanelLogicTest, SlidersFollowTheirLimits)
{
    // For red and green, slider1 (luminance) runs to 21. Position 5 shows the readout "5", keeps
    // red first and leaves the second colour above 73 on the monitor's luminance scale, with
    // contrastShown following the scheme.
    auto p = Panel({kRed, kGreen});
    EXPECT_EQ(p->view().slider1Max, 21);
    EXPECT_TRUE(p->view().slider1Enabled);
    p->MoveLuminance(5);
    EXPECT_EQ(p->view().luminanceText, "5");
    EXPECT_EQ(p->contrastShown, state.schemeColors);
    EXPECT_EQ(state.schemeColors[0], kRed);
    EXPECT_GT(monitor.Luminance(state.schemeColors[1]), 73.0);
    const SchemeColors moved = state.schemeColors;
    p->MoveLuminance(22);  // beyond the limit: ignored
    EXPECT_EQ(state.schemeColors, moved);

    // No range: the sliders are off and a position changes nothing.
    auto q = Panel({0, kRed, kGreen});
    // With 0 as the first colour, both sliders report no range, so they are disabled and moving
    // them to 0 leaves state as it was.
    EXPECT_FALSE(q->view().slider1Enabled);
    EXPECT_FALSE(q->view().slider2Enabled);
    const SchemeColors before = state.schemeColors;
    q->MoveLuminance(0);
    q->MoveSaturation(0);
    EXPECT_EQ(state.schemeColors, before);
}

// Each slider keeps its position and readout while the other moves, and the
// colours are what the two readouts say, in whichever order they were moved.
TEST_F(PanelLogicTest, OneSliderKeepsTheOthersReadout)
{
    // Three muted colours leave room on both sliders; the ASSERTs make sure positions 4 and 2 lie
    // inside their limits before the order test relies on them.
    const std::initializer_list<uint32_t> scheme{Rgb(0xA0, 0x50, 0x50), Rgb(0x50, 0xA0, 0x50), Rgb(0x30, 0x30, 0x70)};
    auto oneWay = Panel(scheme);
    ASSERT_GT(oneWay->view().slider1Max, 4);
    ASSERT_GT(oneWay->view().slider2Max, 2);
    oneWay->MoveLuminance(4);
    oneWay->MoveSaturation(2);
    const SchemeColors luminanceFirst = state.schemeColors;
    EXPECT_EQ(oneWay->view().luminanceText, "4");

    auto other = Panel(scheme);
    // original is copied after this Panel call because Panel rewrites the shared state;
    // luminanceFirst was captured from the first panel before that.
    const SchemeColors original = state.schemeColors;
    other->MoveSaturation(2);
    other->MoveLuminance(4);
    EXPECT_EQ(other->view().saturationText, "2") << "the saturation's effect stays, so does its readout";
    EXPECT_EQ(other->view().slider2Pos, 2);
    EXPECT_EQ(other->view().luminanceText, "4");
    // Saturation then luminance must land on the same colours as luminance then saturation, and
    // putting both back to 0 must restore the scheme exactly.
    EXPECT_EQ(state.schemeColors, luminanceFirst);
    EXPECT_NE(state.schemeColors, original);
    // Both back to 0: the scheme as it came.
    other->MoveLuminance(0);
    other->MoveSaturation(0);
    EXPECT_EQ(state.schemeColors, original);
}

// After a switch to three colours under automatic contrast, contrastBase is expected to take the
// new colours at indices 1 and 2 rather than keep the two-colour base.
TEST_F(PanelLogicTest, ContrastBaseFollowsTheSchemeUnderAutomaticContrast)
{
    auto p = Panel({kRed, kGreen});
    p->SetAutoContrast(true);
    SetScheme({kRed, kBlue, kGreen});
    p->OnSchemeChanged(3);
    EXPECT_EQ(p->contrastBase[1], kBlue);
    EXPECT_EQ(p->contrastBase[2], kGreen);
}

// Quantising, naming and vision simulation change only what Shown or Displayed return;
// state.schemeColors stays the loaded scheme throughout.
TEST_F(PanelLogicTest, QuantiseAndNamingChangeOnlyTheShownForms)
{
    auto p = Panel({Rgb(25, 26, 255), Rgb(4, 2, 28), Rgb(200, 100, 50)});
    const SchemeColors scheme = state.schemeColors;
    p->ChooseQuantize(0);
    // Quantise item 0 moves each channel to a multiple of 51: 25 goes to 0, 26 goes to 51, and 255
    // stays.
    EXPECT_EQ(p->Shown()[0], Rgb(0, 51, 255));
    p->ChooseQuantize(3);
    EXPECT_EQ(p->Shown()[1], Rgb(8, 4, 33));
    // An item whose system has no data must be refused, with a reason naming the system. An item
    // whose system has data switches the panel to kNamed, which disables automatic contrast and
    // slider1. shipped must end above 0, so that at least one accepted switch is exercised.
    int shipped = 0;
    for (int item = 1; item < kColorSystemListSize; ++item) {
        const int before = p->NamedItem();
        // The reason text is read before the choice, so it describes the attempt; it is empty for
        // an item whose data is present.
        const std::string missing = p->NamedItemMissing(item);
        p->ChooseNamedItem(item);
        if (!p->Engine().HasSystemData(SystemOfListItem(item))) {
            // Not shipped: refused, and the reason names the system.
            EXPECT_NE(missing.find(ReferenceSystemTitle(SystemOfListItem(item))), std::string::npos) << missing;
            EXPECT_EQ(p->NamedItem(), before) << item;
            continue;
        }
        ++shipped;
        EXPECT_TRUE(missing.empty()) << item;
        EXPECT_EQ(p->contrastState, SchemePanelLogic::kNamed);
        EXPECT_FALSE(p->view().autoEnabled);
        EXPECT_FALSE(p->view().slider1Enabled);
        EXPECT_EQ(p->NamedItem(), item);
    }
    EXPECT_GT(shipped, 0);
    EXPECT_EQ(p->NamedItemMissing(0), "") << "System";
    p->ChooseQuantize(1);  // back to "System"
    // Quantise item 1 also drops naming: nameSystem resets and the contrast state goes back to
    // kSliders.
    EXPECT_EQ(p->nameSystem, kNoReferenceSystem);
    EXPECT_EQ(p->contrastState, SchemePanelLogic::kSliders);
    p->ChooseQuantize(2);
    p->ChooseQuantize(4);
    // After item 4 the shown colours equal the scheme again.
    EXPECT_EQ(p->Shown(), scheme);
    EXPECT_EQ(state.schemeColors, scheme);
    p->ChooseVision(VisionDeficiency::Protanopia);
    // Under protanopia the first colour displays differently, while the stored scheme is
    // unchanged.
    EXPECT_NE(p->Displayed()[0], scheme[0]);
    EXPECT_EQ(state.schemeColors, scheme);
}

TEST_F(PanelLogicTest, TooltipTellsValuesNamesAndContrast)
{
    // The tip opens with the colour's channels in decimal (0x77 is 119). It then gives the WCAG
    // ratio against the first colour, where 4.48:1 earns only large AA, and the ratio against
    // black. Box 0 has no line against itself, and box 5, past the two colours, gives an empty
    // tip.
    auto p = Panel({Rgb(255, 255, 255), Rgb(0x77, 0x77, 0x77)});
    std::string tip = p->TipText(1);
    EXPECT_EQ(tip.rfind("119 119 119\r\n", 0), 0u) << tip;
    EXPECT_NE(tip.find("vs 1st 4.48:1 large AA"), std::string::npos) << tip;
    EXPECT_NE(tip.find("vs black"), std::string::npos);
    EXPECT_EQ(p->TipText(0).find("vs 1st"), std::string::npos);
    // With a named system chosen, the first line becomes the nearest named colour of that system
    // instead of the channel values; systems without data are skipped because the choice would be
    // refused.
    for (int item = 1; item < kColorSystemListSize; ++item) {
        const int system = SystemOfListItem(item);
        if (!p->Engine().HasSystemData(system))
            continue;  // refused (QuantiseAndNamingChangeOnlyTheShownForms)
        p->ChooseNamedItem(item);
        tip = p->TipText(1);
        EXPECT_EQ(tip.rfind(p->Engine().NearestNamed(system, Rgb(0x77, 0x77, 0x77)).name + "\r\n", 0), 0u) << tip;
    }
    EXPECT_EQ(p->TipText(5), "");
}

TEST_F(PanelLogicTest, TooltipShowsTheChosenFigureWithTheColourAsText)
{
    // White, mid grey and black: APCA takes the hovered colour as the text, so
    // black on the white first colour is positive and white on black negative.
    struct Case {
        ContrastFigure figure;
        int box;
        const char* tip;
    };
    // Each tip compares the colour with the first colour (absent for box 0), with white and with
    // black. WCAG ratios are the same either way round, so grey 136 shows 3.54:1 against both the
    // first colour and white. APCA signs its result, so black text on white reads Lc 106.04 and
    // white on black reads Lc -107.88.
    const Case cases[] = {
        {ContrastFigure::Wcag, 0, "255 255 255\r\nvs white 1.00:1 fail\r\nvs black 21.00:1 AAA"},
        {ContrastFigure::Wcag, 1,
            "136 136 136\r\nvs 1st 3.54:1 large AA\r\nvs white 3.54:1 large AA\r\nvs black 5.92:1 AA, large AAA"},
        {ContrastFigure::Apca, 0, "255 255 255\r\nvs white Lc 0.00\r\nvs black Lc -107.88"},
        {ContrastFigure::Apca, 1, "136 136 136\r\nvs 1st Lc 63.06\r\nvs white Lc 63.06\r\nvs black Lc -38.62"},
        {ContrastFigure::Apca, 2, "0 0 0\r\nvs 1st Lc 106.04\r\nvs white Lc 106.04\r\nvs black Lc 0.00"},
    };
    auto p = Panel({Rgb(255, 255, 255), Rgb(0x88, 0x88, 0x88), Rgb(0, 0, 0)});
    // Wcag is the starting figure; the cases end on Apca, which ResetPanel is expected to keep.
    EXPECT_EQ(p->Figure(), ContrastFigure::Wcag);
    for (const Case& c : cases) {
        p->ChooseFigure(c.figure);
        EXPECT_EQ(p->TipText(c.box), c.tip) << c.box;
    }
    // The figure is the user's, not the scheme's: File › New keeps it.
    p->ResetPanel();
    EXPECT_EQ(p->Figure(), ContrastFigure::Apca);
}

TEST(ContrastFigureFile, KeepsTheChoiceAndFallsBackToWcag)
{
    // The temporary folder is named with the process id, so concurrent runs do not share files; a
    // missing file reads as Wcag.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tintonia-figure-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / kSchemePanelSettingsFile).string();
    EXPECT_EQ(ReadContrastFigure(path), ContrastFigure::Wcag) << "no file yet";
    for (ContrastFigure f : {ContrastFigure::Apca, ContrastFigure::Wcag, ContrastFigure::Apca}) {
        ASSERT_TRUE(WriteContrastFigure(path, f));
        EXPECT_EQ(ReadContrastFigure(path), f);
    }
    // Overwrites the settings file with raw bytes in binary mode, so line endings and zero bytes
    // land as given, then reads the figure back.
    auto readFrom = [&](const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return ReadContrastFigure(path);
    };
    struct Case {
        std::string text;
        ContrastFigure read;
    };
    // Only the exact lowercase value apca is taken. Other keys are passed over and LF endings are
    // accepted, while uppercase, other names, a trailing space, an empty value, binary bytes and
    // an oversized file all fall back to Wcag.
    const Case cases[] = {
        {"other=1\nfigure=apca\n", ContrastFigure::Apca},  // unix lines, unknown keys
        {"figure=APCA\r\n", ContrastFigure::Wcag}, {"figure=oklch\r\n", ContrastFigure::Wcag},
        {"figure=apca ", ContrastFigure::Wcag}, {"figure=", ContrastFigure::Wcag},
        {std::string("\0\xff\xfe", 3), ContrastFigure::Wcag},
        {"figure=apca\r\n" + std::string(5000, '#'), ContrastFigure::Wcag},  // larger than settings are
    };
    for (const Case& c : cases) EXPECT_EQ(readFrom(c.text), c.read) << c.text.substr(0, 20);
    // A folder in the file's place: nothing read, nothing written.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    EXPECT_EQ(ReadContrastFigure(path), ContrastFigure::Wcag);
    EXPECT_FALSE(WriteContrastFigure(path, ContrastFigure::Apca));
    std::filesystem::remove_all(dir);
}

TEST_F(PanelLogicTest, SelectionNoneIsItsOwnState)
{
    // ClickBar returns true only when the click selects a box. A second click on the selected box
    // hides the selection yet keeps state.selectedIndex at 1, while a click outside every box sets
    // it to 0.
    auto p = Panel({kRed, kGreen, kBlue});
    EXPECT_TRUE(p->ClickBar(120, 380));  // box 1 (114..183)
    EXPECT_EQ(p->Selected(), 1);
    EXPECT_EQ(state.selectedIndex, 1);
    EXPECT_FALSE(p->ClickBar(120, 380));
    EXPECT_FALSE(p->SelectionShown());
    EXPECT_EQ(state.selectedIndex, 1);  // still a valid index
    EXPECT_TRUE(p->ClickBar(120, 380));
    EXPECT_FALSE(p->ClickBar(300, 380));  // outside every box
    EXPECT_EQ(state.selectedIndex, 0);
    struct Hit {
        int count, x, y, box;
    };
    // These BoxAt cases probe the bar's edges. With seven boxes, x 11 hits box 0, x 251 hits box 6
    // and x 252 misses. With two boxes, x 161 is box 1 but y 411 misses. A count of 0 never hits.
    for (const Hit& h : {Hit{7, 11, 375, 0}, Hit{7, 251, 410, 6}, Hit{7, 252, 380, -1}, Hit{2, 161, 380, 1},
             Hit{2, 160, 411, -1}, Hit{0, 20, 380, -1}})
        EXPECT_EQ(SchemePanelLogic::BoxAt(h.count, h.x, h.y), h.box) << h.count << " " << h.x;
}

TEST_F(PanelLogicTest, AddToFavouritesLandsInTheModel)
{
    // Favourites store the shown colours: after quantise item 0, the saved third colour equals
    // Shown()[2]. An empty name and a taken name are refused. Passing true replaces the entry of
    // that name, so the count stays 1, and with quantising undone by item 4 its first colour
    // becomes kRed.
    auto p = Panel({kRed, kGreen, kBlue});
    p->ChooseQuantize(0);
    FavoriteList list;
    EXPECT_EQ(p->AddToFavourites(list, "", false), FavoriteList::Status::EmptyName);
    EXPECT_EQ(p->AddToFavourites(list, "warm", false), FavoriteList::Status::Ok);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Schemes()[0].count, 3);
    EXPECT_EQ(list.Schemes()[0].colors[2], p->Shown()[2]);
    EXPECT_EQ(p->AddToFavourites(list, "warm", false), FavoriteList::Status::NameTaken);
    p->ChooseQuantize(4);
    EXPECT_EQ(p->AddToFavourites(list, "warm", true), FavoriteList::Status::Ok);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Schemes()[0].colors[0], kRed);
}

TEST_F(PanelLogicTest, ProjectWordsRestoreThePanel)
{
    struct Case {
        const char* name;
        std::function<void(SchemePanelLogic&)> act;
    };
    // Each case changes the panel, saves its two words, the contrast base and the scheme, then
    // restores them into a fresh panel on the reset scheme; ApplyDocument alone must rebuild the
    // scheme, shown forms, label and mode word.
    const Case cases[] = {
        {"auto, strong 1",
            [](SchemePanelLogic& p) {
                p.SetAutoContrast(true);
                p.ClickPlus();
            }},
        {"luminance 4, web",
            [](SchemePanelLogic& p) {
                p.MoveLuminance(4);
                p.ChooseQuantize(0);
            }},
        {"ncs", [](SchemePanelLogic& p) { p.ChooseNamedItem(2); }},
    };
    for (const Case& c : cases) {
        auto p = Panel({kRed, kGreen, kBlue});
        c.act(*p);
        // The contrast word's second byte carries the selection, which is why ORing in 2 << 8
        // makes the restored state select box 2.
        const int32_t modeWord = p->ModeWordBytes(), contrastWord = p->ContrastWordBytes() | (2 << 8);
        const SchemeColors scheme = state.schemeColors, base = p->contrastBase, shown = state.schemeColors;
        const std::string label = p->view().contrastLabel;
        const SchemeColors seen = p->Shown();

        SetScheme({kRed, kGreen, kBlue});
        SchemePanelLogic restored(colors, monitor, &tables, state);
        restored.ApplyDocument(modeWord, contrastWord, base, shown);
        EXPECT_EQ(state.schemeColors, scheme) << c.name;
        EXPECT_EQ(restored.Shown(), seen) << c.name;
        EXPECT_EQ(restored.view().contrastLabel, label) << c.name;
        EXPECT_EQ(restored.ModeWordBytes(), modeWord) << c.name;
        EXPECT_EQ(state.selectedIndex, 2) << c.name;
    }
}

TEST_F(PanelLogicTest, ProjectBytesOutOfRangeAreRefused)
{
    auto p = Panel({kRed, kGreen});
    // The mode word's upper three bytes are all 0xFF, out of range, so the panel is expected to
    // fall back to sliders, no quantising and no named system; a selection byte of 0xFF selects 0.
    p->ApplyDocument(
        static_cast<int32_t>(0xFFFFFF00u), static_cast<int32_t>(0x0000FFFFu), state.schemeColors, state.schemeColors);
    EXPECT_EQ(p->contrastState, SchemePanelLogic::kSliders);
    EXPECT_EQ(p->quantizeKind, SchemePanelLogic::kQuantizeNone);
    EXPECT_EQ(p->nameSystem, kNoReferenceSystem);
    EXPECT_EQ(state.selectedIndex, 0);  // 0xFF is no colour of the scheme
    // A step beyond the scheme's steps ends on the last one.
    p->ApplyDocument(1 << 8, 200, state.schemeColors, state.schemeColors);
    EXPECT_EQ(p->contrastStep, p->stepCount);
    EXPECT_FALSE(p->view().plusEnabled);
}

}  // namespace
