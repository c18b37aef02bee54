/*
 * Tests a message-passing window layer built on Qt: sent and posted messages, handle lifetime,
 * mouse capture, shaped hit-testing, modifiers, keys and timers, plus the dialog, tooltip and list
 * helpers. Most tests use the WindowLayer fixture, which makes sure an application exists and
 * shows a 300x200 popup Probe as the top window. Children are created inside that window and
 * driven by the harness's synthetic input, and harness::Pump delivers queued posts. Probe and
 * ModifierProbe record what their handlers receive as text, so a test can compare a whole sequence
 * at once. Dialog tests swap in message box and file dialog hooks and set them back to nullptr
 * before finishing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "SafeFile.h"
#include "ui/Dialogs.h"
#include "ui/ListControl.h"
#include "ui/MessageQueue.h"
#include "ui/Region.h"
#include "ui/ToolTip.h"
#include "ui/UiHarness.h"
#include "ui/Window.h"

using namespace ui;

namespace {

// One recorded message, with both parameters kept at full pointer width.
struct Msg {
    uint32_t message;
    WPARAM w;
    LPARAM l;
};

// Records everything it receives.
class Probe : public Window {
public:
    // Every message that reaches OnMessage, in arrival order.
    std::vector<Msg> messages;
    // Handler calls written as text such as "down 5,5", with points in this window's client
    // coordinates.
    std::vector<std::string> input;
    bool lostCapture = false;
    // When set, a mouse down takes capture, which is how tests start a drag.
    bool grabOnDown = false;

protected:
    // Returns the message id plus one, so a caller of SendWindowMessage can tell this handler
    // produced the result: WM_USER + 9 comes back as WM_USER + 10.
    LRESULT OnMessage(uint32_t m, WPARAM w, LPARAM l) override
    {
        messages.push_back({m, w, l});
        return LRESULT(m + 1);
    }
    void OnMouseDown(Point p, MouseButton, Modifiers) override
    {
        input.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
        if (grabOnDown)
            SetCapture();
    }
    void OnMouseUp(Point p, MouseButton, Modifiers) override
    {
        input.push_back("up " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnMouseMove(Point p, Modifiers) override
    {
        input.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnMouseWheel(int delta, Point, Modifiers) override { input.push_back("wheel " + std::to_string(delta)); }
    // Only VK_BACK is reported as handled; every other key returns false.
    bool OnKeyDown(int vk, Modifiers) override
    {
        input.push_back("key " + std::to_string(vk));
        return vk == VK_BACK;
    }
    // char(c) keeps only the low byte, so only ASCII characters are recorded faithfully.
    void OnChar(char32_t c) override { input.push_back(std::string("char ") + char(c)); }
    void OnTimer(uint32_t id) override { input.push_back("timer " + std::to_string(id)); }
    void OnCaptureLost() override { lostCapture = true; }
};

class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness::EnsureApplication();
        // This popup at (0, 0), 300 by 200, is the parent and the hit-test root for the children
        // in every WindowLayer test.
        top.Create({0, 0, 300, 200}, nullptr, WS_POPUP);
        harness::ShowTop(top);
    }
    Probe top;
};

// Send is dispatched at once and skips the queue. The two posts made before it are still waiting,
// so the sent message is recorded first, and Pump then delivers the posts in the order they were
// made.
TEST_F(WindowLayer, SendIsImmediatePostIsFifo)
{
    top.Post(WM_USER + 1, 1, 10);
    top.Post(WM_USER + 2, 2, 20);
    EXPECT_EQ(SendWindowMessage(top.Handle(), WM_USER + 9, 9, 90), LRESULT(WM_USER + 10));
    ASSERT_EQ(top.messages.size(), 1u);
    harness::Pump();
    ASSERT_EQ(top.messages.size(), 3u);
    EXPECT_EQ(top.messages[1].message, WM_USER + 1u);
    EXPECT_EQ(top.messages[2].message, WM_USER + 2u);
    // Parameters are pointer wide.
    const WPARAM wide = WPARAM(0x123456789ABCull);
    top.Post(WM_USER, wide, LPARAM(-0x23456789ABCll));
    harness::Pump();
    EXPECT_EQ(top.messages.back().w, wide);
    EXPECT_EQ(top.messages.back().l, LPARAM(-0x23456789ABCll));
}

// Four threads each post 250 messages. Messages from different threads may interleave freely, but
// within one thread l must run 0, 1, 2 and so on. w carries the thread index, and last[] holds the
// last l seen for each thread.
TEST_F(WindowLayer, PostingFromThreadsKeepsEachThreadsOrder)
{
    const WindowHandle h = top.Handle();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([h, t] {
            for (int i = 0; i < 250; ++i) PostWindowMessage(h, WM_USER + 5, WPARAM(t), LPARAM(i));
        });
    for (auto& th : threads) th.join();
    harness::Pump();
    // 4 threads times 250 posts is 1000, so no message was lost.
    ASSERT_EQ(top.messages.size(), 1000u);
    int last[4] = {-1, -1, -1, -1};
    for (const Msg& m : top.messages) {
        EXPECT_EQ(m.l, last[m.w] + 1);
        last[m.w] = int(m.l);
    }
}

// The post succeeds while the window is alive and is still queued after the window is freed, so
// Pump has to drop it when the handle no longer resolves.
TEST_F(WindowLayer, MessagesForDestroyedWindowsAreDropped)
{
    auto child = std::make_unique<Probe>();
    child->Create({0, 0, 10, 10}, &top, WS_CHILD | WS_VISIBLE);
    const WindowHandle h = child->Handle();
    EXPECT_TRUE(PostWindowMessage(h, WM_USER, 0, 0));
    child.reset();
    harness::Pump();  // must not touch the freed window
    // A dead handle resolves to nullptr and sending to it returns 0. Posting to the null handle 0
    // fails outright.
    EXPECT_EQ(WindowFromHandle(h), nullptr);
    EXPECT_EQ(SendWindowMessage(h, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostWindowMessage(0, WM_USER, 0, 0));
}

// The child object outlives its parent here. Destroying the parent must therefore retire the
// child's handle, timer and capture, and the child's own destructor later runs on a window that is
// already destroyed.
TEST_F(WindowLayer, DestroyingAParentRetiresItsChildren)
{
    auto parent = std::make_unique<Probe>();
    parent->Create({0, 0, 100, 100}, &top, WS_CHILD | WS_VISIBLE);
    Probe child;
    child.Create({0, 0, 10, 10}, parent.get(), WS_CHILD | WS_VISIBLE);
    child.SetTimer(1, 1000);
    child.SetCapture();
    const WindowHandle h = child.Handle();
    parent.reset();
    EXPECT_FALSE(child.IsCreated());
    EXPECT_EQ(WindowFromHandle(h), nullptr);
    EXPECT_EQ(Window::Capture(), nullptr);
    // A second Destroy on an already-retired window has to do nothing.
    child.Destroy();  // harmless twice
}

TEST_F(WindowLayer, DisabledWindowGetsNoInputAndLosesCapture)
{
    Probe child;
    child.Create({10, 10, 60, 60}, &top, WS_CHILD | WS_VISIBLE);
    child.grabOnDown = true;
    harness::MouseDown(child, {5, 5});
    ASSERT_TRUE(child.HasCapture());
    // Disabling a window that holds capture releases the capture and calls OnCaptureLost.
    child.EnableWindow(false);
    EXPECT_EQ(Window::Capture(), nullptr);
    EXPECT_TRUE(child.lostCapture);
    // Drops the down recorded above so the check below sees only what arrives while the window is
    // disabled.
    child.input.clear();
    harness::MouseUp(child, {5, 5});
    harness::Click(child, {5, 5});
    EXPECT_TRUE(child.input.empty());
    child.EnableWindow(true);
    // After re-enabling, a click is delivered again, and its first record is the down at the click
    // point.
    harness::Click(child, {5, 5});
    EXPECT_EQ(child.input.front(), "down 5,5");
}

// A cursor picture keeps its size and hot spot and loses the key colour.
TEST_F(WindowLayer, CursorPictureLeavesOutTheKeyColourAndResets)
{
    Probe child;
    child.Create({0, 0, 40, 40}, &top, WS_CHILD | WS_VISIBLE);
    // Every pixel except (3, 4) is the key colour, so the cursor should show a single black pixel
    // at the hot spot and be transparent everywhere else.
    Image picture;
    picture.Create(16, 16);
    picture.Fill(Rgb(255, 0, 255));
    picture.SetPixel(3, 4, Rgb(0, 0, 0));
    child.SetCursorPicture(picture, {3, 4}, Rgb(255, 0, 255));
    const QCursor cursor = child.Widget()->cursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(3, 4));
    const QImage shown = cursor.pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(16, 16));
    // Alpha 0 at (0, 0) shows the key colour became transparent rather than being drawn.
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
    EXPECT_EQ(shown.pixel(3, 4), qRgb(0, 0, 0));
    child.ResetCursor();
    EXPECT_EQ(child.Widget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WindowLayer, CaptureReceivesInputAnywhere)
{
    // a covers x 0 to 50 and b covers x 100 to 150, both at the top of the parent.
    Probe a, b;
    a.Create({0, 0, 50, 50}, &top, WS_CHILD | WS_VISIBLE);
    b.Create({100, 0, 150, 50}, &top, WS_CHILD | WS_VISIBLE);
    a.grabOnDown = true;
    harness::MouseDown(a, {10, 10});
    // While a holds capture, events aimed at b go to a instead, translated into a's coordinates.
    harness::MouseMove(b, {5, 5});
    harness::MouseUp(b, {5, 5});
    EXPECT_TRUE(b.input.empty());
    ASSERT_EQ(a.input.size(), 3u);
    EXPECT_EQ(a.input[1], "move 105,5");  // b's (5, 5) in a's coordinates
    EXPECT_EQ(a.input[2], "up 105,5");
    // Releases the capture taken by the down before both windows go out of scope.
    a.ReleaseCapture();
}

TEST_F(WindowLayer, ShapedWindowIsHitOnlyInsideItsShape)
{
    Probe key;
    // The key window spans (20, 20) to (42, 139), a client area of 22 by 119.
    key.Create({20, 20, 42, 139}, &top, WS_CHILD | WS_VISIBLE);
    // The shape is a full-height bar 14 wide plus an 8-wide strip from y 70 down, which leaves an
    // 8 by 70 notch at the top right. Top's (25, 25) is key's (5, 5), inside the bar. Top's (38,
    // 25) is key's (18, 5): x is at least 14 and y is below 70, so the point is in the notch and
    // the hit falls through to top. Top's (38, 100) is key's (18, 80), inside the strip.
    key.SetWindowRgn(Region(Rect{0, 0, 14, 119}) | Region(Rect{14, 70, 22, 119}));
    EXPECT_EQ(harness::WindowAt(top, {25, 25}), &key);
    EXPECT_EQ(harness::WindowAt(top, {38, 25}), &top);  // the notch
    EXPECT_EQ(harness::WindowAt(top, {38, 100}), &key);
    // A click in the notch must not reach key.
    harness::ClickAt(top, {38, 25});
    EXPECT_TRUE(key.input.empty());
}

TEST_F(WindowLayer, DoubleClickIsADownWithoutDoubleClickClass)
{
    // The top window is created with WS_POPUP alone. The harness's double click must therefore
    // arrive as two ordinary down and up pairs.
    harness::DoubleClick(top, {3, 4});
    EXPECT_EQ(top.input, (std::vector<std::string>{"down 3,4", "up 3,4", "down 3,4", "up 3,4"}));
}

// Records which modifiers each handler receives, as "event SCA" with - for up.
class ModifierProbe : public Window {
public:
    std::vector<std::string> seen;

protected:
    void Note(const char* what, Modifiers m)
    {
        seen.push_back(std::string(what) + " " + (m.shift ? "S" : "-") + (m.ctrl ? "C" : "-") + (m.alt ? "A" : "-"));
    }
    void OnMouseDown(Point, MouseButton, Modifiers m) override { Note("down", m); }
    void OnMouseUp(Point, MouseButton, Modifiers m) override { Note("up", m); }
    void OnDoubleClick(Point, MouseButton, Modifiers m) override { Note("double", m); }
    void OnMouseMove(Point, Modifiers m) override { Note("move", m); }
    void OnMouseWheel(int, Point, Modifiers m) override { Note("wheel", m); }
    bool OnKeyDown(int, Modifiers m) override
    {
        Note("key", m);
        return true;
    }
};

TEST_F(WindowLayer, ModifiersReachEveryMouseAndKeyHandler)
{
    ModifierProbe child;
    child.Create({10, 10, 60, 60}, &top, WS_CHILD | WS_VISIBLE);
    harness::Click(child, {5, 5}, kShift);
    // Top's (15, 15) lands at the child's (5, 5) because the child sits at (10, 10), so this click
    // reaches the child with Ctrl held.
    harness::ClickAt(top, {15, 15}, kCtrl);
    harness::MouseMove(child, {6, 6}, kAlt);
    // Modifiers{true, true, false} lists shift, ctrl and alt in that order, which is what produces
    // "wheel SC-".
    harness::Wheel(child, 120, {}, Modifiers{true, true, false});
    // The key below goes to whichever window has focus, so focus is moved to the child first.
    child.SetFocus();
    harness::Key(VK_DOWN, nullptr, kShift);
    // A final down with no modifiers must record "---", which shows that modifiers from earlier
    // events do not carry over.
    harness::MouseDown(child, {5, 5});
    EXPECT_EQ(child.seen,
        (std::vector<std::string>{
            "down S--", "up S--", "down -C-", "up -C-", "move --A", "wheel SC-", "key S--", "down ---"}));
}

TEST_F(WindowLayer, KeysCharactersWheelAndTimers)
{
    top.SetFocus();
    harness::Key(VK_BACK);
    harness::Type("a");
    harness::Wheel(top, -120);
    EXPECT_EQ(top.input, (std::vector<std::string>{"key 8", "key 65", "char a", "wheel -120"}));
    // A 5 ms timer. The loop below processes events in slices of up to 50 ms and gives up after 5
    // s. input already holds four entries, so back() is valid from the first check.
    top.SetTimer(7, 5);
    QElapsedTimer clock;
    clock.start();
    while (top.input.back() != "timer 7" && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(top.input.back(), "timer 7");
    top.KillTimer(7);
}

TEST_F(WindowLayer, DialogsAnswerThroughHooksAndFiltersParse)
{
    std::string seen;
    // The hook replaces the real box. MessageBox returns the hook's answer, and the hook sees
    // caption, text and flags exactly as passed, including the empty caption.
    SetMessageBoxHook([&](const std::string& text, const std::string& caption, unsigned flags) {
        seen = caption + "|" + text + "|" + std::to_string(flags);
        return IDNO;
    });
    EXPECT_EQ(MessageBox(&top, "x is changed. Do you want to save it?", "", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen, "|x is changed. Do you want to save it?|35");
    SetMessageBoxHook(nullptr);

    // The string holds description and pattern pairs separated by "|" and ends with "||". That
    // ending adds no entry, which leaves two filters.
    const auto filters = ParseFilterString("TNA Files (*.tna)|*.tna|Tiff Files (*.tif)|*.tif;*.tiff||");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[1].patterns, "*.tif;*.tiff");
    // ToolkitFilter turns the ";"-separated patterns into a space-separated list in parentheses
    // after the description, the form Qt name filters use.
    EXPECT_EQ(ToolkitFilter(filters[1]), "Tiff Files (*.tif) (*.tif *.tiff)");
    // This hook builds its answer from the request, and here RunFileDialog returns the path and
    // filter index unchanged.
    SetFileDialogHook([](const FileDialogRequest& r) {
        return FileDialogResult{true, "/tmp/a." + r.defaultExtension, 2};
    });
    FileDialogRequest request;
    request.defaultExtension = "tna";
    const FileDialogResult result = RunFileDialog(&top, request);
    EXPECT_EQ(result.path, "/tmp/a.tna");
    EXPECT_EQ(result.filterIndex, 2);
    SetFileDialogHook(nullptr);
}

// Filter indices are 1-based. 0 and out-of-range values fall back to the first filter. A typed
// extension that matches any filter, ignoring case, keeps the path and selects that filter.
// Otherwise the chosen filter's first extension is appended, and a "*" filter appends nothing.
TEST(SaveDialogRule, TheTypedExtensionOrTheChosenFilterDecidesThePathWritten)
{
    const std::vector<FileFilter> pictures = {{"Microsoft Bitmap Files (*.bmp)", "*.bmp"},
        {"Jpeg Files (*.jpe, *.jpg, *.jpeg)", "*.jpe;*.jpg;*.jpeg"}, {"PNG Files (*.png)", "*.png"},
        {"Everything", "*"}};
    struct Case {
        const char* typed;
        int filter;
        const char* path;
        int format;
    };
    const Case cases[] = {
        {"/d/victim.png", 1, "/d/victim.png", 3},  // another filter's extension wins over the chosen one
        {"/d/victim", 3, "/d/victim.png", 3},      // no extension: the chosen filter's
        {"/d/photo.JPEG", 3, "/d/photo.JPEG", 2},  // case ignored, the typed spelling kept
        {"/d/photo.jpg", 2, "/d/photo.jpg", 2},    // a later pattern of the chosen filter
        {"/d/notes.v2", 2, "/d/notes.v2.jpe", 2},  // unknown extension: kept, the filter's added
        {"/d/a.b/name", 1, "/d/a.b/name.bmp", 1},  // a dotted folder is no extension
        {"/d/a.png/name", 3, "/d/a.png/name.png", 3},
        {"/d/.hidden", 1, "/d/.hidden.bmp", 1},     // a leading dot belongs to the name
        {"/d/trailing.", 3, "/d/trailing.png", 3},  // the dot is not doubled
        {"/d/victim", 0, "/d/victim.bmp", 1},       // no filter reported: the first
        {"/d/victim", 9, "/d/victim.bmp", 1},
        {"/d/any.thing", 4, "/d/any.thing", 4},  // a filter without an extension adds none
    };
    for (const Case& c : cases) {
        const SaveChoice got = SaveChoiceFor(c.typed, c.filter, pictures);
        EXPECT_EQ(got.path, c.path) << c.typed << " filter " << c.filter;
        EXPECT_EQ(got.filterIndex, c.format) << c.typed << " filter " << c.filter;
    }
    // FilterExtensions strips "*." from each pattern and splits at ";", keeping the order.
    EXPECT_EQ(FilterExtensions(pictures[1]), (std::vector<std::string>{"jpe", "jpg", "jpeg"}));

    // Extensions of two parts: the longest that the name ends in decides.
    const std::vector<FileFilter> palettes = {{"CSS (*.css)", "*.css"}, {"Tailwind (*.tailwind.css)", "*.tailwind.css"},
        {"Tokens (*.tokens.json)", "*.tokens.json"}};
    // "t.tailwind.css" ends in both .css and .tailwind.css, and the longer match selects filter 2.
    // "t.json" matches no filter, because json alone is not one, so .tokens.json is appended.
    // ".tokens.json" is a dot-led name with no extension, so filter 1 adds .css.
    const Case twoPart[] = {
        {"/d/t.tailwind.css", 1, "/d/t.tailwind.css", 2},
        {"/d/t.CSS", 2, "/d/t.CSS", 1},
        {"/d/t", 3, "/d/t.tokens.json", 3},
        {"/d/t.json", 3, "/d/t.json.tokens.json", 3},
        {"/d/.tokens.json", 1, "/d/.tokens.json.css", 1},
    };
    for (const Case& c : twoPart) {
        const SaveChoice got = SaveChoiceFor(c.typed, c.filter, palettes);
        EXPECT_EQ(got.path, c.path) << c.typed << " filter " << c.filter;
        EXPECT_EQ(got.filterIndex, c.format) << c.typed << " filter " << c.filter;
    }
}

// Adds a temporary folder for each process. TearDown clears both hooks and removes the folder, and
// Google Test runs it even after an ASSERT fails.
class SaveDialogThroughHook : public WindowLayer {
protected:
    void TearDown() override
    {
        SetFileDialogHook(nullptr);
        SetMessageBoxHook(nullptr);
        std::filesystem::remove_all(folder);
        WindowLayer::TearDown();
    }
    // A save request that asks before overwriting, offering EMF first and PNG second, with no
    // default extension.
    FileDialogRequest SaveRequest() const
    {
        FileDialogRequest r;
        r.open = false;
        r.title = "Save File";
        r.flags = OFN_OVERWRITEPROMPT;
        r.filters = {{"EMF (*.emf)", "*.emf"}, {"PNG Files (*.png)", "*.png"}};
        return r;
    }
    // The folder name includes the process id so separate test processes do not share it. It is
    // created when the fixture object is constructed, before SetUp runs.
    std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("tna-save-rule-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
};

// The typed name has no extension, so the file that would be written is victim.emf. That file
// exists, so the question names that final path, and answering No leaves the result not ok.
TEST_F(SaveDialogThroughHook, TheOverwriteQuestionNamesTheFinalPathAndNoGoesBackToTheDialog)
{
    const std::string drawing = (folder / "victim.emf").string();
    std::ofstream(drawing) << "drawing";
    int dialogs = 0;
    std::vector<std::string> asked;
    // Typed "victim" with the first filter: the file written would be victim.emf.
    SetFileDialogHook([&](const FileDialogRequest& r) {
        ++dialogs;
        EXPECT_EQ(r.defaultExtension, "");
        return FileDialogResult{true, (folder / "victim").string(), 1};
    });
    SetMessageBoxHook([&](const std::string& text, const std::string&, unsigned) {
        asked.push_back(text);
        return IDNO;
    });
    EXPECT_FALSE(RunFileDialog(&top, SaveRequest()).ok);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], ReplaceQuestion(drawing));

    // Yes takes it; a new name is not asked about.
    SetMessageBoxHook([&](const std::string& text, const std::string&, unsigned) {
        asked.push_back(text);
        return IDYES;
    });
    FileDialogResult yes = RunFileDialog(&top, SaveRequest());
    EXPECT_TRUE(yes.ok);
    EXPECT_EQ(yes.path, drawing);
    EXPECT_EQ(yes.filterIndex, 1);
    // fresh.png does not exist, so no question is asked and asked stays at 2.
    SetFileDialogHook([&](const FileDialogRequest&) { return FileDialogResult{true, (folder / "fresh").string(), 2}; });
    const FileDialogResult fresh = RunFileDialog(&top, SaveRequest());
    EXPECT_EQ(fresh.path, (folder / "fresh.png").string());
    EXPECT_EQ(fresh.filterIndex, 2);
    EXPECT_EQ(asked.size(), 2u);
}

// The question about a read-only file mentions that state and is asked even when flags is 0. After
// No, the result is not ok and SaveFileSafely refuses the file. After Yes, the save replaces it.
TEST_F(SaveDialogThroughHook, AReadOnlyFileIsNamedAsSuchAndOnlyYesLetsTheSaveReplaceIt)
{
    const std::string locked = (folder / "locked.emf").string();
    std::ofstream(locked) << "keep";
    // Leaving only owner_read removes write permission for everyone.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    SetFileDialogHook([&](const FileDialogRequest&) { return FileDialogResult{true, locked, 1}; });
    std::vector<std::string> asked;
    int answer = IDNO;
    SetMessageBoxHook([&](const std::string& text, const std::string&, unsigned) {
        asked.push_back(text);
        return answer;
    });
    // Asked even by a dialog that does not ask before replacing other files.
    FileDialogRequest request = SaveRequest();
    request.flags = 0;
    EXPECT_FALSE(RunFileDialog(&top, request).ok);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], locked + " is read-only.\nDo you want to replace it?");
    EXPECT_FALSE(SaveFileSafely(locked, "refused"));

    answer = IDYES;
    ASSERT_TRUE(RunFileDialog(&top, request).ok);
    EXPECT_TRUE(SaveFileSafely(locked, "replaced"));
    std::ifstream in(locked);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "replaced");
    std::filesystem::remove(locked);
}

// Drives the real QFileDialog. A zero-delay single shot runs once the dialog's modal loop is
// going, picks the filter and the file, and accepts. The layer, not the toolkit, must ask about
// overwriting and add the extension. So "g1" with PNG becomes the existing g1.png and is asked
// about once. "drawing.EMF" keeps its typed extension, selects filter 1 and is new, so it is not
// asked about.
TEST_F(SaveDialogThroughHook, TheToolkitDialogReportsTheChosenFilterAndAsksOnlyOnce)
{
    const std::string existing = (folder / "g1.png").string();
    std::ofstream(existing) << "old";
    std::vector<std::string> asked;
    SetMessageBoxHook([&](const std::string& text, const std::string&, unsigned) {
        asked.push_back(text);
        return IDYES;
    });
    struct Typed {
        const char* name;
        int filter;
        std::string expected;
        int format;
    };
    const Typed typed[] = {
        {"g1", 2, existing, 2},                                    // the second filter, chosen in the dialog
        {"drawing.EMF", 2, (folder / "drawing.EMF").string(), 1},  // typed extension of the first
    };
    for (const Typed& t : typed) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            // If no file dialog is active yet, the lambda returns with seen still false, and the
            // ASSERT after RunFileDialog fails.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            // No second question from the toolkit: it would be a modal box here.
            EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            // defaultSuffix stays empty even though the request sets "emf", because the extension
            // is decided by the layer's own save rule.
            EXPECT_EQ(dialog->defaultSuffix(), "");
            // The table's filter numbers are 1-based, while nameFilters() counts from 0.
            dialog->selectNameFilter(dialog->nameFilters().at(t.filter - 1));
            dialog->selectFile(QString::fromStdString((folder / t.name).string()));
            static_cast<QDialog*>(dialog)->accept();
        });
        FileDialogRequest request = SaveRequest();
        request.initialDir = folder.string();
        request.defaultExtension = "emf";
        const FileDialogResult r = RunFileDialog(&top, request);
        ASSERT_TRUE(seen);
        EXPECT_TRUE(r.ok) << t.name;
        EXPECT_EQ(r.path, t.expected);
        EXPECT_EQ(r.filterIndex, t.format) << t.name;
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], ReplaceQuestion(existing));
}

TEST_F(WindowLayer, FileDialogOffersExtraPlacesInItsSidebar)
{
    // Both this path and the sidebar URLs go through cleanPath, so differences such as a trailing
    // slash do not affect the match.
    const std::string place = QDir::cleanPath(QString::fromStdString(testing::TempDir())).toStdString();
    QList<QUrl> sidebar;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            sidebar = dialog->sidebarUrls();
            // Rejecting the dialog is what makes RunFileDialog return not ok below.
            dialog->reject();
        }
    });
    FileDialogRequest request;
    request.title = "Open ICC File";
    request.places = {place};
    EXPECT_FALSE(RunFileDialog(&top, request).ok);
    ASSERT_TRUE(seen);
    QStringList folders;
    for (const QUrl& url : sidebar) folders << QDir::cleanPath(url.toLocalFile());
    EXPECT_TRUE(folders.contains(QString::fromStdString(place))) << folders.join(", ").toStdString();
}

TEST_F(WindowLayer, ToolTipShowsOnlyWhileActive)
{
    ToolTip tip;
    tip.Create(&top);
    tip.SetMaxTipWidth(100);
    // Show does nothing before Activate(true). Once active, the text is kept verbatim, including
    // the "\r\n", and Activate(false) hides the tip.
    tip.Show("12 34 56", {20, 20});
    EXPECT_FALSE(tip.IsShown());
    tip.Activate(true);
    tip.Show("Pantone 123\r\n12 34 56", {20, 20});
    EXPECT_TRUE(tip.IsShown());
    EXPECT_EQ(tip.Text(), "Pantone 123\r\n12 34 56");
    tip.Activate(false);
    EXPECT_FALSE(tip.IsShown());
}

TEST_F(WindowLayer, ListsReportUserSelectionsOnly)
{
    ListControl list;
    list.Create(ListControl::Kind::ListBox, {0, 0, 80, 70}, &top, WS_CHILD | WS_VISIBLE, 300);
    list.SetItemHeight(14);
    for (const char* s : {"C", "C#", "D", "Eb", "E", "F", "F#"}) list.AddString(s);
    // Setting the selection from code must not notify the parent.
    list.SetCurSel(2);
    EXPECT_TRUE(top.messages.empty());
    // With 14-pixel rows, y = 14 * 3 + 2 = 44 falls in the row from 42 to 55, which is index 3.
    // The parent gets exactly one CSN_LIST_CHANGED with w from AsWParam and l set to the new
    // index.
    harness::Click(list, {5, 14 * 3 + 2});
    EXPECT_EQ(list.GetCurSel(), 3);
    ASSERT_EQ(top.messages.size(), 1u);
    EXPECT_EQ(top.messages[0].message, CSN_LIST_CHANGED);
    EXPECT_EQ(top.messages[0].w, list.AsWParam());
    EXPECT_EQ(top.messages[0].l, 3);

    ListControl combo;
    combo.Create(ListControl::Kind::DropDown, {100, 0, 170, 300}, &top, WS_CHILD | WS_VISIBLE, 600);
    for (const char* s : {"System", "Pantone", "Ncs"}) combo.AddString(s);
    combo.SetCurSel(0);
    // Clicking the drop-down opens its list. Row height is not set here, so the test relies on
    // 14-pixel rows to put y 17 in the second row, index 1.
    harness::Click(combo, {5, 5});
    ASSERT_NE(combo.DroppedList(), nullptr);
    harness::Click(*combo.DroppedList(), {5, 14 + 3});
    // Pump lets queued work run, and after it the dropped list is closed and the selection
    // reported.
    harness::Pump();
    EXPECT_EQ(combo.DroppedList(), nullptr);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(top.messages.back().message, CSN_LIST_CHANGED);
    EXPECT_EQ(top.messages.back().w, combo.AsWParam());
    EXPECT_EQ(top.messages.back().l, 1);
}

}  // namespace

// The child's client point (5, 6) lies at 10 + 5 and 20 + 6 from the window's client origin. Only
// differences are compared, so the test does not depend on where the window lands on the screen.
TEST_F(WindowLayer, ClientPointsMapToTheScreen)
{
    ui::Window window;
    ASSERT_TRUE(window.Create({40, 30, 240, 130}, nullptr, ui::WS_POPUP));
    ui::Window child;
    ASSERT_TRUE(child.Create({10, 20, 60, 70}, &window, ui::WS_CHILD | ui::WS_VISIBLE));
    ui::harness::ShowTop(window);
    const ui::Point topLeft = window.ClientToScreen({0, 0});
    const ui::Point inChild = child.ClientToScreen({5, 6});
    EXPECT_EQ(inChild.x - topLeft.x, 15);
    EXPECT_EQ(inChild.y - topLeft.y, 26);
}

// A window that keeps its client size tells the window manager it cannot be
// resized (equal smallest and largest sizes), and a later move keeps it.
TEST_F(WindowLayer, AWindowThatKeepsItsSizeCannotBeResized)
{
    ui::Window window;
    // The requested rectangle gives a 200 by 100 client area, since 240 - 40 = 200 and 130 - 30 =
    // 100.
    ASSERT_TRUE(window.Create({40, 30, 240, 130}, nullptr, ui::WS_POPUP | ui::WS_CAPTION));
    EXPECT_NE(window.Widget()->minimumSize(), window.Widget()->maximumSize());
    window.KeepClientSize();
    EXPECT_EQ(window.Widget()->minimumSize(), QSize(200, 100));
    EXPECT_EQ(window.Widget()->maximumSize(), QSize(200, 100));
    // Asks for 340 by 350, but the client width must stay 200.
    window.MoveWindow({60, 50, 400, 400});
    EXPECT_EQ(window.ClientRect().Width(), 200);
}
