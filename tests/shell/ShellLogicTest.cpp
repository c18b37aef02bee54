/*
 * Checks the pure logic behind the main window without building any window. This covers where the
 * windows start and dock, the shared program places and scheme model with its listeners, how
 * switching mode tabs moves colours between arrays, project titles and start paths, the menu and
 * accelerator table with its enable and check rules, and the command-line parser. Most tests are
 * tables of cases traced through one function each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "CommandTable.h"
#include "ModeTabs.h"
#include "Placement.h"
#include "ProgramPlaces.h"
#include "ProjectNames.h"
#include "SchemeState.h"
#include "StartOptions.h"

namespace {

// ---- placement ----

TEST(Placement, StartRectanglesCentreMainPreviewAndFavourites)
{
    struct Case {
        PlaceSize screen;
        FrameMetrics metrics;
        int height;
        PlaceRect main, favourites, preview;
    };
    const Case cases[] = {
        {{1920, 1080}, {20, 4, 23}, 477, {554, 222, 906, 699}, {554, 699, 906, 859}, {906, 222, 1366, 859}},
        {{1366, 768}, {19, 3, 22}, 473, {277, 68, 629, 541}, {277, 541, 629, 701}, {629, 68, 1089, 701}},
        {{1024, 768}, {0, 0, 0}, 426, {106, 91, 458, 517}, {106, 517, 458, 677}, {458, 91, 918, 677}},
    };
    for (const Case& c : cases) {
        // Worked: the height is 426 plus the first metric, twice the second and the third, so 426
        // + 20 + 8 + 23 = 477 and 426 + 19 + 6 + 22 = 473.
        const int h = MainWindowHeight(c.metrics);
        ASSERT_EQ(h, c.height);
        // The main window and the preview, 352 + 460 = 812 wide, are centred side by side: (1920 −
        // 812) / 2 = 554. The main window and the favourites below it, 477 + 160 = 637 high, are
        // centred vertically: (1080 − 637) / 2 = 221.5 gives 222, so the half rounds up.
        const PlaceRect main = StartMainRect(c.screen, h);
        const PlaceRect fav = StartFavouritesRect(main);
        EXPECT_EQ(main, c.main);
        EXPECT_EQ(fav, c.favourites);
        EXPECT_EQ(StartPreviewRect(main, fav), c.preview);
    }
}

// A screen too low for the three (960 x 540 to the program at 200 %, a panel
// of 24 at the top): every window starts inside the work area, title bars
// included, the favourites shortened to end with it.
TEST(Placement, ALowScreenKeepsEveryTitleBarInTheWorkArea)
{
    const PlaceRect area{0, 24, 960, 540};
    // The three windows need 637 pixels but the area has 516. The main window is still centred
    // across, (960 − 812) / 2 = 74, and it is moved down only to the area's top at 24.
    const PlaceRect main = StartMainRect(area, 477);
    EXPECT_EQ(main, (PlaceRect{74, 24, 426, 501}));
    const PlaceRect fav = StartFavouritesRect(main, area);
    EXPECT_EQ(fav, (PlaceRect{74, 501, 426, 601})) << "shortened no further than kFavouritesShortest";
    EXPECT_EQ(StartPreviewRect(main, fav, area), (PlaceRect{426, 24, 886, 540})) << "ends with the area, not below it";
    const PlaceRect roomy = StartFavouritesRect(PlaceRect{0, 0, 352, 400}, area);
    EXPECT_EQ(roomy.bottom, 540) << "shortened to end with the area";
    // The left edge is a tenth of the area's width, 960 / 10 = 96, and the main window's top is
    // the area's top.
    const Arrangement a = DefaultAlign(area, 477);
    EXPECT_EQ(a.main.top, 24);
    EXPECT_EQ(a.main.left, 96);
    EXPECT_GE(a.favourites.top, a.main.bottom);
}

TEST(Placement, DefaultAlignStartsAtATenthOfTheScreen)
{
    // Worked: a tenth of 1920 is 192 and a tenth of 1080 is 108. The favourites start at the main
    // window's bottom of 585 and are 160 high. The preview starts at its right edge of 544 and is
    // 460 wide.
    const Arrangement a = DefaultAlign(PlaceSize{1920, 1080}, 477);
    EXPECT_EQ(a.main, (PlaceRect{192, 108, 544, 585}));
    EXPECT_EQ(a.favourites, (PlaceRect{192, 585, 544, 745}));
    EXPECT_EQ(a.preview, (PlaceRect{544, 108, 1004, 745}));
}

TEST(Placement, DockingFollowsTheMainWindowAndKeepsCompanionSizes)
{
    const PlaceRect main{300, 200, 652, 677};
    // Window sizes, frames included: docking again and again must not shrink them.
    PlaceSize fav{500, 240}, preview{610, 520};
    // Each round feeds the docked sizes back in. The favourites take the main window's width of
    // 352 but keep their height of 240, and the preview keeps 610 × 520. Repeating must give the
    // same rectangles.
    for (int toggle = 0; toggle < 3; ++toggle) {
        const PlaceRect f = DockFavourites(main, fav);
        const PlaceRect p = DockPreview(main, preview);
        EXPECT_EQ(f, (PlaceRect{300, 677, 652, 917}));
        EXPECT_EQ(p, (PlaceRect{652, 200, 1262, 720}));
        fav = {f.Width(), f.Height()};
        preview = {p.Width(), p.Height()};
    }
    // The main window is raised to a tenth of each side: 1280 / 10 = 128 and 1024 / 10 = 102.4,
    // cut to 102.
    EXPECT_EQ(RaisedMainRect({1280, 1024}, {352, 477}), (PlaceRect{128, 102, 480, 579}));
}

// ---- shared state and mode tabs ----

TEST(ProgramPlaces, StartsAsTheProgramBegins)
{
    const SchemeState s;
    EXPECT_EQ(s.colorCount, 2);
    EXPECT_EQ(s.selectedIndex, 0);
    const ProgramPlaces p;
    EXPECT_EQ(p.soundAvailable, 1);
    EXPECT_EQ(p.midiOutDevice, -1);
    // Program() hands back the same object on every call.
    EXPECT_EQ(&Program(), &Program());
}

TEST(ProgramPlaces, FoldersComeFromTheExecutablePath)
{
    struct Case {
        const char* exe;
        const char* folder;
    };
    // The folder is everything before the last slash. A bare name gives "." and a name just under
    // the root gives an empty folder.
    for (const Case& c :
        {Case{"/opt/tintonia/bin/Tintonia", "/opt/tintonia/bin"}, Case{"Tintonia", "."}, Case{"/Tintonia", ""}}) {
        EXPECT_EQ(ProgramFolderOf(c.exe), c.folder) << c.exe;
    }
    ProgramPlaces s;
    s.programFolder = "/opt/t";
    EXPECT_EQ(s.SetupFolder(), "/opt/t/SetUp/");
    EXPECT_EQ(s.ImageFolder(), "/opt/t/SetUp/Image/");
    EXPECT_EQ(s.ProjectFolder(), "/opt/t/TNA/");
    EXPECT_EQ(s.HelpPage(), "/opt/t/SetUp/Help/TnaHelp.htm");
}

TEST(ProgramPlaces, ProjectPathIsBoundedWithoutSplittingCharacters)
{
    ProgramPlaces s;
    // The two-byte character would lie across the bound, so it is dropped whole with everything
    // after it rather than cut in half.
    s.SetProjectPath(std::string(1022, 'a') + "\xC3\xA9" + "b.tna");  // "é" straddles the bound
    EXPECT_EQ(s.projectPath, std::string(1022, 'a'));
    s.SetProjectPath("/p/x.tna");
    EXPECT_EQ(s.projectPath, "/p/x.tna");
}

// Every listener hears each change once, after it, with the count within the
// scheme's bounds; a change made while they are told is told once more.
TEST(SchemeModel, TellsEachListenerOnceAChangeWithTheCountInBounds)
{
    SchemeModel model;
    std::vector<int> first, second;
    const int id = model.Listen([&](const SchemeState& s) { first.push_back(s.colorCount); });
    model.Listen([&](const SchemeState& s) { second.push_back(s.colorCount); });
    struct Case {
        int asked, kept;
    };
    // The count is clamped: past kMaxSchemeColors it becomes the maximum, and below zero it
    // becomes 0. Both listeners hear only the clamped value, once each.
    for (const Case& c : {Case{5, 5}, Case{kMaxSchemeColors + 3, kMaxSchemeColors}, Case{-1, 0}, Case{3, 3}}) {
        first.clear();
        second.clear();
        model.Change([&](SchemeState& s) {
            s.colorCount = c.asked;
            s.selectedIndex = 4;
        });
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(first, std::vector<int>{c.kept});
        EXPECT_EQ(second, std::vector<int>{c.kept});
        // The selected index 4 is pulled below the new count, or to 0 when the count is 0.
        EXPECT_LT(model.Get().selectedIndex, std::max(c.kept, 1));
    }

    model.Forget(id);
    first.clear();
    second.clear();
    // Writes in place are told by the next Changed(), not before.
    model.Draft().colorCount = 6;
    EXPECT_TRUE(second.empty());
    model.Changed();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int>{6});

    // A listener that answers a change with one of its own: both heard once each, in order.
    second.clear();
    // This listener changes the scheme again when it hears a count of 2. The second listener must
    // hear 2 and then 4, each once, and the nested change must not be lost.
    model.Listen([&](const SchemeState& s) {
        if (s.colorCount == 2)
            model.Change([](SchemeState& t) { t.colorCount = 4; });
    });
    model.Change([](SchemeState& s) { s.colorCount = 2; });
    EXPECT_EQ(second, (std::vector<int>{2, 4}));
}

// Each array is filled with its own value, so any copy between arrays shows up as that value in
// the wrong place.
constexpr uint32_t kScheme = 0x111111, kChord = 0x222222, kMusic = 0x333333, kEdit = 0x444444;

SchemeState Filled()
{
    SchemeState s;
    s.schemeColors.fill(kScheme);
    s.chordColors.fill(kChord);
    s.musicColors.fill(kMusic);
    s.editColors.fill(kEdit);
    s.selectedIndex = 3;
    return s;
}

TEST(ModeTabs, LeavingAModeKeepsItsSchemeInItsOwnArray)
{
    struct Case {
        Mode current, chosen;
        int sound;
        bool accepted, warn, recheck;
        Mode mode;
        uint32_t chord, music;
    };
    const Case cases[] = {
        {ModeMusic, ModeChord, 1, true, false, false, ModeChord, kChord, kScheme},
        {ModeEdit, ModeChord, 1, true, false, false, ModeChord, kChord, kMusic},
        {ModeChord, ModeMusic, 1, true, false, false, ModeMusic, kScheme, kMusic},
        {ModeEdit, ModeMusic, 1, true, false, false, ModeMusic, kChord, kMusic},
        {ModeChord, ModeEdit, 1, true, false, false, ModeEdit, kScheme, kMusic},
        {ModeMusic, ModeEdit, 1, true, false, false, ModeEdit, kChord, kScheme},
        // Without a wave output device the music tab is refused and nothing moves.
        {ModeChord, ModeMusic, 0, false, true, true, ModeChord, kChord, kMusic},
        {ModeEdit, ModeMusic, 0, false, true, true, ModeEdit, kChord, kMusic},
    };
    for (const Case& c : cases) {
        SchemeState s = Filled();
        // Leaving a mode saves the shown scheme into that mode's own array: from music the music
        // array gets kScheme, and from chord the chord array does. Leaving edit saves into
        // neither. The scheme itself and the edit array are untouched, and an accepted switch
        // resets the selection to 0.
        const TabChoice choice = ChooseModeTab(s, c.current, c.chosen, c.sound != 0);
        SCOPED_TRACE(testing::Message() << c.current << "->" << c.chosen << " sound " << c.sound);
        EXPECT_EQ(choice.accepted, c.accepted);
        EXPECT_EQ(choice.warnNoSound, c.warn);
        EXPECT_EQ(choice.recheckCurrent, c.recheck);
        EXPECT_EQ(choice.mode, c.mode);
        EXPECT_EQ(s.chordColors[6], c.chord);
        EXPECT_EQ(s.musicColors[6], c.music);
        EXPECT_EQ(s.editColors[6], kEdit);
        EXPECT_EQ(s.schemeColors[0], kScheme);
        // A refused switch leaves the selection at 3.
        EXPECT_EQ(s.selectedIndex, c.accepted ? 0 : 3);
    }
}

TEST(ModeTabs, TheShownModeTakesItsColoursBack)
{
    SchemeState s = Filled();
    s.chordOctaveColors.fill(0xAA);
    s.musicOctaveColors.fill(0xBB);
    // The shown mode copies its array into the scheme and its octave colours into the reference
    // colours.
    TakeModeColors(s, ModeChord);
    EXPECT_EQ(s.schemeColors[4], kChord);
    EXPECT_EQ(s.referenceColors[4], 0xAAu);
    TakeModeColors(s, ModeMusic);
    EXPECT_EQ(s.schemeColors[4], kMusic);
    EXPECT_EQ(s.referenceColors[4], 0xBBu);
    // Right after the music step the edit colours end as kMusic, and the reference colours keep
    // the music octave colours.
    TakeModeColors(s, ModeEdit);
    EXPECT_EQ(s.editColors[4], kMusic);
    EXPECT_EQ(s.referenceColors[4], 0xBBu);
    EXPECT_EQ(&ModeColors(s, ModeMusic), &s.musicColors);
    EXPECT_EQ(&ModeColors(s, ModeEdit), &s.editColors);
}

// ---- names, titles, start path, drops ----

TEST(ProjectNames, TitleAndSaveFollowTheProjectFileName)
{
    struct Case {
        const char* path;
        const char* title;
        bool canSave;
    };
    // The title wraps the file name alone. An untitled name of either spelling, an empty path or a
    // path ending in a slash cannot be saved in place. A relative name can.
    const Case cases[] = {
        {"/opt/t/TNA/Untitled.tna", "Tintonia [Untitled.tna]", false},
        {"/opt/t/TNA/Untitle.tna", "Tintonia [Untitle.tna]", false},  // the earlier untitled name
        {"/home/u/My Songs/autumn.tna", "Tintonia [autumn.tna]", true},
        {"", "Tintonia []", false},
        {"/home/u/dir/", "Tintonia []", false},
        {"relative.tna", "Tintonia [relative.tna]", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TitleFor(c.path), c.title) << c.path;
        EXPECT_EQ(CanSaveInPlace(c.path), c.canSave) << c.path;
    }
}

TEST(ProjectNames, StartPathChoosesBetweenProjectAndUntitled)
{
    struct Case {
        const char* commandLine;
        const char* project;
        bool read;
    };
    const Case cases[] = {
        {"", "/t/TNA/Untitled.tna", false},
        {"/home/u/song.tna", "/home/u/song.tna", true},
        {"/home/u/SONG.TNA", "/home/u/SONG.TNA", true},
        {"\"/home/u/a b.tna\"", "/home/u/a b.tna", true},
        {"/home/u/favs.fsp", "/t/TNA/Untitled.tna", false},
        {"/home/u.tna/picture", "/t/TNA/Untitled.tna", false},
        {"/home/u/tna", "/t/TNA/Untitled.tna", false},
    };
    for (const Case& c : cases) {
        // A command-line path is read only when its last part ends in ".tna" in any case;
        // surrounding quotes are stripped first. Anything else, such as an empty line, another
        // extension, ".tna" in a folder name, or "tna" without a dot, gives the untitled project
        // in the given folder, unread.
        const StartProject start = ProjectForStart(CleanStartPath(c.commandLine), "/t/TNA/");
        EXPECT_EQ(start.projectPath, c.project) << c.commandLine;
        EXPECT_EQ(start.readProject, c.read) << c.commandLine;
    }
}

TEST(ProjectNames, DropsAndSaveAsKeepWhatTheUserMeant)
{
    // The last of the dropped files is kept, and no files give an empty path.
    EXPECT_EQ(LastDroppedFile({"/a/one.bmp", "/a/two.fsp", "/a/three.tna"}), "/a/three.tna");
    EXPECT_EQ(LastDroppedFile({}), "");
    // A cancelled Save As must not forget the project it was asked for.
    const std::string chosen = "/b/new.tna";
    // A null choice stands for a cancelled Save As and keeps the old path.
    EXPECT_EQ(PathAfterSaveAs("/a/old.tna", nullptr), "/a/old.tna");
    EXPECT_EQ(PathAfterSaveAs("/a/old.tna", &chosen), "/b/new.tna");
}

// ---- commands ----

TEST(CommandTable, MenuCarriesEveryCommandUnderItsPopup)
{
    struct Case {
        int id;
        const char* popup;
        const char* text;
    };
    const Case cases[] = {
        {32817, "&File", "&New\tCtrl+N"},
        {32771, "&File", "&Open…\tCtrl+O"},
        {32772, "&File", "&Save\tCtrl+S"},
        {32773, "&File", "Save &As…"},
        {32811, "Preview &Image", "&Open…"},
        {32812, "Preview &Image", "&Save"},
        {32813, "Preview &Image", "Save &As…"},
        {32774, "P&reference", "&Monitor Selection…"},
        {32775, "P&reference", "&B/C Optimizing…"},
        {32821, "P&reference", "M&IDI Device…"},
        {32824, "Contrast &Figure", "&WCAG 2 Ratio"},
        {32825, "Contrast &Figure", "&APCA Lc"},
        {32776, "&File", "Preview &Print…"},
        {32787, "&File", "E&xit"},
        {32788, "&Edit", "Preview &Undo\tCtrl+Z"},
        {32789, "&Edit", "Preview &Redo\tCtrl+Shift+Z"},
        {32790, "&Edit", "Favourite Cu&t\tCtrl+X"},
        {32791, "&Edit", "Favourite &Copy\tCtrl+C"},
        {32792, "&Edit", "Favourite &Paste\tCtrl+V"},
        {32793, "&Edit", "Favourite &Delete\tDel"},
        {32820, "&Window", "&Default Align"},
        {32822, "&Window", "&Magnetic Align"},
        {32794, "&Window", "&Favourite Schemes"},
        {32795, "&Window", "&Preview Window"},
        {32823, "&Window", "&Lights…"},
        {32796, "&Help", "&About Tintonia"},
        {32797, "&Help", "&Help\tF1"},
    };
    // The menu's command count must equal the table's, so every menu command is listed here.
    const std::vector<int> ids = MenuCommandIds();
    EXPECT_EQ(ids.size(), std::size(cases));
    for (const Case& c : cases) {
        const MenuItem* item = FindMenuItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->text, c.text);
        const MenuItem* parent = nullptr;
        std::vector<const MenuItem*> stack;
        for (const MenuItem& top : MainMenu()) stack.push_back(&top);
        // Depth-first search of the popups for the item whose children hold the id. The first
        // popup found to hold it is the parent.
        while (!stack.empty() && !parent) {
            const MenuItem* m = stack.back();
            stack.pop_back();
            for (const MenuItem& child : m->children) {
                if (child.id == c.id)
                    parent = m;
                if (child.IsPopup())
                    stack.push_back(&child);
            }
        }
        ASSERT_NE(parent, nullptr) << c.id;
        EXPECT_EQ(parent->text, c.popup) << c.id;
    }
    std::vector<std::string> tops;
    for (const MenuItem& top : MainMenu()) tops.push_back(top.text);
    EXPECT_EQ(tops, (std::vector<std::string>{"&File", "&Edit", "&Window", "&Help"}));
    // Every popup's items have mnemonics of their own.
    std::vector<const MenuItem*> popups;
    for (const MenuItem& top : MainMenu()) popups.push_back(&top);
    // The list grows as nested popups are found, so it is walked by index. A range-for over the
    // vector would break when push_back moves its storage.
    for (std::size_t p = 0; p < popups.size(); ++p) {
        std::vector<char> keys;
        for (const MenuItem& child : popups[p]->children) {
            if (child.IsPopup())
                popups.push_back(&child);
            if (child.IsSeparator())
                continue;
            const std::size_t amp = child.text.find('&');
            ASSERT_NE(amp, std::string::npos) << child.text;
            // Every non-separator item needs an ampersand. The letter after it is upper-cased, so
            // "&a" and "&A" count as the same key and must not both appear in one popup.
            keys.push_back(char(std::toupper(static_cast<unsigned char>(child.text[amp + 1]))));
        }
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << popups[p]->text;
    }
}

TEST(CommandTable, AcceleratorsReachTheMainCommandsAndMatchTheirMenuTexts)
{
    struct Case {
        int key;
        bool ctrl, shift;
        int command;
        const char* shown;
    };
    const Case cases[] = {
        {'N', true, false, 32817, "Ctrl+N"},
        {'O', true, false, 32771, "Ctrl+O"},
        {'S', true, false, 32772, "Ctrl+S"},
        {'C', true, false, 32791, "Ctrl+C"},
        {'V', true, false, 32792, "Ctrl+V"},
        {'X', true, false, 32790, "Ctrl+X"},
        {kDeleteKey, false, false, 32793, "Del"},
        {'Z', true, false, 32788, "Ctrl+Z"},
        {'Z', true, true, 32789, "Ctrl+Shift+Z"},
        {kF1Key, false, false, 32797, "F1"},
    };
    for (const Case& c : cases) {
        // Each accelerator maps to its command, and the text after the tab in that command's menu
        // item shows the same keys.
        EXPECT_EQ(MainAccelerator(c.key, c.ctrl, c.shift), c.command) << c.key;
        const std::string text = FindMenuItem(c.command)->text;
        EXPECT_EQ(text.substr(text.find('\t') + 1), c.shown);
    }
    // Without Ctrl, C maps to no command, and Ctrl+Q has no entry.
    EXPECT_EQ(MainAccelerator('C', false, false), 0);
    EXPECT_EQ(MainAccelerator('Q', true, false), 0);
    int favouritesList = 0;
    // Three table entries carry commands from 32807 to 32809, which none of the menu cases above
    // uses.
    for (const Accelerator& a : AcceleratorTable()) favouritesList += a.command >= 32807 && a.command <= 32809;
    EXPECT_EQ(favouritesList, 3);
}

TEST(CommandTable, IdleUpdateEnablesAndChecksFromTheContext)
{
    CommandContext none;
    // One context has every condition off and the other every condition on, so each command can be
    // checked at both ends.
    none.favouritesShown = none.previewShown = none.magneticAlign = false;
    CommandContext all;
    all.projectPath = "/home/u/song.tna";
    all.projectFiles = all.hasPreview = all.hasMonitorDialog = all.hasOptimizer = all.hasMidiDialog = true;
    all.previewCanSave = all.previewCanSaveAs = all.previewHasImage = all.previewCanUndo = all.previewCanRedo = true;
    all.favouriteSelected = all.favouriteClipboard = true;
    for (int id : MenuCommandIds()) {
        const CommandState off = StateOf(id, none), on = StateOf(id, all);
        // These commands stay enabled with nothing open. Every command is enabled in the full
        // context, and only the three window toggles are ticked there.
        const bool alwaysOn = id == cmd::Exit || id == cmd::DefaultAlign || id == cmd::MagneticAlign ||
            id == cmd::FavoriteWindow || id == cmd::PreviewWindow || id == cmd::About || id == cmd::Help ||
            id == cmd::Lights || id == cmd::FigureWcag || id == cmd::FigureApca;
        const bool checkable = id == cmd::MagneticAlign || id == cmd::FavoriteWindow || id == cmd::PreviewWindow;
        // The two contrast figures are one choice: exactly one is ticked.
        const bool figure = id == cmd::FigureWcag || id == cmd::FigureApca;
        EXPECT_EQ(off.enabled, alwaysOn) << id;
        EXPECT_TRUE(on.enabled) << id;
        if (figure)
            continue;
        EXPECT_EQ(on.checked, checkable) << id;
        EXPECT_FALSE(off.checked) << id;
    }
    for (bool apca : {false, true}) {
        all.apcaFigure = apca;
        // The apcaFigure flag alone picks which of the two figure items is ticked.
        EXPECT_EQ(StateOf(cmd::FigureWcag, all).checked, !apca);
        EXPECT_EQ(StateOf(cmd::FigureApca, all).checked, apca);
    }
    // Save is refused for both untitled spellings and for no path, even with everything else on.
    // Save As stays enabled.
    for (const char* path : {"/t/TNA/Untitled.tna", "/t/TNA/Untitle.tna", ""}) {
        all.projectPath = path;
        EXPECT_FALSE(StateOf(cmd::FileSave, all).enabled) << path;
        EXPECT_TRUE(StateOf(cmd::FileSaveAs, all).enabled) << path;
    }
    // Of these two key codes, the first is swallowed and the second passes through.
    EXPECT_TRUE(SwallowsKey(0x1B));
    EXPECT_FALSE(SwallowsKey(0x0D));
}

}  // namespace

// ---- command line ----

TEST(StartOptions, PrintingOptionsUnknownOptionsAndTheFile)
{
    using A = StartOptions::Action;
    struct Case {
        std::vector<std::string> args;
        A action;
        std::string file;
    };
    // The first file argument is taken. Help or version wins even after a file, and an unknown
    // option refuses the whole line. "--" ends the options, so names starting with a dash become
    // files, and a lone "-" is a file. The toolkit's -platform and -style options are skipped
    // together with their values.
    const Case cases[] = {
        {{}, A::Run, ""},
        {{"/home/u/song.tna"}, A::Run, "/home/u/song.tna"},
        {{"a.fsp", "b.bmp"}, A::Run, "a.fsp"},
        {{"--help"}, A::Help, ""},
        {{"-h"}, A::Help, ""},
        {{"x.tna", "--version"}, A::Version, ""},
        {{"-v"}, A::Version, ""},
        {{"--frobnicate"}, A::Refuse, ""},
        {{"-x", "x.tna"}, A::Refuse, ""},
        {{"--", "-odd name.tna"}, A::Run, "-odd name.tna"},
        {{"--", "--help"}, A::Run, "--help"},
        {{"-"}, A::Run, "-"},
        // The toolkit's own options are its business, values included.
        {{"-platform", "offscreen", "x.tna"}, A::Run, "x.tna"},
        {{"-style", "fusion", "-reverse"}, A::Run, ""},
    };
    for (const Case& c : cases) {
        const StartOptions o = ParseStartOptions(c.args);
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
        EXPECT_EQ(o.action, c.action);
        EXPECT_EQ(o.file, c.file);
        if (c.action == A::Refuse) {
            // A refusal's message names the argument it refused.
            EXPECT_NE(o.message.find(c.args.front()), std::string::npos) << o.message;
        }
    }
    EXPECT_NE(StartUsage().find("--version"), std::string::npos);
    EXPECT_NE(StartUsage().find("TINTONIA_AUDIO=null"), std::string::npos);
    // The version text starts with the program name and the given version on its own line, and it
    // names the licence.
    EXPECT_EQ(StartVersion("1.2.3").rfind("Tintonia 1.2.3\n", 0), 0u);
    EXPECT_NE(StartVersion("1.2.3").find("GPL-3.0-or-later"), std::string::npos);
}
