/*
 * Tests the main window, CMainDlg, inside the test process: a fixture gives each test its own
 * program folder with a copy of the built setup data and puts hooks in place of message boxes,
 * file dialogs, the count of wave devices and the opening of documents. The hooks record what was
 * shown or asked in shown_, asked_ and opened_ and answer from answer_, picks_ and waveDevices_,
 * which a test sets before the step that asks. A test starts the window with Start, acts through
 * OnCommand, clicks at the tab positions, keys and drops, and calls ui::harness::Pump so queued
 * events run before it checks the windows, the shared scheme or the project files on disk. A few
 * tests run the built Tintonia program as a separate process instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ColorSystem.h"
#include "ConsonaSystem.h"
#include "FavSchemeInput.h"
#include "FavoriteRules.h"
#include "FspFile.h"
#include "MainDlg.h"
#include "ProgramPlaces.h"
#include "SchemeState.h"
#include "ShellGeometry.h"
#include "ShellObjects.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/SingleInstance.h"
#include "ui/UiHarness.h"

namespace fs = std::filesystem;

namespace {

// One message box as the hook received it.
struct Shown {
    std::string text, caption;
    bool mainUp = false;  // the main window was on screen when it was shown
};

// A program folder of its own for each test, with a copy of the setup data.
class MainDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The application object must exist before any window is made.
        ui::harness::EnsureApplication();
        // The name joins the process id and the test's name, so no two tests, and no two test
        // processes running at once, use the same folder.
        folder_ = fs::temp_directory_path() /
            ("tintonia-main-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run with the same id and name are removed first, so only the
        // fresh copy is there.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::copy(fs::path(TINTONIA_BIN_DIR) / "SetUp", folder_ / "SetUp", fs::copy_options::recursive);
        fs::remove(folder_ / "SetUp" / "PreviewSample.shown");  // every test is a first start
        // The program's setup files are read from and written to this copy; tests below delete and
        // rename files in it to see how the window reacts.
        Program().programFolder = folder_.string();
        // Every message box is recorded and answered with answer_ as it stands when the box comes.
        // mainUp checks dlg_ and Frame() for null first, because a box can come during Create
        // before the frame exists, or while dlg_ is being reset.
        ui::SetMessageBoxHook([this](const std::string& text, const std::string& caption, unsigned) {
            shown_.push_back({text, caption, dlg_ && dlg_->Frame() && dlg_->Frame()->IsVisible()});
            return answer_;
        });
        // The lambda reads waveDevices_ when called, so a test that sets it before Start makes the
        // startup check see that many devices.
        CMainDlg::SystemServices().waveOutDevices = [this] { return waveDevices_; };
        // Documents are only recorded and reported as opened, so Help never reaches the desktop; a
        // test may put a failing version in its place.
        CMainDlg::SystemServices().openDocument = [this](const std::string& path) {
            opened_.push_back(path);
            return true;
        };
    }
    void TearDown() override
    {
        // The window goes first, while the hooks are still in place for anything it shows as it
        // closes; Pump then runs what its closing queued.
        dlg_.reset();
        ui::harness::Pump();
        ui::SetMessageBoxHook(nullptr);
        ui::SetFileDialogHook(nullptr);
        // The hooks are cleared before the folder is removed.
        fs::remove_all(folder_);
    }

    // The file dialogs answer with the paths queued here, in turn; "" cancels.
    void AnswerFileDialogs(std::vector<std::string> picks)
    {
        // The queue is replaced, not added to, and the record of requests cleared, so asked_ holds
        // only the dialogs of the steps that follow.
        picks_ = std::move(picks);
        asked_.clear();
        ui::SetFileDialogHook([this](const ui::FileDialogRequest& request) {
            asked_.push_back(request);
            ui::FileDialogResult result;
            // An empty queue gives a default result, which counts as a cancel.
            if (picks_.empty())
                return result;
            result.path = picks_.front();
            picks_.erase(picks_.begin());
            // An empty path is a cancel too: ok is false.
            result.ok = !result.path.empty();
            return result;
        });
    }

    // A favourites file of one scheme in the test's folder.
    std::string WriteFavourites(const std::string& name)
    {
        // One scheme of two colours with a count of 2; a failed save fails the test, but the path
        // is still returned.
        FavoriteScheme scheme{"Spring", 2, {0x0000FF, 0xFF0000}};
        const std::string path = (folder_ / name).string();
        EXPECT_TRUE(FspFile::Save(path, {scheme}));
        return path;
    }

    CMainDlg& Start(const std::string& commandLine = "")
    {
        // The new window is constructed before the assignment destroys any earlier one, so the old
        // window goes only once the new one exists.
        dlg_ = std::make_unique<CMainDlg>();
        // A failed Create fails the test but the window is still returned; tests that expect
        // Create to fail make their own window instead.
        EXPECT_TRUE(dlg_->Create(commandLine));
        // Pump lets the work queued during Create run, so the window is fully up when the test
        // goes on.
        ui::harness::Pump();
        return *dlg_;
    }

    fs::path folder_;
    unsigned waveDevices_ = 1;
    int answer_ = ui::IDOK;
    std::vector<std::string> picks_;
    std::vector<ui::FileDialogRequest> asked_;
    std::vector<Shown> shown_;
    std::vector<std::string> opened_;
    // The program's scheme, written in place as a window would before it tells.
    SchemeState& SchemeNow() { return dlg_->SharedScheme().Draft(); }
    std::unique_ptr<CMainDlg> dlg_;
};

PlaceRect Outer(ui::Window& w) { return OuterPlace(w); }

TEST_F(MainDlgTest, StartsInOrderWithAnUntitledProject)
{
    CMainDlg& dlg = Start();
    // The startup steps must come in exactly this order and number; a step added, dropped or moved
    // fails the test.
    const std::vector<std::string> order = {"ConsonaSystem", "ColorSystem", "CSetupData", "wave device check", "chords",
        "chord icons", "control images", "accelerators", "monitor settings", "scheme bar boxes", "icon and drops",
        "placement", "mode windows", "first chord", "scheme panel and tabs", "tooltip", "show", "favourites", "preview",
        "command line", "companion files", "title", "audio sources"};
    EXPECT_EQ(dlg.StartupLog(), order);
    // A normal start shows no message at all.
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(dlg.WindowText(), "Tintonia [Untitled.tna]");
    EXPECT_EQ(Program().projectPath, (folder_ / "TNA" / "Untitled.tna").string());
    EXPECT_EQ(dlg.CurrentMode(), ModeChord);
    EXPECT_TRUE(dlg.ChordWindow().IsVisible());
    EXPECT_FALSE(dlg.MusicWindow().IsVisible());
    EXPECT_FALSE(dlg.EditWindow().IsVisible());
    EXPECT_EQ(dlg.ChordWindow().WindowRect(), (ui::Rect{0, 14, 346, 280}));
    // The first two-note chord is the scheme, and the preview has it.
    EXPECT_EQ(SchemeNow().colorCount, 2);
    EXPECT_NE(SchemeNow().schemeColors[0], SchemeNow().schemeColors[1]);
    EXPECT_EQ(dlg.Preview().SchemeCount(), 2);
}

TEST_F(MainDlgTest, PlacesMainFavouritesAndPreviewTogetherCentred)
{
    CMainDlg& dlg = Start();
    struct Places {
        int height;
        PlaceRect main, favourites, preview;
    };
    // The expected places come from the frame's margins and menu height and the screen's work
    // area, through the same placement functions.
    const auto expected = [&] {
        const ui::Margins m = ui::FrameMargins(*dlg.Frame());
        Places p;
        // The third value is the top margin less the bottom one: margins of 30 at the top and 4 at
        // the bottom give 26.
        p.height = MainWindowHeight({dlg.Frame()->MenuHeight(), m.bottom, m.top - m.bottom});
        p.main = StartMainRect(ScreenWorkArea(), p.height);
        p.favourites = StartFavouritesRect(p.main, ScreenWorkArea());
        p.preview = StartPreviewRect(p.main, p.favourites, ScreenWorkArea());
        return p;
    };
    // The window system reports the windows' new places as events of its own,
    // which a busy machine delivers late: wait until they have come (or the
    // deadline has passed), then compare.
    (void)QTest::qWaitFor(
        [&] {
            // The places are worked out again on every poll, since margins and the work area may
            // themselves arrive late.
            const Places p = expected();
            return OuterPlace(*dlg.Frame()) == p.main && Outer(dlg.Favourites()) == p.favourites &&
                Outer(dlg.Preview()) == p.preview;
        },
        10000);
    // Whether the wait ended in time is not checked; the assertions that follow report whatever
    // still differs.
    const Places places = expected();
    // Every other place depends on this height, so a wrong height stops the test here.
    ASSERT_EQ(dlg.MainHeight(), places.height);
    EXPECT_EQ(OuterPlace(*dlg.Frame()), places.main);
    EXPECT_EQ(places.main.Width(), 352);
    EXPECT_EQ(Outer(dlg.Favourites()), places.favourites);
    EXPECT_EQ(Outer(dlg.Preview()), places.preview);
    // The preview starts with its sample picture, on the first start only.
    EXPECT_EQ(dlg.Preview().WindowText(), "Preview Files - House.bmp");
    // Destroying the window and starting again in the same folder makes a second start, so the
    // preview comes up with no picture.
    dlg_.reset();
    ui::harness::Pump();
    EXPECT_FALSE(Start().Preview().HasImage());
}

// The windows that make a scheme give the contrast engine each colour's
// reference saturation; the panel's quantise choice reaches the colour circle.
TEST_F(MainDlgTest, ChordsAndMusicTellTheContrastEngineTheirSaturations)
{
    CMainDlg& dlg = Start();
    ConsonaSystem consona;
    // The saturation ConsonaSystem gives for a note position, in percent; the engine's factors
    // must equal it exactly.
    auto reference = [&](double notePosition) {
        double percent = 0;
        consona.ToSaturation(notePosition, &percent);
        return percent;
    };
    const CContrastEngine& engine = dlg.Panel().Logic().Engine();
    // The first chord, "Major2nd" at hue 0: notes at hues 0 and 60.
    EXPECT_DOUBLE_EQ(engine.SaturationFactor(0), reference(0.0));
    EXPECT_DOUBLE_EQ(engine.SaturationFactor(1), reference(2.0));

    // A full column of one colour, as the music window's flow hands over when a scheme is taken.
    FlowColumns::Taken column;
    const uint32_t blue = 0x00FF0000;
    column.colours.fill(blue);
    column.count = FlowColumns::kItems;
    dlg.MusicWindow().Flow().onSchemeTaken(column);
    ColorSystem colors;
    // The colour's note hue divided by 30 gives its position, e.g. a hue of 195 gives 6.5.
    const double position = colors.OutColorData(&blue, ColorSystem::cmNoteHue) / 30.0;
    EXPECT_GT(position, 6.0);  // blue lies just past F sharp on the note wheel
    // All kItems colours are the same, so every factor must equal the saturation of that one
    // position.
    for (int i = 0; i < FlowColumns::kItems; ++i)
        EXPECT_DOUBLE_EQ(engine.SaturationFactor(i), reference(position)) << i;
}

TEST_F(MainDlgTest, ProjectSaveAsWritesATnaFileAndAsksBeforeReplacingIt)
{
    CMainDlg& dlg = Start();
    struct Case {
        const char* typed;
        const char* written;
    };
    // Without an extension ".tna" is added; an upper-case ".TNA" is kept as typed; "song.v2" ends
    // in another extension and still gets ".tna" after it.
    for (const Case& c : {Case{"song", "song.tna"}, Case{"SONG2.TNA", "SONG2.TNA"}, Case{"song.v2", "song.v2.tna"}}) {
        AnswerFileDialogs({(folder_ / c.typed).string()});
        dlg.OnCommand(cmd::FileSaveAs);
        CProjectDoc read;
        // The written file must read back as a project, and the title shows its name.
        EXPECT_TRUE(ProjectFile::Read(read, (folder_ / c.written).string())) << c.typed;
        EXPECT_EQ(dlg.WindowText(), std::string("Tintonia [") + c.written + "]");
    }
    // New names raise no overwrite question.
    EXPECT_TRUE(shown_.empty());
    const std::string song = (folder_ / "song.tna").string();
    // song.tna now holds four bytes of text instead of a project.
    std::ofstream(song, std::ios::trunc) << "kept";
    // No is the answer to the replace question.
    answer_ = ui::IDNO;
    AnswerFileDialogs({(folder_ / "song").string()});
    dlg.OnCommand(cmd::FileSaveAs);
    ASSERT_EQ(shown_.size(), 1u);
    // The only message is the replace question for song.tna, and the file still holds "kept", so
    // nothing was written.
    EXPECT_EQ(shown_[0].text, ui::ReplaceQuestion(song));
    std::ifstream in(song);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "kept");
}

TEST_F(MainDlgTest, TheStarShowsTheNewFavouriteAtOnce)
{
    CMainDlg& dlg = Start();
    CFavorite& fav = dlg.Favourites();
    // Eight schemes first, so the ninth row lies below the first view and has to be scrolled to.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(fav.AddScheme({"Old" + std::to_string(i), 2, {0x0000FF, 0xFF0000}}));
    fav.ScrollToFirst();
    ui::harness::Pump();
    // The name dialog runs an event loop of its own while the name is typed.
    CFavSchemeInput::SetHook([](const std::string&) {
        ui::harness::Pump();
        return std::optional<std::string>("Warm");
    });
    dlg.Panel().AddToFavourites();  // the star button
    // The hook is cleared at once so it cannot answer a later step.
    CFavSchemeInput::SetHook(nullptr);
    EXPECT_TRUE(shown_.empty());
    // Without waiting for anything else: the new row is the focused one and in view.
    const FavoriteList& list = fav.Document().List();
    ASSERT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Schemes().back().name, "Warm");
    // Rows are numbered from 0, so 8 is the ninth, the new one.
    EXPECT_EQ(list.FocusedIndex(), 8);
    const int height = fav.View().ClientRect().Height();
    // The scroll position plus the visible height must reach the height of nine rows, so the last
    // row is on screen.
    EXPECT_GE(fav.View().ScrollPos() + height, favrules::ContentHeight(9));
    EXPECT_NE(fav.StatusText().find("9 schemes"), std::string::npos);
}

TEST_F(MainDlgTest, TheStarWithoutASchemeInByMusicSaysSoInEnglish)
{
    CMainDlg& dlg = Start();
    // The tabs are clicked at fixed points in the main window, all at y 8: x 40 for harmony
    // chords, 130 for music, 200 for colour edit.
    ui::harness::ClickAt(dlg, {130, 8});  // the music tab
    ui::harness::Pump();
    ASSERT_EQ(dlg.CurrentMode(), ModeMusic);
    // All scheme colours are zero, so there is no scheme to keep.
    for (uint32_t& c : SchemeNow().schemeColors) c = 0;
    bool asked = false;
    CFavSchemeInput::SetHook([&](const std::string&) {
        asked = true;
        return std::optional<std::string>();
    });
    dlg.Panel().AddToFavourites();
    CFavSchemeInput::SetHook(nullptr);
    // The name is never asked for; only the message comes.
    EXPECT_FALSE(asked);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, "No scheme is selected.");
}

TEST_F(MainDlgTest, ModeTabsSwitchWindowsAndKeepEachModesColours)
{
    CMainDlg& dlg = Start();
    // The harmony mode's first colour before the mode is left.
    const uint32_t chordFirst = SchemeNow().schemeColors[0];
    ui::harness::ClickAt(dlg, {130, 8});  // the music tab
    ui::harness::Pump();
    EXPECT_EQ(dlg.CurrentMode(), ModeMusic);
    EXPECT_TRUE(dlg.MusicWindow().IsVisible());
    EXPECT_FALSE(dlg.ChordWindow().IsVisible());
    // Leaving harmony mode keeps its colours in chordColors.
    EXPECT_EQ(SchemeNow().chordColors[0], chordFirst);

    SchemeNow().schemeColors[0] = 0x123456;  // the music panel made a scheme
    ui::harness::ClickAt(dlg, {200, 8});     // the colour edit tab
    ui::harness::Pump();
    EXPECT_EQ(dlg.CurrentMode(), ModeEdit);
    EXPECT_TRUE(dlg.EditWindow().IsVisible());
    EXPECT_FALSE(dlg.MusicWindow().IsVisible());
    // Leaving music mode keeps its scheme in musicColors, and colour edit starts from it.
    EXPECT_EQ(SchemeNow().musicColors[0], 0x123456u);
    EXPECT_EQ(SchemeNow().editColors[0], 0x123456u);
    EXPECT_EQ(dlg.EditWindow().Name(), "noname");
    // The current mode's tab reads 1, the others 0.
    EXPECT_EQ(dlg.Tab(ModeEdit).GetState(), 1);
    EXPECT_EQ(dlg.Tab(ModeMusic).GetState(), 0);

    ui::harness::ClickAt(dlg, {40, 8});  // back to harmony chords
    ui::harness::Pump();
    EXPECT_EQ(dlg.CurrentMode(), ModeChord);
    EXPECT_TRUE(dlg.ChordWindow().IsVisible());
    // Back in harmony mode the chord's own first colour returns, not the music scheme.
    EXPECT_EQ(SchemeNow().schemeColors[0], chordFirst);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(MainDlgTest, WithoutAWaveDeviceMusicModeIsRefused)
{
    // Set before Start, so the startup check sees no wave device.
    waveDevices_ = 0;
    CMainDlg& dlg = Start();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, CMainDlg::kSoundCardText);
    EXPECT_EQ(shown_[0].caption, "Warning");
    EXPECT_EQ(Program().soundAvailable, 0);

    // Colour edit first, then music: the refusal must leave the mode that was current, not fall
    // back to harmony chords.
    ui::harness::ClickAt(dlg, {200, 8});  // colour edit first, then music
    ui::harness::Pump();
    ui::harness::ClickAt(dlg, {130, 8});
    ui::harness::Pump();
    // The startup warning and now the refusal.
    EXPECT_EQ(shown_.size(), 2u);
    EXPECT_EQ(dlg.CurrentMode(), ModeEdit);
    EXPECT_TRUE(dlg.EditWindow().IsVisible());
    EXPECT_FALSE(dlg.MusicWindow().IsVisible());
    EXPECT_EQ(dlg.Tab(ModeEdit).GetState(), 1);
    EXPECT_EQ(dlg.Tab(ModeMusic).GetState(), 0);
}

TEST_F(MainDlgTest, WithoutTheHearingThresholdMusicModeIsRefusedNamingTheFile)
{
    // Only music mode needs this file; the start goes on without it.
    fs::remove(folder_ / "SetUp" / "ath.dat");
    CMainDlg& dlg = Start();
    EXPECT_TRUE(shown_.empty()) << "the program starts";
    ui::harness::ClickAt(dlg, {130, 8});
    ui::harness::Pump();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("ath.dat"), std::string::npos) << shown_[0].text;
    // The refusal leaves harmony chords as the mode.
    EXPECT_EQ(dlg.CurrentMode(), ModeChord);
    EXPECT_FALSE(dlg.MusicWindow().IsVisible());
    EXPECT_EQ(dlg.Tab(ModeChord).GetState(), 1);
    EXPECT_EQ(dlg.Tab(ModeMusic).GetState(), 0);
}

TEST_F(MainDlgTest, EscapeIsSwallowed)
{
    CMainDlg& dlg = Start();
    // Escape is sent straight to the main window's widget.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dlg.Widget(), &escape);
    ui::harness::Pump();
    // Accepted means the window took the key, and it did not close the window.
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_FALSE(dlg.IsShutDown());
    EXPECT_TRUE(dlg.Frame()->IsVisible());
}

TEST_F(MainDlgTest, OfFilesDroppedAtOnceOnlyTheLastCounts)
{
    CMainDlg& dlg = Start();
    // Each drop sends an enter event and then a drop at the same point, in the order a real drag
    // brings them.
    auto drop = [&](const std::vector<std::string>& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& f : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(f)));
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.Frame()->Widget(), &enter);
        QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dlg.Frame()->Widget(), &event);
    };
    // The second name ends in upper-case ".FSP".
    const std::string one = WriteFavourites("one.fsp"), five = WriteFavourites("five.FSP");
    const std::string three = (folder_ / "three.bmp").string();
    fs::copy_file(folder_ / "SetUp" / "Preview_Samples" / "House.bmp", three);
    // Of a favourites file, a project that does not exist and a picture, only the picture, the
    // last, is opened: the preview takes it and the favourites window still shows "noname".
    drop({one, "/d/two.tna", three});
    EXPECT_EQ(Program().startPath, three);
    EXPECT_EQ(dlg.Preview().LastOpened(), three);
    EXPECT_EQ(dlg.Favourites().LastOpened(), "noname");
    // Now the favourites file is last: it is opened, the missing picture before it is not, and the
    // preview keeps three.bmp.
    drop({"/d/four.bmp", five});
    EXPECT_EQ(dlg.Favourites().LastOpened(), five);
    EXPECT_EQ(dlg.Favourites().Document().List().Count(), 1);
    EXPECT_EQ(dlg.Preview().LastOpened(), three);
    // A favourites file never asks about the project.
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(dlg.WindowText(), "Tintonia [Untitled.tna]");
}

TEST_F(MainDlgTest, CommandLineFilesGoToTheirWindows)
{
    const std::string favs = WriteFavourites("my favs.fsp");
    // The path holds a space, so it is quoted as one argument.
    CMainDlg& dlg = Start("\"" + favs + "\"");
    EXPECT_EQ(dlg.Favourites().LastOpened(), favs);
    EXPECT_EQ(dlg.WindowText(), "Tintonia [Untitled.tna]");
}

TEST_F(MainDlgTest, CompanionsFollowAMoveOnlyWhileMagneticAndKeepTheirSize)
{
    CMainDlg& dlg = Start();
    // The user made the favourites window taller and the preview wider.
    const PlaceRect fav0 = Outer(dlg.Favourites()), pre0 = Outer(dlg.Preview());
    PlaceAt(dlg.Favourites(), {fav0.left, fav0.top, fav0.right, fav0.bottom + 90});
    PlaceAt(dlg.Preview(), {pre0.left, pre0.top, pre0.right + 70, pre0.bottom});
    ui::harness::Pump();
    // The favourites' expected width is 352 whatever it was before, the preview's its grown width;
    // both keep their grown heights.
    const PlaceSize favSize{352, fav0.Height() + 90}, preSize{pre0.Width() + 70, pre0.Height()};

    // Moving the main window 37 right and 21 down with magnetic align on: both companions follow,
    // docked with their kept sizes.
    dlg.Frame()->Widget()->move(dlg.MainRect().left + 37, dlg.MainRect().top + 21);
    ui::harness::Pump();
    PlaceRect main = OuterPlace(*dlg.Frame());
    // MainRect follows the move.
    EXPECT_EQ(dlg.MainRect(), main);
    EXPECT_EQ(Outer(dlg.Favourites()), DockFavourites(main, favSize));
    EXPECT_EQ(Outer(dlg.Preview()), DockPreview(main, preSize));

    dlg.OnCommand(cmd::MagneticAlign);  // off: a move leaves the companions
    EXPECT_FALSE(dlg.Frame()->Action(cmd::MagneticAlign)->isChecked());
    // The favourites' place before a move with magnetic align off.
    const PlaceRect favBefore = Outer(dlg.Favourites());
    dlg.Frame()->Widget()->move(main.left + 50, main.top + 40);
    ui::harness::Pump();
    // The favourites window stays where it was.
    EXPECT_EQ(Outer(dlg.Favourites()), favBefore);

    dlg.OnCommand(cmd::MagneticAlign);  // on again: docked, sizes kept
    ui::harness::Pump();
    main = OuterPlace(*dlg.Frame());
    EXPECT_EQ(Outer(dlg.Favourites()), DockFavourites(main, favSize));
    EXPECT_EQ(Outer(dlg.Preview()), DockPreview(main, preSize));
    EXPECT_TRUE(dlg.Frame()->Action(cmd::MagneticAlign)->isChecked());

    // Default align places all three from the work area and the main height alone, so the sizes
    // given before are not kept.
    dlg.OnCommand(cmd::DefaultAlign);
    ui::harness::Pump();
    const Arrangement a = DefaultAlign(ScreenWorkArea(), dlg.MainHeight());
    EXPECT_EQ(OuterPlace(*dlg.Frame()), a.main);
    EXPECT_EQ(Outer(dlg.Favourites()), a.favourites);
    EXPECT_EQ(Outer(dlg.Preview()), a.preview);
}

TEST_F(MainDlgTest, MenuStatesFollowTheProgram)
{
    CMainDlg& dlg = Start();
    ui::FrameWindow& frame = *dlg.Frame();
    // Enabled and checked states are set by UpdateMenuStates, so it runs before they are read.
    frame.UpdateMenuStates();
    EXPECT_FALSE(frame.Action(cmd::FileSave)->isEnabled());  // untitled
    // The preview's commands follow the preview: a picture is shown, nothing filled yet.
    EXPECT_TRUE(frame.Action(cmd::PreviewImageOpen)->isEnabled());
    // Print and save-as must follow HasImage whichever way it is.
    EXPECT_EQ(frame.Action(cmd::PreviewPrint)->isEnabled(), dlg.Preview().HasImage());
    EXPECT_EQ(frame.Action(cmd::PreviewImageSaveAs)->isEnabled(), dlg.Preview().HasImage());
    EXPECT_FALSE(frame.Action(cmd::PreviewUndo)->isEnabled());
    EXPECT_TRUE(frame.Action(cmd::Exit)->isEnabled());
    EXPECT_TRUE(frame.Action(cmd::FavoriteWindow)->isChecked());
    // Undo and redo carry these key sequences.
    EXPECT_EQ(frame.Action(cmd::PreviewUndo)->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(frame.Action(cmd::PreviewRedo)->shortcut(), QKeySequence("Ctrl+Shift+Z"));

    // Each trigger toggles its window: favourites off, preview off, then favourites on again.
    frame.Action(cmd::FavoriteWindow)->trigger();
    ui::harness::Pump();
    EXPECT_FALSE(dlg.Favourites().IsVisible());
    EXPECT_FALSE(frame.Action(cmd::FavoriteWindow)->isChecked());
    frame.Action(cmd::PreviewWindow)->trigger();
    EXPECT_FALSE(dlg.Preview().IsVisible());
    frame.Action(cmd::FavoriteWindow)->trigger();
    EXPECT_TRUE(dlg.Favourites().IsVisible());
}

TEST_F(MainDlgTest, AboutOpensBesideTheMainWindowAndAClickClosesIt)
{
    CMainDlg& dlg = Start();
    dlg.OnCommand(cmd::About);
    ASSERT_NE(dlg.About(), nullptr);
    // The About window is 505 by 415, placed 160 right of and 80 below the main window's top-left
    // corner: for a main window at (100, 50) it spans (260, 130) to (765, 545).
    const ui::Rect r = dlg.About()->WindowRect();
    EXPECT_EQ(r,
        (ui::Rect{
            dlg.MainRect().left + 160, dlg.MainRect().top + 80, dlg.MainRect().left + 665, dlg.MainRect().top + 495}));
    // A click anywhere in it closes it; after Pump, About() returns null.
    ui::harness::Click(*dlg.About(), {200, 200});
    ui::harness::Pump();
    EXPECT_EQ(dlg.About(), nullptr);
}

TEST_F(MainDlgTest, HelpOpensThePageOrSaysItIsMissing)
{
    CMainDlg& dlg = Start();
    dlg.OnCommand(cmd::Help);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], (folder_ / "SetUp" / "Help" / "TnaHelp.htm").string());
    // With the page gone, Help opens nothing and says so.
    fs::remove(folder_ / "SetUp" / "Help" / "TnaHelp.htm");
    dlg.OnCommand(cmd::Help);
    EXPECT_EQ(opened_.size(), 1u);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, "File Not Found...");
}

TEST_F(MainDlgTest, MissingSetupFilesAreNamedAndEndTheStart)
{
    struct Case {
        const char* file;
        const char* folder;
    };
    // Each required file is moved away in turn, and Create must fail with one message naming the
    // file in quotes and its folder with a trailing slash.
    for (const Case& c : {Case{"Consona.csd", "SetUp"}, Case{"Monitor.csd", "SetUp"}, Case{"Image1.cif", "SetUp/Image"},
             Case{"Image2.cif", "SetUp/Image"}}) {
        SCOPED_TRACE(c.file);
        const fs::path file = folder_ / c.folder / c.file;
        // Renamed rather than deleted, so it can be put back for the next case.
        fs::rename(file, file.string() + ".away");
        shown_.clear();
        // The window is made here rather than by Start, since Create is expected to fail.
        auto dlg = std::make_unique<CMainDlg>();
        EXPECT_FALSE(dlg->Create(""));
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_NE(shown_[0].text.find(std::string("\"") + c.file + "\""), std::string::npos) << shown_[0].text;
        EXPECT_NE(shown_[0].text.find((folder_ / c.folder).string() + "/"), std::string::npos) << shown_[0].text;
        EXPECT_EQ(shown_[0].caption, "Error");
        // Neither a frame nor the setup object is left.
        EXPECT_EQ(dlg->Frame(), nullptr);
        EXPECT_EQ(Shell().setup, nullptr);
        dlg.reset();
        fs::rename(file.string() + ".away", file);
    }
}

TEST_F(MainDlgTest, ShutdownWritesTheMonitorSettingsAndAlwaysTakesEverythingDown)
{
    {
        CMainDlg& dlg = Start();
        // Removed before Exit, so finding it afterwards shows the shutdown wrote it.
        fs::remove(folder_ / "SetUp" / "Monitor.csd");
        dlg.OnCommand(cmd::Exit);
        EXPECT_TRUE(dlg.IsShutDown());
        EXPECT_TRUE(fs::exists(folder_ / "SetUp" / "Monitor.csd"));
        EXPECT_TRUE(shown_.empty());
        // The companion windows are gone too.
        EXPECT_FALSE(dlg.Favourites().IsCreated());
        EXPECT_EQ(Shell().colors, nullptr);
    }
    // A settings file that cannot be replaced: the user is told, and the
    // windows and objects still go.
    CMainDlg& dlg = Start();
    fs::remove(folder_ / "SetUp" / "Monitor.csd");
    // A folder with something in it now stands where the settings file is written, so it cannot be
    // replaced.
    fs::create_directories(folder_ / "SetUp" / "Monitor.csd" / "in-the-way");
    // Close still succeeds: the failure is told and the shutdown goes on.
    ASSERT_TRUE(dlg.Frame()->Close());
    EXPECT_TRUE(dlg.IsShutDown());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("Monitor.csd"), std::string::npos);
    EXPECT_FALSE(dlg.Favourites().IsCreated());
    EXPECT_FALSE(dlg.Preview().IsCreated());
    EXPECT_FALSE(dlg.ChordWindow().IsCreated());
    EXPECT_EQ(Shell().setup, nullptr);
}

TEST_F(MainDlgTest, ASecondProgramBringsTheFirstForwardAndEnds)
{
    CMainDlg& dlg = Start();
    const std::string key = "tintonia-test-main-" + std::to_string(::getpid());
    // This process takes the key first and brings its window forward when another start asks.
    SingleInstance instance(key);
    ASSERT_EQ(instance.Claim(), SingleInstance::Role::First);
    instance.OnActivate([&] { dlg.ComeForward(); });

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The second program finds the key in its environment and runs without a display.
    env.insert("TINTONIA_INSTANCE_KEY", QString::fromStdString(key));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(QString(TINTONIA_BIN_DIR) + "/Tintonia", {});
    ASSERT_TRUE(second.waitForStarted(5000));
    // For up to about 500 rounds of 10 ms, events are processed so this process can answer the
    // second one while waiting for it to end.
    for (int i = 0; i < 500 && second.state() != QProcess::NotRunning; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        second.waitForFinished(10);
    }
    // Pump runs the activation that the second start caused.
    ui::harness::Pump();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // The second start ends normally with code 0.
    EXPECT_EQ(second.exitCode(), 0);
    const PlaceSize screen = ScreenPlaceSize();
    // Coming forward puts the main window a tenth of the screen in from the left and the top: at
    // (192, 108) on a 1920 by 1080 screen.
    EXPECT_EQ(OuterPlace(*dlg.Frame()).left, screen.width / 10);
    EXPECT_EQ(OuterPlace(*dlg.Frame()).top, screen.height / 10);
    EXPECT_EQ(OuterPlace(*dlg.Frame()).Width(), 352);
    // The companions came along.
    EXPECT_EQ(Outer(dlg.Favourites()).left, screen.width / 10);
}

// --- Project files ---

std::string Slurp(const fs::path& path)
{
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(MainDlgTest, SaveNewOpenRestoresTheSchemeModeAndTitle)
{
    CMainDlg& dlg = Start();
    ui::harness::ClickAt(dlg, {200, 8});  // colour edit
    ui::harness::Pump();
    ASSERT_EQ(dlg.CurrentMode(), ModeEdit);
    // In colour edit, the second colour, its edit copy and the selection change, so the saved
    // project differs from a fresh one.
    SchemeNow().schemeColors[1] = 0x00ABCDEF;
    SchemeNow().editColors[1] = 0x00ABCDEF;
    SchemeNow().selectedIndex = 1;
    // Copies kept to compare against after New and Open.
    const SchemeColors scheme = SchemeNow().schemeColors, chord = SchemeNow().chordColors;
    const std::string mine = (folder_ / "TNA" / "mine.tna").string();

    AnswerFileDialogs({mine});
    dlg.OnCommand(cmd::FileSaveAs);
    // Exactly one dialog, for saving.
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_FALSE(asked_[0].open);
    EXPECT_EQ(asked_[0].title, "Save TNA File");
    EXPECT_EQ(asked_[0].defaultExtension, "tna");
    // The starting folder is the project folder, with a trailing slash.
    EXPECT_EQ(asked_[0].initialDir, (folder_ / "TNA").string() + "/");
    ASSERT_EQ(asked_[0].filters.size(), 1u);
    EXPECT_EQ(asked_[0].filters[0].description, "TNA Files (*.tna)");
    EXPECT_EQ(asked_[0].filters[0].patterns, "*.tna");
    EXPECT_TRUE(asked_[0].flags & ui::OFN_OVERWRITEPROMPT);
    EXPECT_FALSE(asked_[0].flags & ui::OFN_FILEMUSTEXIST);  // a new file need not exist
    // The fixed part and the view block: the preview shows its sample picture.
    ASSERT_TRUE(dlg.Preview().HasImage());
    // 4 + 4 + 1024 + 128 adds 1160 bytes to the fixed part.
    EXPECT_EQ(fs::file_size(mine), CProjectDoc::kFixedBytes + 4 + 4 + 1024 + 128);
    EXPECT_EQ(dlg.WindowText(), "Tintonia [mine.tna]");
    EXPECT_EQ(Program().projectPath, mine);
    dlg.Frame()->UpdateMenuStates();
    // With a name, Save is enabled.
    EXPECT_TRUE(dlg.Frame()->Action(cmd::FileSave)->isEnabled());

    dlg.OnCommand(cmd::FileNew);  // saved just now: no question
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(dlg.WindowText(), "Tintonia [Untitled.tna]");
    EXPECT_EQ(dlg.CurrentMode(), ModeChord);
    EXPECT_TRUE(dlg.ChordWindow().IsVisible());
    EXPECT_FALSE(dlg.EditWindow().IsVisible());
    // New resets the scheme, so it differs from the saved one.
    EXPECT_NE(SchemeNow().schemeColors, scheme);
    dlg.Frame()->UpdateMenuStates();
    // Untitled again, so Save is disabled.
    EXPECT_FALSE(dlg.Frame()->Action(cmd::FileSave)->isEnabled());

    AnswerFileDialogs({mine});
    dlg.OnCommand(cmd::FileOpen);  // a fresh untitled project: no question either
    EXPECT_TRUE(shown_.empty());
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(asked_[0].open);
    EXPECT_EQ(asked_[0].title, "Open TNA File");
    EXPECT_TRUE(asked_[0].flags & ui::OFN_FILEMUSTEXIST);
    // The mode saved in the project comes back with its window.
    EXPECT_EQ(dlg.CurrentMode(), ModeEdit);
    EXPECT_TRUE(dlg.EditWindow().IsVisible());
    EXPECT_FALSE(dlg.ChordWindow().IsVisible());
    EXPECT_TRUE(dlg.Tab(ModeEdit).GetState());
    // The scheme, the chord colours, the selection and the count all come back.
    EXPECT_EQ(SchemeNow().schemeColors, scheme);
    EXPECT_EQ(SchemeNow().chordColors, chord);
    EXPECT_EQ(SchemeNow().selectedIndex, 1);
    EXPECT_EQ(SchemeNow().colorCount, 2);
    EXPECT_EQ(dlg.WindowText(), "Tintonia [mine.tna]");
    EXPECT_EQ(Program().projectPath, mine);
}

TEST_F(MainDlgTest, AProjectReadAndSavedAgainKeepsWhatNoWindowHolds)
{
    CMainDlg& dlg = Start();
    CProjectDoc doc;
    // StoreAll fills the document from the windows; the fields set after it are ones no window
    // shows.
    dlg.StoreAll(doc);
    doc.chordName = "Minor7th";
    doc.chordHues = {0, 30, 60, 90, 0, 0, 0};
    doc.musicWord1 = 0x00011010;  // instant view, mixed flow style, fixed order
    doc.musicPosition = 777;
    // A sound file that does not exist.
    doc.musicPath = (folder_ / "gone.mp3").string();
    doc.history = {{{0.5f, 440.0f, 1, 2, 3}, {0.25f, 880.0f, 4, 5, 6}}, {}};
    // The frame count agrees with the two frames in history, the second of them empty.
    doc.historyFrameCount = 2;
    doc.editStart = 0x00102030;
    const fs::path file = folder_ / "full.tna";
    ASSERT_TRUE(ProjectFile::Write(doc, file.string()));
    // The file's bytes before it is opened.
    const std::string before = Slurp(file);

    AnswerFileDialogs({file.string()});
    dlg.OnCommand(cmd::FileOpen);
    // The linked sound file is missing: said once, the project still opens.
    ASSERT_EQ(shown_.size(), 1u);
    // The message names the missing sound file's full path.
    EXPECT_NE(shown_[0].text.find(
                  "The music file " + (folder_ / "gone.mp3").string() + " that this project links to does not exist."),
        std::string::npos);
    EXPECT_EQ(dlg.WindowText(), "Tintonia [full.tna]");
    dlg.OnCommand(cmd::FileSave);
    // Saving after opening gives the same file byte for byte, so those fields went through
    // unchanged.
    EXPECT_EQ(Slurp(file), before);
}

TEST_F(MainDlgTest, EveryModesStateSurvivesWritingReadingAndWritingAgain)
{
    CMainDlg& dlg = Start();
    const std::string favs = WriteFavourites("linked.fsp");
    CProjectDoc doc;
    dlg.StoreAll(doc);
    // The word packs one value per byte: ModeEdit in the low byte, then 1, 2 and 3, i.e. ModeEdit
    // | 0x03020100.
    doc.mainModeWord = ModeEdit | (1 << 8) | (2 << 16) | (3 << 24);
    doc.mainContrastWord = 2 | (1 << 8) | (40 << 16) | (60 << 24);
    doc.favoritesPath = favs;
    doc.contrastBase = {1, 2, 3, 4, 5, 6, 7};
    doc.contrastShown = {0x0A0B0C, 0x0D0E0F, 0x101112, 0, 0, 0, 0};
    doc.saturationFactors = {1.0, 0.5, 0.25, 2.0, 1.5, 0.75, 1.25};
    doc.chordWord = 3 | (4 << 8) | (1 << 16);
    doc.chordHues = {0, 120, 210, 0, 0, 0, 0};
    doc.chordName = "Sus4";
    doc.chordColors = {0x0000FF, 0x00FF00, 0xFF0000, 0, 0, 0, 0};
    doc.chordOctaveColors = {0x000080, 0x008000, 0x800000, 0, 0, 0, 0};
    doc.musicWord1 = 0x10111;
    doc.musicWord2 = 0x25;
    doc.musicPosition = 4096;
    doc.historyPosition = 1;
    doc.musicColors = {0x111111, 0x222222, 0x333333, 0x444444, 0, 0, 0};
    doc.musicOctaveColors = {0x010101, 0x020202, 0x030303, 0x040404, 0, 0, 0};
    // Three frames, the middle one empty.
    doc.history = {{{0.5f, 440.0f, 1, 2, 3}}, {}, {{0.125f, 55.0f, 7, 8, 9}, {1.0f, 110.0f, 10, 11, 12}}};
    doc.editWord = 1 | (3 << 8) | (10 << 16) | (20 << 24);
    doc.editCurrent = 0x0A0B0C;
    doc.editStart = 0x0C0B0A;
    doc.editColors = {0x0A0B0C, 0x0D0E0F, 0x101112, 0, 0, 0, 0};
    const fs::path file = folder_ / "every.tna";
    // Written by ProjectFile directly, not by the window.
    ASSERT_TRUE(ProjectFile::Write(doc, file.string()));

    // The windows take the project in and give it back as they hold it: the
    // first save is the program's own form, and reading and saving that again
    // changes no byte.
    AnswerFileDialogs({file.string()});
    dlg.OnCommand(cmd::FileOpen);
    EXPECT_TRUE(shown_.empty());
    // The link brought the favourites file with it.
    EXPECT_EQ(dlg.Favourites().LastOpened(), favs);
    EXPECT_EQ(dlg.Favourites().Document().List().Count(), 1);
    EXPECT_EQ(dlg.CurrentMode(), ModeEdit);
    // All three frames, the empty one too, are held.
    EXPECT_EQ(dlg.CurrentDoc().history.size(), 3u);
    dlg.OnCommand(cmd::FileSave);
    // The bytes of the program's own form.
    const std::string written = Slurp(file);
    CProjectDoc back;
    ASSERT_TRUE(ProjectFile::Read(back, file.string()));
    EXPECT_EQ(back.favoritesPath, favs);
    EXPECT_EQ(back.history, doc.history);
    EXPECT_EQ(back.saturationFactors, doc.saturationFactors);

    // New, then Open and Save again, must give exactly those bytes.
    dlg.OnCommand(cmd::FileNew);
    AnswerFileDialogs({file.string()});
    dlg.OnCommand(cmd::FileOpen);
    dlg.OnCommand(cmd::FileSave);
    EXPECT_EQ(Slurp(file), written);
}

TEST_F(MainDlgTest, TheSaveQuestionsComparisonOnlyReads)
{
    CMainDlg& dlg = Start();
    const std::string mine = (folder_ / "mine.tna").string();
    AnswerFileDialogs({mine});
    dlg.OnCommand(cmd::FileSaveAs);
    // The file on disk gets a history and a sound file the program does not have.
    CProjectDoc onDisk;
    // The saved file is read, given a sound path and a history frame the window lacks, and written
    // back.
    ASSERT_TRUE(ProjectFile::Read(onDisk, mine));
    onDisk.musicPath = (folder_ / "elsewhere.wav").string();
    onDisk.history = {{{0.5f, 440.0f, 1, 2, 3}}};
    ASSERT_TRUE(ProjectFile::Write(onDisk, mine));
    // The window's document before New compares it with the file.
    const CProjectDoc before = dlg.CurrentDoc();
    // From here on, asking for the sound device fails the test.
    CMainDlg::SystemServices().waveOutDevices = [] {
        ADD_FAILURE() << "the comparison touched the sound device";
        return 1u;
    };
    // Cancel is the answer to the question New raises.
    answer_ = ui::IDCANCEL;
    dlg.OnCommand(cmd::FileNew);
    ASSERT_EQ(shown_.size(), 1u);  // the frame count differs: asked, and cancelled
    // The comparison only read the file: the window's history and sound path are what they were.
    EXPECT_EQ(dlg.CurrentDoc().history, before.history);
    EXPECT_EQ(dlg.CurrentDoc().musicPath, before.musicPath);
    // The path is kept and the mode stays harmony chords.
    EXPECT_EQ(Program().projectPath, mine);
    EXPECT_EQ(dlg.CurrentMode(), ModeChord);
}

TEST_F(MainDlgTest, AMissingSoundFileReplacesTheHistoryAndAWriteFailureKeepsTheWindowOpen)
{
    CMainDlg& dlg = Start();
    CProjectDoc doc;
    dlg.StoreAll(doc);
    // A sound path that does not exist, written with three history frames here and with one into a
    // second file below.
    doc.musicPath = (folder_ / "gone.wav").string();
    doc.history = {{{0.5f, 440.0f, 1, 2, 3}}, {}, {}};
    const fs::path three = folder_ / "three.tna", one = folder_ / "one.tna";
    ASSERT_TRUE(ProjectFile::Write(doc, three.string()));
    doc.history = {{{0.25f, 220.0f, 4, 5, 6}}};
    ASSERT_TRUE(ProjectFile::Write(doc, one.string()));
    // Two dialogs answered in turn: first three.tna, then one.tna.
    AnswerFileDialogs({three.string(), one.string()});
    dlg.OnCommand(cmd::FileOpen);
    dlg.OnCommand(cmd::FileOpen);
    // The second project's history replaces the first's.
    ASSERT_EQ(dlg.CurrentDoc().history.size(), 1u);
    EXPECT_EQ(dlg.CurrentDoc().history[0][0].frequency, 220.0f);
    EXPECT_EQ(shown_.size(), 2u);  // each missing sound file said once

    // A changed project whose save fails: the reason is shown and Close is refused.
    shown_.clear();
    // A change the save question looks at.
    SchemeNow().chordColors[0] ^= 0xFF;
    fs::remove(one);
    // A folder with content takes one.tna's place, so saving there fails.
    fs::create_directories(one / "in-the-way");
    // Yes to the save question; a save dialog, if one comes, is answered with one.tna.
    answer_ = ui::IDYES;
    AnswerFileDialogs({one.string()});
    // Close returns false and the window stays up.
    EXPECT_FALSE(dlg.Frame()->Close());
    EXPECT_FALSE(dlg.IsShutDown());
    // The save question, then at least the failure, whose text names the path.
    ASSERT_GE(shown_.size(), 2u);
    EXPECT_NE(shown_.back().text.find(one.string()), std::string::npos);
    dlg.OnCommand(cmd::Exit);
}

TEST_F(MainDlgTest, CancelledSaveAsKeepsThePathAndTheProjectStillAsks)
{
    CMainDlg& dlg = Start();
    const std::string untitled = Program().projectPath;
    SchemeNow().chordColors[0] ^= 0xFF;  // a change the question looks at
    // The save dialog is cancelled.
    AnswerFileDialogs({""});
    dlg.OnCommand(cmd::FileSaveAs);
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(Program().projectPath, untitled);
    EXPECT_EQ(dlg.WindowText(), "Tintonia [Untitled.tna]");

    // Cancel is the answer to the question New raises.
    answer_ = ui::IDCANCEL;
    dlg.OnCommand(cmd::FileNew);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, "Untitled.tna is changed. Do you want to save it?");
    EXPECT_EQ(Program().projectPath, untitled);  // New did not go on
    // The change is still there, unlike the baseline.
    EXPECT_NE(SchemeNow().chordColors, dlg.BaselineDoc().chordColors);
}

TEST_F(MainDlgTest, ClosingAChangedProjectAsks)
{
    struct Case {
        const char* what;
        int answer;
        std::string pick;  // the save dialog's answer after Yes; "" cancels it
        bool closes;
        bool written;
    };
    // For each answer: whether Close closes, and whether saved.tna gets written.
    const Case cases[] = {
        {"cancel stays open", ui::IDCANCEL, "", false, false},
        {"no closes unsaved", ui::IDNO, "", true, false},
        {"yes saves, then closes", ui::IDYES, "saved.tna", true, true},
        {"yes with the dialog cancelled stays open", ui::IDYES, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_.clear();
        asked_.clear();
        CMainDlg& dlg = Start();
        // The scheme colour and the harmony mode's own colour change alike, so the question finds
        // a change.
        SchemeNow().schemeColors[0] ^= 0xFF;
        SchemeNow().chordColors[0] = SchemeNow().schemeColors[0];
        const fs::path saved = folder_ / "saved.tna";
        // Removed first, so its presence afterwards shows this case wrote it.
        fs::remove(saved);
        answer_ = c.answer;
        // Only empty or not matters: any non-empty pick saves to saved.tna.
        AnswerFileDialogs({c.pick.empty() ? "" : saved.string()});
        EXPECT_EQ(dlg.Frame()->Close(), c.closes);
        EXPECT_EQ(dlg.IsShutDown(), c.closes);
        ASSERT_FALSE(shown_.empty());
        EXPECT_NE(shown_[0].text.find("is changed. Do you want to save it?"), std::string::npos);
        EXPECT_EQ(fs::exists(saved), c.written);
        if (!c.closes)
            dlg.OnCommand(cmd::Exit);
    }
}

TEST_F(MainDlgTest, ANamedProjectAsksOnlyWhenItDiffersFromItsFile)
{
    CMainDlg& dlg = Start();
    const std::string mine = (folder_ / "mine.tna").string();
    AnswerFileDialogs({mine});
    // Saved under mine.tna, so the project equals its file and New asks nothing.
    dlg.OnCommand(cmd::FileSaveAs);
    answer_ = ui::IDNO;
    dlg.OnCommand(cmd::FileNew);
    EXPECT_TRUE(shown_.empty());

    AnswerFileDialogs({mine});
    dlg.OnCommand(cmd::FileOpen);
    SchemeNow().chordColors[1] ^= 0xFF00;
    // Saving in place after a change makes the file match again.
    dlg.OnCommand(cmd::FileSave);
    answer_ = ui::IDCANCEL;
    dlg.OnCommand(cmd::FileNew);  // saved in place: no question
    EXPECT_TRUE(shown_.empty());

    AnswerFileDialogs({mine});
    dlg.OnCommand(cmd::FileOpen);
    SchemeNow().chordColors[1] ^= 0xFF0000;  // opening makes the mode colours the scheme again
    // After a change since opening, New must ask, naming the full path.
    dlg.OnCommand(cmd::FileNew);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, mine + " is changed. Do you want to save it?");
    // Cancel keeps the path.
    EXPECT_EQ(Program().projectPath, mine);
}

TEST_F(MainDlgTest, ASaveThatFailsIsReportedAndKeepsThePath)
{
    CMainDlg& dlg = Start();
    const std::string untitled = Program().projectPath;
    AnswerFileDialogs({(folder_ / "no-such-folder" / "x.tna").string()});
    dlg.OnCommand(cmd::FileSaveAs);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("could not be saved to"), std::string::npos);
    EXPECT_EQ(Program().projectPath, untitled);
    EXPECT_EQ(dlg.WindowText(), "Tintonia [Untitled.tna]");

    const fs::path mine = folder_ / "mine.tna";
    AnswerFileDialogs({mine.string()});
    dlg.OnCommand(cmd::FileSaveAs);
    fs::remove(mine);
    fs::create_directories(mine / "in-the-way");
    shown_.clear();
    dlg.OnCommand(cmd::FileSave);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("mine.tna"), std::string::npos);
    EXPECT_EQ(Program().projectPath, mine.string());
}

TEST_F(MainDlgTest, ADamagedProjectIsReportedAndChangesNothing)
{
    const fs::path bad = folder_ / "bad.tna";
    {
        // 700 bytes all of the value 7, which the reader turns down as too short.
        std::ofstream(bad, std::ios::binary) << std::string(700, '\x07');
    }
    const fs::path good = folder_ / "good.tna";
    // The bad file comes four ways: File Open, a drop, the command line at start, and File Open
    // over a project already saved under a name.
    const std::vector<std::string> ways = {"open", "drop", "command line", "open over a saved project"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        shown_.clear();
        CMainDlg& dlg = Start(way == "command line" ? bad.string() : "");
        fs::path project = folder_ / "TNA" / "Untitled.tna";
        // This way first saves good.tna, so the project that must survive is a named one.
        if (way == "open over a saved project") {
            AnswerFileDialogs({good.string()});
            dlg.OnCommand(cmd::FileSaveAs);
            project = good;
        }
        const SchemeColors scheme = SchemeNow().schemeColors;
        // Both "open" ways go through File Open.
        if (way.starts_with("open")) {
            AnswerFileDialogs({bad.string()});
            dlg.OnCommand(cmd::FileOpen);
        } else if (way == "drop") {
            dlg.OnDropFiles({bad.string()});
        }
        // One message for each way.
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_NE(shown_[0].text.find("bad.tna cannot be opened as a Tintonia project."), std::string::npos);
        EXPECT_NE(shown_[0].text.find("too short"), std::string::npos);
        // Still the previous project, unchanged, so nothing is asked on New.
        EXPECT_EQ(dlg.WindowText(), "Tintonia [" + project.filename().string() + "]");
        EXPECT_EQ(Program().projectPath, project.string());
        EXPECT_EQ(SchemeNow().schemeColors, scheme);
        EXPECT_EQ(dlg.CurrentMode(), ModeChord);
        EXPECT_EQ(SchemeNow().colorCount, 2);
        shown_.clear();
        dlg.OnCommand(cmd::FileNew);
        // New asks nothing: the failed open changed no state.
        EXPECT_TRUE(shown_.empty());
    }
}

TEST_F(MainDlgTest, AProjectOnTheCommandLineOrDroppedOpens)
{
    CMainDlg& first = Start();
    // Saved in music mode, so the mode can be checked when it is opened again.
    ui::harness::ClickAt(first, {130, 8});  // music
    ui::harness::Pump();
    const fs::path song = folder_ / "song.tna";
    AnswerFileDialogs({song.string()});
    first.OnCommand(cmd::FileSaveAs);
    // The first window exits before the next starts in the same folder.
    first.OnCommand(cmd::Exit);

    // The path is quoted as one argument.
    CMainDlg& dlg = Start("\"" + song.string() + "\"");
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(dlg.WindowText(), "Tintonia [song.tna]");
    EXPECT_EQ(dlg.CurrentMode(), ModeMusic);
    EXPECT_TRUE(dlg.MusicWindow().IsVisible());

    dlg.OnCommand(cmd::FileNew);
    // Of a missing favourites file and the project, the project is last and opens.
    dlg.OnDropFiles({"/elsewhere/a.fsp", song.string()});
    EXPECT_EQ(dlg.WindowText(), "Tintonia [song.tna]");
    EXPECT_EQ(Program().projectPath, song.string());
    EXPECT_EQ(dlg.CurrentMode(), ModeMusic);

    // A changed project and a dropped one: Cancel keeps the current project.
    SchemeNow().musicColors[0] ^= 0xFF;
    answer_ = ui::IDCANCEL;
    const fs::path other = folder_ / "other.tna";
    fs::copy_file(song, other);
    dlg.OnDropFiles({other.string()});
    // One question, cancelled.
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(Program().projectPath, song.string());
}

// A favourite shown in the harmony mode is saved as the colour edit mode's
// named scheme; opening the project brings it back to the bar and the preview.
TEST_F(MainDlgTest, AProjectKeepsAFavouriteLoadedInTheHarmonyMode)
{
    CMainDlg& first = Start();
    const FavoriteScheme dusk{"Dusk", 3, {0x0000C0, 0x00A000, 0xA00000}};
    // As if the favourites window had handed over this scheme.
    first.Favourites().onLoadScheme(dusk);
    ASSERT_EQ(first.CurrentMode(), ModeChord);
    const fs::path project = folder_ / "dusk.tna";
    AnswerFileDialogs({project.string()});
    first.OnCommand(cmd::FileSaveAs);
    first.OnCommand(cmd::Exit);

    CMainDlg& dlg = Start();
    // A fresh start shows the two-note chord; opening the project must bring the three colours
    // back.
    ASSERT_EQ(dlg.Preview().SchemeCount(), 2);
    AnswerFileDialogs({project.string()});
    dlg.OnCommand(cmd::FileOpen);
    ui::harness::Pump();
    EXPECT_EQ(dlg.WindowText(), "Tintonia [dusk.tna]");
    // The project opens in colour edit, under the favourite's name.
    EXPECT_EQ(dlg.CurrentMode(), ModeEdit);
    EXPECT_EQ(dlg.Panel().label.Text(), "Dusk");
    EXPECT_EQ(dlg.Preview().SchemeCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg.Preview().SchemeShown()[i], dusk.colors[i]) << i;
}

TEST_F(MainDlgTest, AProjectWithReplacedValuesOpensAndSaysWhat)
{
    CMainDlg& first = Start();
    const fs::path song = folder_ / "song.tna";
    AnswerFileDialogs({song.string()});
    first.OnCommand(cmd::FileSaveAs);
    first.OnCommand(cmd::Exit);
    // Four bytes appended after the saved project.
    std::ofstream(song, std::ios::binary | std::ios::app) << "junk";

    CMainDlg& dlg = Start(song.string());
    EXPECT_EQ(dlg.WindowText(), "Tintonia [song.tna]");
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("song.tna was opened with values replaced."), std::string::npos) << shown_[0].text;
    EXPECT_NE(shown_[0].text.find("4 byte(s) after the last history frame left out"), std::string::npos);
}

// --- What a new user meets ---

TEST_F(MainDlgTest, ExitAsksAboutAChangedProjectAsTheCloseBoxDoes)
{
    struct Case {
        const char* what;
        int answer;
        bool closes;
    };
    const Case cases[] = {{"cancel stays open", ui::IDCANCEL, false}, {"no ends unsaved", ui::IDNO, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_.clear();
        CMainDlg& dlg = Start();
        SchemeNow().schemeColors[0] ^= 0xFF;
        SchemeNow().chordColors[0] = SchemeNow().schemeColors[0];
        answer_ = c.answer;
        // The menu action is triggered, as choosing Exit from the menu would.
        dlg.Frame()->Action(cmd::Exit)->trigger();
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_NE(shown_[0].text.find("is changed. Do you want to save it?"), std::string::npos);
        EXPECT_EQ(dlg.IsShutDown(), c.closes);
        if (!c.closes) {
            EXPECT_TRUE(dlg.Frame()->IsVisible());
            // No lets Exit finish.
            answer_ = ui::IDNO;
            dlg.OnCommand(cmd::Exit);
            EXPECT_TRUE(dlg.IsShutDown());
        }
    }
}

TEST_F(MainDlgTest, AcceleratorKeysAndMnemonicsReachTheirCommands)
{
    CMainDlg& dlg = Start();
    ui::FrameWindow& frame = *dlg.Frame();
    QWidget* widget = frame.Widget();
    // The frame is made active so the key clicks reach its shortcuts.
    widget->activateWindow();
    ui::harness::Pump();
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        // Menu states are brought up to date before each key, because Qt fires no shortcut of a
        // disabled action.
        frame.UpdateMenuStates();
        QTest::keyClick(widget, key, mods);
        ui::harness::Pump();
    };
    EXPECT_EQ(frame.ShortcutText(cmd::FileNew), "Ctrl+N");
    EXPECT_EQ(frame.ShortcutText(cmd::Help), "F1");

    press(Qt::Key_F1, Qt::NoModifier);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], (folder_ / "SetUp" / "Help" / "TnaHelp.htm").string());

    // The open dialog is cancelled.
    AnswerFileDialogs({""});
    press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_TRUE(asked_[0].open);

    const fs::path named = folder_ / "named.tna";
    // With a name set, Ctrl+S saves there without a dialog.
    Program().SetProjectPath(named.string());
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(fs::exists(named));

    SchemeNow().schemeColors[0] ^= 0xFF;
    SchemeNow().chordColors[0] = SchemeNow().schemeColors[0];
    // Cancel to the question Ctrl+N raises.
    answer_ = ui::IDCANCEL;
    press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].text.find("is changed. Do you want to save it?"), std::string::npos);

    // Alt and a menu's underlined letter open that menu.
    press(Qt::Key_H, Qt::AltModifier);
    // The open popup must be the menu that holds About.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->actions().contains(frame.Action(cmd::About)));
    // Closed so it takes no later events.
    popup->close();
    ui::harness::Pump();
}

TEST_F(MainDlgTest, WindowMenuTicksFollowACompanionClosedByItsCloseBox)
{
    CMainDlg& dlg = Start();
    ui::FrameWindow& frame = *dlg.Frame();
    struct Case {
        int command;
        ui::Window* window;
    };
    const Case cases[] = {{cmd::FavoriteWindow, &dlg.Favourites()}, {cmd::PreviewWindow, &dlg.Preview()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        c.window->Widget()->close();  // as the window's own close box does
        ui::harness::Pump();
        // Menu states are updated before the tick is read.
        frame.UpdateMenuStates();
        EXPECT_FALSE(c.window->IsVisible());
        EXPECT_FALSE(frame.Action(c.command)->isChecked());
        frame.Action(c.command)->trigger();  // the first click shows it again
        ui::harness::Pump();
        EXPECT_TRUE(c.window->IsVisible());
        EXPECT_TRUE(frame.Action(c.command)->isChecked());
    }
}

TEST_F(MainDlgTest, WithoutSoundTheWarningComesOncePerRunAfterTheWindowIsUp)
{
    // A project saved in music mode, opened from the command line and again by File › Open.
    CMainDlg& first = Start();
    ui::harness::ClickAt(first, {130, 8});
    ui::harness::Pump();
    const fs::path song = folder_ / "song.tna";
    AnswerFileDialogs({song.string()});
    first.OnCommand(cmd::FileSaveAs);
    first.OnCommand(cmd::Exit);
    ASSERT_TRUE(fs::exists(song));

    // No wave device for the start with the song.
    waveDevices_ = 0;
    shown_.clear();
    CMainDlg& dlg = Start("\"" + song.string() + "\"");
    // Only the warning is shown.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, CMainDlg::kSoundCardText);
    EXPECT_NE(shown_[0].text.find("TINTONIA_AUDIO=null"), std::string::npos);
    // The warning came after the frame was visible.
    EXPECT_TRUE(shown_[0].mainUp);
    // The saved music mode is not entered: the window falls back to harmony chords, under the
    // song's title.
    EXPECT_EQ(dlg.CurrentMode(), ModeChord);
    EXPECT_EQ(dlg.WindowText(), "Tintonia [song.tna]");

    answer_ = ui::IDNO;  // the mode fell back to chord, so the project may ask to be saved first
    // The same file is opened again.
    AnswerFileDialogs({song.string()});
    dlg.OnCommand(cmd::FileOpen);
    EXPECT_EQ(asked_.size(), 1u);
    // The warning is not repeated on this open.
    EXPECT_EQ(
        std::count_if(shown_.begin(), shown_.end(), [](const Shown& s) { return s.text == CMainDlg::kSoundCardText; }),
        1);
    EXPECT_EQ(dlg.CurrentMode(), ModeChord);
}

TEST_F(MainDlgTest, HelpFallsBackToOurOwnWindowWhenTheDesktopCannotOpenIt)
{
    CMainDlg& dlg = Start();
    // The desktop turns the page down, so the program shows it in its own window.
    CMainDlg::SystemServices().openDocument = [this](const std::string& path) {
        opened_.push_back(path);
        return false;  // no program of the desktop took it
    };
    dlg.OnCommand(cmd::Help);
    const std::string page = (folder_ / "SetUp" / "Help" / "TnaHelp.htm").string();
    EXPECT_EQ(opened_, std::vector<std::string>{page});
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(ui::HelpWindowPage(), page);
    // Shutdown closes that window too.
    dlg.Shutdown();
    ui::harness::Pump();
    EXPECT_EQ(ui::HelpWindowPage(), "");
}

TEST_F(MainDlgTest, TheMainWindowKeepsItsSize)
{
    CMainDlg& dlg = Start();
    QWidget* widget = dlg.Frame()->Widget();
    const QSize size = widget->size();
    // Minimum and maximum equal the start size, so no resize can change it.
    EXPECT_EQ(widget->minimumSize(), size);
    EXPECT_EQ(widget->maximumSize(), size);
    widget->resize(size.width() + 200, size.height() + 100);
    ui::harness::Pump();
    EXPECT_EQ(widget->size(), size);
    // Default align keeps that size as well.
    dlg.OnCommand(cmd::DefaultAlign);
    ui::harness::Pump();
    EXPECT_EQ(widget->size(), size);
}

TEST_F(MainDlgTest, CompanionsShrinkNoFurtherThanTheirToolbars)
{
    CMainDlg& dlg = Start();
    for (ui::Window* w : {static_cast<ui::Window*>(&dlg.Favourites()), static_cast<ui::Window*>(&dlg.Preview())}) {
        // Each companion is asked to shrink to 10 by 10 and must keep a client area of at least
        // 200 by 80.
        w->Widget()->resize(10, 10);
        ui::harness::Pump();
        EXPECT_GE(w->ClientRect().Width(), 200) << w->WindowText();
        EXPECT_GE(w->ClientRect().Height(), 80) << w->WindowText();
    }
    // The preview keeps at least 450 of width.
    EXPECT_GE(dlg.Preview().ClientRect().Width(), 450);
}

TEST_F(MainDlgTest, EscapeClosesTheAboutWindow)
{
    CMainDlg& dlg = Start();
    dlg.OnCommand(cmd::About);
    ASSERT_NE(dlg.About(), nullptr);
    // The key goes to the About window itself.
    ui::harness::Key(ui::VK_ESCAPE, dlg.About());
    ui::harness::Pump();
    EXPECT_EQ(dlg.About(), nullptr);
}

TEST_F(MainDlgTest, TheSchemeNameStaysUnderTheBarInColourEdit)
{
    CMainDlg& dlg = Start();
    // The chord window's label before the switch.
    const std::string name = dlg.ChordWindow().Label();
    ASSERT_FALSE(name.empty());
    ui::harness::ClickAt(dlg, {200, 8});  // colour edit
    ui::harness::Pump();
    ASSERT_EQ(dlg.CurrentMode(), ModeEdit);
    EXPECT_TRUE(dlg.Panel().label.IsVisible());
    EXPECT_EQ(dlg.Panel().label.Text(), name);
}

// A favourite chosen in any mode becomes the scheme where the person is: the
// tab stays, and the bar's name, the preview and the mode's own count follow.
TEST_F(MainDlgTest, AChosenFavouriteBecomesTheSchemeWithoutLeavingTheMode)
{
    CMainDlg& dlg = Start();
    const FavoriteScheme dusk{"Dusk", 3, {0x0000C0, 0x00A000, 0xA00000}};
    struct Case {
        Mode mode;
        ui::Point tab;
    };
    // Each mode in turn, by its tab.
    for (const Case& c : {Case{ModeChord, {40, 8}}, Case{ModeMusic, {130, 8}}, Case{ModeEdit, {200, 8}}}) {
        SCOPED_TRACE(c.mode);
        ui::harness::ClickAt(dlg, c.tab);
        ui::harness::Pump();
        ASSERT_EQ(dlg.CurrentMode(), c.mode);
        // As if the favourites window had handed over this scheme.
        dlg.Favourites().onLoadScheme(dusk);
        ui::harness::Pump();
        EXPECT_EQ(dlg.CurrentMode(), c.mode);
        EXPECT_EQ(dlg.Tab(c.mode).GetState(), 1);
        EXPECT_EQ(SchemeNow().colorCount, 3);
        EXPECT_EQ(dlg.Preview().SchemeCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg.Preview().SchemeShown()[i], dusk.colors[i]) << i;
        // In music mode the music window's own count follows; the other modes show the favourite's
        // name under the bar.
        if (c.mode == ModeMusic)
            EXPECT_EQ(dlg.MusicWindow().ColorCount(), 3);
        else
            EXPECT_EQ(dlg.Panel().label.Text(), "Dusk");
    }

    // Loaded in the harmony mode, it goes to colour edit whole, under its name.
    ui::harness::ClickAt(dlg, {40, 8});
    ui::harness::Pump();
    dlg.Favourites().onLoadScheme(dusk);
    ui::harness::Pump();
    // Colour edit is entered after loading in harmony mode.
    ui::harness::ClickAt(dlg, {200, 8});
    ui::harness::Pump();
    ASSERT_EQ(dlg.CurrentMode(), ModeEdit);
    EXPECT_EQ(dlg.Panel().label.Text(), "Dusk");
    EXPECT_EQ(dlg.EditWindow().Name(), "Dusk");
    EXPECT_EQ(SchemeNow().colorCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SchemeNow().editColors[i], dusk.colors[i]) << i;

    // Back in the harmony mode, a move of the ring makes the chord's own
    // scheme again, of its own note count, and its name comes back.
    ui::harness::ClickAt(dlg, {40, 8});
    ui::harness::Pump();
    dlg.Favourites().onLoadScheme(dusk);
    ui::harness::Pump();
    ASSERT_EQ(dlg.Panel().label.Text(), "Dusk");
    // A click on the chord circle at (168, 92), 77 to the right of (91, 92).
    ui::harness::Click(dlg.ChordWindow().Circle(), {91 + 77, 92});
    ui::harness::Pump();
    // The scheme takes the chord's note count again, not the favourite's three.
    EXPECT_EQ(SchemeNow().colorCount, dlg.ChordWindow().NoteCount());
    EXPECT_EQ(dlg.Preview().SchemeCount(), dlg.ChordWindow().NoteCount());
    EXPECT_NE(dlg.Preview().SchemeShown()[0], dusk.colors[0]);
    // The bar's name is the chord's label once more.
    EXPECT_EQ(dlg.Panel().label.Text(), dlg.ChordWindow().Label());
}

// The options that print answer without a display: with the X platform and no
// X server, making any window would end the program with an error.
TEST(TintoniaProgram, HelpAndVersionPrintAndEndWithoutAWindow)
{
    struct Case {
        const char* option;
        int exitCode;
        const char* says;
    };
    // An unknown option must end with exit code 2 and name the option.
    const Case cases[] = {
        {"--help", 0, "usage: Tintonia [FILE]"},
        {"--version", 0, "Tintonia "},
        {"--bogus", 2, "unknown option '--bogus'"},
    };
    for (const Case& c : cases) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both display variables are removed, so no display can be found.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        program.setProcessEnvironment(env);
        program.start(QString(TINTONIA_BIN_DIR) + "/Tintonia", {c.option});
        // waitForFinished is false on a timeout or a failed start, so a program that hangs fails
        // after 10 seconds.
        ASSERT_TRUE(program.waitForFinished(10000)) << c.option;
        // Both streams are joined, so it does not matter which one the text goes to.
        const std::string out = (program.readAllStandardOutput() + program.readAllStandardError()).toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.option;
        EXPECT_EQ(program.exitCode(), c.exitCode) << c.option << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.option << ": " << out;
    }
}

}  // namespace

TEST_F(MainDlgTest, OneOptimiserAtATimeAndEscapeDestroysIt)
{
    CMainDlg& dlg = Start();
    // The first request opens the optimiser.
    dlg.OnCommand(cmd::BcOptimizing);
    CBCOptimizing* optimizer = dlg.Optimizer();
    ASSERT_NE(optimizer, nullptr);
    EXPECT_TRUE(optimizer->IsVisible());
    // The right arrow moves it on to page 2.
    ui::harness::Key(ui::VK_RIGHT, optimizer);
    // Asking again brings the open one forward, on the page it shows.
    dlg.OnCommand(cmd::BcOptimizing);
    EXPECT_EQ(dlg.Optimizer(), optimizer);
    EXPECT_EQ(optimizer->Page(), 2);
    ui::harness::Key(ui::VK_ESCAPE, optimizer);
    ui::harness::Pump();
    // Escape destroys it, so Optimizer() is null again.
    EXPECT_EQ(dlg.Optimizer(), nullptr);
    // Without its page file the optimiser does not open, and says nothing.
    fs::remove(folder_ / "SetUp" / "Image" / "BC.cmf");
    dlg.OnCommand(cmd::BcOptimizing);
    EXPECT_EQ(dlg.Optimizer(), nullptr);
    EXPECT_TRUE(shown_.empty());
}
