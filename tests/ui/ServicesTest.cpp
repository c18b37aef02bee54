/*
 * Drives the UI layer's window services through the Qt toolkit: modal loops, owned and top-level
 * windows, full screen, clipboard, screen reading, print preview and PDF printing, popups and
 * drop-down lists, frames with menus and shortcuts, the help window, edit fields and context
 * menus. Most tests use the Services fixture, which makes the application and shows an owner popup
 * first. Input is simulated with the harness (Pump, Click, Key, Type, Grab) and with tasks posted
 * through PostTask, which run inside a modal or menu loop and end it. Hooks stand in for the print
 * dialog, the print preview and the popup menu, and each test clears any hook it sets. Printed
 * pages are read back with pdftoppm when it is installed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Oracle.h"
#include "ui/Desktop.h"
#include "ui/EditField.h"
#include "ui/Frame.h"
#include "ui/ListControl.h"
#include "ui/MessageQueue.h"
#include "ui/PopupMenu.h"
#include "ui/Print.h"
#include "ui/UiHarness.h"
#include "ui/Window.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

// The owner sits at (20, 20) and is 300 x 200, because Create takes left, top, right and bottom.
class Services : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness::EnsureApplication();
        owner.Create({20, 20, 320, 220}, nullptr, WS_POPUP);
        harness::ShowTop(owner);
    }
    Window owner;
};

TEST_F(Services, ModalLoopReturnsItsResultAndGivesTheOwnerBack)
{
    struct Case {
        bool closeInstead;
        int expected;
    };
    // Two runs: EndModal(7) makes RunModal return 7, and closing the widget makes it return
    // kModalClosed.
    for (const Case c : {Case{false, 7}, Case{true, Window::kModalClosed}}) {
        Window dialog;
        dialog.Create({60, 60, 200, 160}, nullptr, WS_POPUP | WS_CAPTION);
        dialog.SetOwner(&owner);
        bool ownerDisabledMeanwhile = false;
        Qt::WindowFlags flags;
        QRect place;
        // The task runs inside RunModal's loop. It observes the dialog while it is modal and then
        // ends the loop, which RunModal would not otherwise leave.
        PostTask([&] {
            ownerDisabledMeanwhile = !owner.IsWindowEnabled() && dialog.IsModal();
            flags = dialog.Widget()->windowFlags();
            place = dialog.Widget()->geometry();
            if (c.closeInstead)
                dialog.Widget()->close();
            else
                dialog.EndModal(7);
        });
        EXPECT_EQ(dialog.RunModal(), c.expected);
        EXPECT_TRUE(ownerDisabledMeanwhile);
        // Shown as a dialog, where it was put: a close box, no minimise or maximise.
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinMaxButtonsHint);
        // The rect {60, 60, 200, 160} becomes a geometry 140 wide and 100 high.
        EXPECT_EQ(place, QRect(60, 60, 140, 100));
        // Once the loop ends, the owner is enabled again and the dialog is hidden and no longer
        // modal.
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_FALSE(dialog.IsModal());
        EXPECT_FALSE(dialog.IsVisible());
    }
    // An owner in a frame takes the frame's menu out of use too.
    struct NoClient : FrameClient {
        // A client that ignores commands and reports the default state.
        void OnFrameCommand(int) override { }
        MenuState OnFrameUpdate(int) const override { return {}; }
    } none;
    FrameWindow frame(none);
    Window inner;
    inner.Create({0, 0, 100, 60}, nullptr, WS_POPUP);
    frame.SetClient(inner);
    frame.Show(true);
    Window dialog;
    dialog.Create({60, 60, 200, 160}, nullptr, WS_POPUP | WS_CAPTION);
    // The dialog is owned by the frame's client window, so the test checks that the whole frame is
    // disabled during the loop and enabled again afterwards.
    dialog.SetOwner(&inner);
    bool frameDisabled = false;
    PostTask([&] {
        frameDisabled = !frame.Widget()->isEnabled();
        dialog.EndModal(1);
    });
    EXPECT_EQ(dialog.RunModal(), 1);
    EXPECT_TRUE(frameDisabled);
    EXPECT_TRUE(frame.Widget()->isEnabled());
    EXPECT_TRUE(inner.IsWindowEnabled());
}

// A top-level window that counts its moves and may refuse to close.
class Companion : public Window {
public:
    int moves = 0;
    bool allowClose = false;

protected:
    // Counts moves; OnClose's result decides whether a close goes ahead.
    void OnMoved() override { ++moves; }
    bool OnClose() override { return allowClose; }
};

// MoveWindow must reach OnMoved after pumping. A refused close makes close() return false and
// leaves the window visible.
TEST_F(Services, TopLevelWindowHearsMovesAndCloseRequests)
{
    Companion w;
    w.Create({30, 30, 130, 90}, nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    harness::Pump();
    const int before = w.moves;
    w.MoveWindow({70, 40, 170, 100});
    harness::Pump();
    EXPECT_GT(w.moves, before);
    EXPECT_FALSE(w.Widget()->close());
    EXPECT_TRUE(w.IsVisible());
    w.allowClose = true;
    EXPECT_TRUE(w.Widget()->close());
    EXPECT_FALSE(w.IsVisible());
}

// The owner becomes the Qt window's transient parent, and Owner() reads null once the owner is
// destroyed.
TEST_F(Services, OwnerIsTheTransientParentAndIsForgottenWhenGone)
{
    auto boss = std::make_unique<Window>();
    boss->Create({0, 0, 50, 50}, nullptr, WS_POPUP);
    Window companion;
    companion.Create({0, 0, 40, 40}, nullptr, WS_POPUP | WS_CAPTION);
    companion.SetOwner(boss.get());
    EXPECT_EQ(companion.Owner(), boss.get());
    ASSERT_NE(companion.Widget()->windowHandle(), nullptr);
    EXPECT_EQ(companion.Widget()->windowHandle()->transientParent(), boss->Widget()->windowHandle());
    boss.reset();
    EXPECT_EQ(companion.Owner(), nullptr);
}

// A full-screen window matches AvailableArea exactly, its client area is as wide as that area, and
// it has no frame.
TEST_F(Services, FullScreenCoversTheAvailableArea)
{
    Window full;
    full.Create({0, 0, 10, 10}, nullptr, WS_POPUP | WS_CAPTION);
    full.ShowFullScreen();
    harness::Pump();
    const Rect area = AvailableArea();
    EXPECT_FALSE(area.IsEmpty());
    EXPECT_EQ(full.WindowRect(), area);
    EXPECT_EQ(full.ClientRect().Width(), area.Width());
    EXPECT_TRUE(full.Widget()->windowFlags() & Qt::FramelessWindowHint);
}

// Non-ASCII text and a tab survive the round trip, and an empty string comes back empty.
TEST_F(Services, ClipboardRoundTrip)
{
    SetClipboardText("Grün #1\tC-E-G");
    EXPECT_EQ(ClipboardText(), "Grün #1\tC-E-G");
    SetClipboardText("");
    EXPECT_EQ(ClipboardText(), "");
}

// A refused grab has available false, an invalid image, and a reason containing "not available".
TEST_F(Services, ScreenPixelsAreRefusedClearlyWhereTheDesktopHidesThem)
{
    // The test platform shows no screen, as Wayland desktops do not.
    const ScreenPixels grab = ReadScreenPixels({0, 0, 4, 4});
    EXPECT_FALSE(grab.available);
    EXPECT_FALSE(grab.image.IsValid());
    EXPECT_NE(grab.reason.find("not available"), std::string::npos);
}

// The placement callback gets the dots per inch; at 72 it gives {72, 72, 216, 144}. The points
// (80, 80) and (210, 140) lie inside that area and show red, while (60, 80) to the left, (230, 80)
// to the right and (80, 150) below stay white.
TEST_F(Services, PrintPreviewShowsThePageAsPrinted)
{
    Image picture(200, 100);
    picture.Fill(Rgb(220, 0, 0));
    Image page;
    SetPrintPreviewHook([&](const Image& shown) { page = shown; });
    // One inch in, two inches wide: at 72 dots per inch 72..216 by 72..144.
    const PrintResult r = PreviewPrint(&owner, picture, "Scheme", [](int dpiX, int dpiY, int, int) {
        return Rect{dpiX, dpiY, 3 * dpiX, 2 * dpiY};
    });
    SetPrintPreviewHook(nullptr);
    EXPECT_TRUE(r.printed);
    ASSERT_EQ(page.Width(), 595);
    EXPECT_EQ(page.GetPixel(80, 80), Rgb(220, 0, 0));
    EXPECT_EQ(page.GetPixel(210, 140), Rgb(220, 0, 0));
    EXPECT_EQ(page.GetPixel(60, 80), Rgb(255, 255, 255));
    EXPECT_EQ(page.GetPixel(230, 80), Rgb(255, 255, 255));
    EXPECT_EQ(page.GetPixel(80, 150), Rgb(255, 255, 255));
    // An empty picture is not printed, even with an empty placement.
    EXPECT_FALSE(PreviewPrint(&owner, Image(), "Nothing", {}).printed);
}

TEST_F(Services, PrintToPdfHoldsThePicture)
{
    // The process id in the folder name keeps concurrent runs apart.
    const fs::path dir = fs::temp_directory_path() / ("tna-print-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path pdf = dir / "page.pdf";
    // Left half red, right half blue.
    Image picture(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) picture.SetPixel(x, y, x < 100 ? Rgb(220, 0, 0) : Rgb(0, 0, 220));
    std::string askedFor;
    SetPrintDialogHook([&](const std::string& name) {
        askedFor = name;
        // The hook names a PDF file in place of a printer dialog; an empty optional stands for
        // cancelling.
        return std::optional<PrintTarget>(PrintTarget{pdf.string()});
    });
    const PrintResult printed = PrintImage(&owner, picture, "Scheme");
    EXPECT_TRUE(printed.printed) << printed.error;
    EXPECT_EQ(askedFor, "Scheme");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 200u);

    SetPrintDialogHook([](const std::string&) { return std::optional<PrintTarget>(); });
    const PrintResult cancelled = PrintImage(&owner, picture, "Scheme");
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.printed);
    SetPrintDialogHook(nullptr);

    // Without pdftoppm the PDF's existence and size have already been checked; ORACLE_MISSING then
    // skips or fails the test, depending on TINTONIA_REQUIRE_ORACLES.
    if (std::system("command -v pdftoppm > /dev/null") != 0)
        ORACLE_MISSING("pdftoppm (poppler-utils) is not installed: the printed page is not read back");
    const fs::path stem = dir / "page";
    // Renders at 20 dots per inch, and -singlefile writes stem.ppm without a page number.
    ASSERT_EQ(std::system(("pdftoppm -r 20 -singlefile '" + pdf.string() + "' '" + stem.string() + "'").c_str()), 0);
    std::ifstream in(stem.string() + ".ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Consumes the single whitespace byte between the header and the binary pixels.
    in.get();
    const std::vector<unsigned char> rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(magic, "P6");
    // The check expects three bytes per pixel.
    ASSERT_EQ(rgb.size(), size_t(width) * size_t(height) * 3);
    // Across the picture's row band (near the top of the page): red, then blue.
    int red = 0, blue = 0, firstBlue = -1, lastRed = -1;
    // A row a tenth of the way down, inside the picture's band near the top of the page.
    const int y = height / 10;
    for (int x = 0; x < width; ++x) {
        const unsigned char* px = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        // Loose thresholds let the rendered colours drift: red means R above 150 and B below 80,
        // and blue the reverse.
        if (px[0] > 150 && px[2] < 80) {
            ++red;
            lastRed = x;
        } else if (px[2] > 150 && px[0] < 80) {
            ++blue;
            if (firstBlue < 0)
                firstBlue = x;
        }
    }
    EXPECT_GT(red, width / 4);
    EXPECT_GT(blue, width / 4);
    // Every red pixel lies left of the first blue one, so the left half was printed on the left.
    EXPECT_LT(lastRed, firstBlue);
    fs::remove_all(dir);
}

// A popup that only records that it was closed.
class Note : public Window {
public:
    int closed = 0;

protected:
    // Counts how often OnPopupClosed runs.
    void OnPopupClosed() override { ++closed; }
};

// Both ways out are tried: a click on the owner and Escape. A click inside keeps the popup open,
// and each run must report exactly one close.
TEST_F(Services, PopupClosesOnAnOutsideClickOrEscape)
{
    for (const bool byKey : {false, true}) {
        Note popup;
        ASSERT_TRUE(popup.CreatePopup({100, 100, 160, 140}, &owner));
        popup.Show(true);
        harness::Pump();
        harness::Click(popup, {5, 5});  // inside: stays
        EXPECT_TRUE(popup.IsVisible());
        if (byKey)
            harness::Key(VK_ESCAPE, &popup);
        else
            harness::Click(owner, {5, 5});
        harness::Pump();
        EXPECT_FALSE(popup.IsVisible());
        EXPECT_EQ(popup.closed, 1);
    }
}

TEST_F(Services, DropDownListClosesOnAnOutsideClickAndOnEscape)
{
    ListControl combo;
    combo.Create(ListControl::Kind::DropDown, {10, 10, 90, 200}, &owner, WS_CHILD | WS_VISIBLE, 600);
    for (const char* s : {"System", "Pantone", "Ncs"}) combo.AddString(s);
    combo.SetCurSel(2);
    harness::Click(combo, {5, 5});
    ASSERT_NE(combo.DroppedList(), nullptr);
    // It opens right under its face.
    const QPoint under = combo.Widget()->mapToGlobal(QPoint(0, combo.ClientRect().Height()));
    EXPECT_EQ(combo.DroppedList()->Widget()->geometry().topLeft(), under);
    harness::Click(owner, {250, 150});
    harness::Pump();
    EXPECT_EQ(combo.DroppedList(), nullptr);
    // Dismissing the list keeps selection 2.
    EXPECT_EQ(combo.GetCurSel(), 2);  // nothing chosen

    harness::Click(combo, {5, 5});
    ASSERT_NE(combo.DroppedList(), nullptr);
    harness::Key(VK_ESCAPE, combo.DroppedList());
    harness::Pump();
    EXPECT_EQ(combo.DroppedList(), nullptr);
    EXPECT_EQ(combo.GetCurSel(), 2);
}

// A frame's client: records what the frame hands it.
struct Client : FrameClient {
    std::vector<int> commands;
    std::vector<std::string> dropped;
    int moves = 0;
    bool allowClose = false;
    bool saveEnabled = false;
    mutable int updates = 0;
    void OnFrameCommand(int id) override { commands.push_back(id); }
    // Item 2 is enabled only while saveEnabled is set; item 4 gets true in the second field; every
    // other item is enabled with false there. The call count is mutable because this method is
    // const.
    MenuState OnFrameUpdate(int id) const override
    {
        ++updates;
        return {id != 2 || saveEnabled, id == 4};
    }
    void OnFrameMoved() override { ++moves; }
    bool OnFrameClose() override { return allowClose; }
    void OnFilesDropped(const std::vector<std::string>& paths) override { dropped = paths; }
};

TEST_F(Services, FrameBuildsItsMenuAndHandsEventsToItsClient)
{
    Client client;
    FrameWindow frame(client);
    using M = MenuEntry;
    const std::vector<MenuEntry> menu = {
        M::Popup("&File", {M::Command(1, "&Open..."), M::Command(2, "&Save"), M::Separator(), M::Command(3, "E&xit")}),
        M::Popup("&View", {M::Command(4, "&Magnetic", true), M::Popup("More", {M::Command(5, "&Help")})}),
    };
    // Ctrl+S maps to command 2 and Ctrl+Shift+Z to command 5. Command 99 appears in no menu.
    // Command 3 has no shortcut, so its text is empty.
    frame.SetMenu(menu, {{'S', kCtrl, 2}, {'Z', Modifiers{true, true, false}, 5}, {'Q', kCtrl, 99}});
    Window client_area;
    client_area.Create({0, 0, 120, 80}, nullptr, WS_POPUP);
    frame.SetClient(client_area);
    frame.Show(true);
    harness::Pump();

    frame.UpdateMenuStates();
    // The states come from OnFrameUpdate: item 2 is disabled until saveEnabled is set.
    EXPECT_EQ(frame.ItemState(2), (MenuState{false, false}));
    EXPECT_EQ(frame.ItemState(4), (MenuState{true, true}));
    EXPECT_EQ(frame.ShortcutText(2), "Ctrl+S");
    EXPECT_EQ(frame.ShortcutText(5), "Ctrl+Shift+Z");
    EXPECT_EQ(frame.ShortcutText(3), "");
    EXPECT_GT(frame.MenuHeight(), 0);
    client.saveEnabled = true;
    frame.UpdateMenuStates();
    EXPECT_TRUE(frame.ItemState(2).enabled);

    // A command inside a submenu reaches OnFrameCommand.
    frame.Action(5)->trigger();
    EXPECT_EQ(client.commands, std::vector<int>{5});

    // Close asks the client, and a refusal keeps the frame visible.
    EXPECT_FALSE(frame.Close());
    EXPECT_TRUE(frame.IsVisible());
    client.allowClose = true;
    EXPECT_TRUE(frame.Close());

    const Rect outer{40, 50, 300, 260};
    frame.Show(true);
    // The outer rectangle set with PlaceOuter reads back unchanged, and the move reaches the
    // client.
    PlaceOuter(frame, outer);
    harness::Pump();
    EXPECT_EQ(OuterRect(frame), outer);
    EXPECT_GT(client.moves, 0);
}

TEST_F(Services, FrameKeepsItsSizeWhenAskedAndItsUpdatesEndWithIt)
{
    Client client;
    auto frame = std::make_unique<FrameWindow>(client);
    frame->SetMenu({MenuEntry::Popup("&File", {MenuEntry::Command(1, "&Open")})}, {});
    Window area;
    area.Create({0, 0, 120, 80}, nullptr, WS_POPUP);
    frame->SetClient(area);
    frame->Show(true);
    harness::Pump();
    QWidget* widget = frame->Widget();
    const QSize size = widget->size();
    // While KeepSize is on, a resize is undone; once it is off, the resize holds.
    frame->KeepSize(true);
    widget->resize(size + QSize(50, 50));
    EXPECT_EQ(widget->size(), size);
    frame->KeepSize(false);
    widget->resize(size + QSize(50, 50));
    EXPECT_EQ(widget->size(), size + QSize(50, 50));

    // A menu about to open and the idle timer, both after the frame is gone
    // but before the toolkit has deleted its window, reach no client.
    frame->SetIdleUpdate(1);
    QMenu* menu = widget->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    frame.reset();
    const int before = client.updates;
    emit menu->aboutToShow();
    harness::Pump();
    EXPECT_EQ(client.updates, before);
}

TEST_F(Services, HelpWindowShowsAPageAndFollowsItsLinks)
{
    // Two pages in a fresh folder, the first linking to the second.
    const fs::path folder = fs::temp_directory_path() / ("tintonia-help-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "first.htm") << "<html><body><p>First</p><a href=\"second.htm\">next</a></body></html>";
    std::ofstream(folder / "second.htm") << "<html><body><p>Second</p></body></html>";

    // A missing page is not shown, and no page is reported.
    EXPECT_FALSE(ShowHelpWindow((folder / "absent.htm").string(), "Help"));
    EXPECT_EQ(HelpWindowPage(), "");
    ASSERT_TRUE(ShowHelpWindow((folder / "first.htm").string(), "Help"));
    harness::Pump();
    EXPECT_EQ(HelpWindowPage(), (folder / "first.htm").string());

    // The keyboard way to a link: Tab selects it, Return follows it.
    QWidget* browser = nullptr;
    // The help window is found as a visible top-level widget that inherits QTextBrowser; the last
    // match wins.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTextBrowser"))
            browser = w;
    ASSERT_NE(browser, nullptr);
    browser->setFocus();
    // Keys go to the browser's focus widget when it has one, with a pump after each key.
    for (int key : {int(Qt::Key_Tab), int(Qt::Key_Return)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(browser->focusWidget() ? browser->focusWidget() : browser, &press);
        harness::Pump();
    }
    EXPECT_EQ(HelpWindowPage(), (folder / "second.htm").string());

    CloseHelpWindow();
    harness::Pump();
    EXPECT_EQ(HelpWindowPage(), "");
    fs::remove_all(folder);
}

// An edit field that records the keys it is offered and uses only digits.
class DigitField : public EditField {
public:
    std::vector<FieldKey> offered;

protected:
    bool OnFieldKey(const FieldKey& key) override
    {
        offered.push_back(key);
        if (key.vk == VK_BACK) {
            DefaultKey();
            return true;
        }
        // Returning true swallows the key: any non-empty text other than one digit. Digits and
        // keys with no text go on to the field, so typing "1a2" gives "12".
        return !(key.text.size() == 1 && key.text[0] >= '0' && key.text[0] <= '9') && !key.text.empty();
    }
};

// Four keys are offered (1, a, 2 and the shifted Backspace), and Backspace is handled through
// DefaultKey. Insert adds at the cursor, giving "19".
TEST_F(Services, EditFieldOffersEveryKeyFirst)
{
    DigitField field;
    field.Create({10, 10, 100, 30}, &owner, WS_CHILD | WS_VISIBLE);
    field.SetFocus();
    harness::Type("1a2", &field);
    EXPECT_EQ(field.Text(), "12");
    harness::Key(VK_BACK, &field, kShift);
    EXPECT_EQ(field.Text(), "1");
    ASSERT_EQ(field.offered.size(), 4u);
    EXPECT_EQ(field.offered[3].vk, VK_BACK);
    EXPECT_TRUE(field.offered[3].mods.shift);
    field.Insert("9");
    field.SetSel(0, -1);
    EXPECT_TRUE(field.HasSelection());
    EXPECT_EQ(field.Text(), "19");
}

// Typing, Backspace and Insert leave a read-only field's text unchanged, while selecting and
// SetText still work.
TEST_F(Services, ReadOnlyFieldKeepsItsTextButLetsItBeSelected)
{
    DigitField field;
    field.Create({10, 10, 100, 30}, &owner, WS_CHILD | WS_VISIBLE);
    field.SetText("128");
    field.SetReadOnly(true);
    EXPECT_TRUE(field.IsReadOnly());
    field.SetFocus();
    harness::Type("45", &field);
    harness::Key(VK_BACK, &field);
    field.Insert("9");
    EXPECT_EQ(field.Text(), "128");
    field.SetSel(0, -1);
    EXPECT_TRUE(field.HasSelection());
    field.SetText("64");
    EXPECT_EQ(field.Text(), "64") << "the program still writes it";
}

// Keys sent with a null target go to the focused field. The grabbed pixel (100, 20) lies inside
// the field's rect {10, 10, 120, 30}.
TEST_F(Services, EditFieldOpenedOverAShownWindowIsSeenAndTakesTheKeyboard)
{
    // The owner is on screen before the field exists, as for a rename in place.
    EditField field;
    field.Create({10, 10, 120, 30}, &owner, WS_CHILD | WS_VISIBLE);
    field.SetText("old");
    field.SetSel(0, -1);
    field.SetFocus();
    harness::Pump();
    harness::Type("new", nullptr);
    EXPECT_EQ(field.Text(), "new");
    // The field's own face, not the owner's background, is on screen there.
    const Image shot = harness::Grab(owner);
    EXPECT_EQ(shot.GetPixel(100, 20), FieldStyle().background);
}

// After its host is gone, the field still answers calls: its text reads empty and SetText leaves
// no selection.
TEST_F(Services, EditFieldOutlivesTheWindowItSitsIn)
{
    // A window class keeps its fields as members; the window's own widget (and
    // the fields' toolkit parts with it) may go first.
    EditField field;
    {
        Window host;
        host.Create({0, 0, 120, 40}, &owner, WS_CHILD | WS_VISIBLE);
        field.Create({10, 10, 100, 30}, &host, WS_CHILD | WS_VISIBLE);
        field.SetText("12");
        EXPECT_EQ(field.Text(), "12");
    }
    EXPECT_EQ(field.Text(), "");
    field.SetText("3");
    EXPECT_FALSE(field.HasSelection());
}

}  // namespace

namespace {

// Chooses the menu item with `id` once the desktop's menu is up.
void ChooseWhenShown(int id)
{
    // Reposts itself until the popup is the active one, because the task is queued before
    // TrackPopupMenu opens its menu.
    PostTask([id] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ChooseWhenShown(id);
            return;
        }
        // As a user would: make the item current and press Return.
        for (QAction* action : menu->actions())
            if (action->data().toInt() == id)
                menu->setActiveAction(action);
        // A disabled action cannot become current, so Return chooses nothing; closing a menu that
        // is still visible ends the loop with 0.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
        if (menu->isVisible())
            menu->close();
    });
}

}  // namespace

TEST_F(Services, ContextMenuReturnsTheChosenEnabledCommand)
{
    const std::vector<MenuEntry> entries = {MenuEntry::Command(11, "One"), MenuEntry::Separator(),
        MenuEntry::Command(12, "Two\tCtrl+T"), MenuEntry::Command(13, "Three"),
        MenuEntry::Popup("More", {MenuEntry::Command(14, "Four")})};
    // Only command 13 is disabled.
    auto stateOf = [](int id) { return MenuState{id != 13, false}; };
    struct Case {
        int choose;
        int expected;
    };
    // The real menu: an enabled command comes back, a disabled one cannot be chosen.
    for (const Case c : {Case{12, 12}, Case{13, 0}}) {
        ChooseWhenShown(c.choose);
        EXPECT_EQ(TrackPopupMenu(&owner, {40, 40}, entries, stateOf), c.expected) << c.choose;
    }
    // The hook sees every command with its state; a disabled choice gives 0.
    std::vector<ShownMenuItem> seen;
    // The hook answers 13, which is disabled, so TrackPopupMenu returns 0. It sees five items, Two
    // third and Three fourth.
    SetPopupMenuHook([&](const std::vector<ShownMenuItem>& items) {
        seen = items;
        return 13;
    });
    EXPECT_EQ(TrackPopupMenu(&owner, {40, 40}, entries, stateOf), 0);
    SetPopupMenuHook(nullptr);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[2].text, "Two\tCtrl+T");
    EXPECT_FALSE(seen[3].state.enabled);
}

// The parent is destroyed while the field still exists; the field reads empty and is then reset
// before the parent object.
TEST_F(Services, EditFieldOutlivesItsParentWindow)
{
    // A field kept as a member of a window that is destroyed first: the
    // field's own end must not reach the toolkit widget that went with it.
    auto parent = std::make_unique<Window>();
    ASSERT_TRUE(parent->Create({0, 0, 100, 40}, &owner, WS_CHILD | WS_VISIBLE));
    auto field = std::make_unique<EditField>();
    ASSERT_TRUE(field->Create({2, 2, 90, 30}, parent.get(), WS_CHILD | WS_VISIBLE));
    field->SetText("12");
    parent->Destroy();
    EXPECT_EQ(field->Text(), "");
    field.reset();
    parent.reset();
}

namespace {

// With a placement the picture lands where it says on the paper: here one inch
// from the top-left corner, four inches wide.
TEST(PrintPlacementService, PictureGoesWhereThePlacementSays)
{
    // Uses GTEST_SKIP, not ORACLE_MISSING, so a missing pdftoppm skips this test even when every
    // oracle is required.
    if (std::system("command -v pdftoppm > /dev/null") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ui::harness::EnsureApplication();
    const fs::path dir = fs::temp_directory_path() / ("tna-printplace-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path pdf = dir / "page.pdf";
    Image picture(200, 100);
    picture.Fill(Rgb(0, 0, 220));
    SetPrintDialogHook([&](const std::string&) { return std::optional<PrintTarget>(PrintTarget{pdf.string()}); });
    // Printed with no owner window.
    const PrintResult printed = PrintImage(nullptr, picture, "Placed", [](int dpiX, int dpiY, int w, int h) {
        // Four inches wide from one inch in, with the height kept in proportion: 4 * 100 / 200
        // gives two inches. Rendered at 20 pixels an inch, the picture covers x 20..100 and y
        // 20..60.
        return Rect{dpiX, dpiY, 5 * dpiX, dpiY + 4 * dpiY * h / w};
    });
    SetPrintDialogHook(nullptr);
    ASSERT_TRUE(printed.printed) << printed.error;
    const fs::path stem = dir / "page";
    ASSERT_EQ(std::system(("pdftoppm -r 20 -singlefile '" + pdf.string() + "' '" + stem.string() + "'").c_str()), 0);
    std::ifstream in(stem.string() + ".ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    const std::vector<unsigned char> rgb((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rgb.size(), size_t(width) * size_t(height) * 3);
    auto blue = [&](int x, int y) {
        return rgb[(size_t(y) * size_t(width) + size_t(x)) * 3 + 2] > 150 &&
            rgb[(size_t(y) * size_t(width) + size_t(x)) * 3] < 80;
    };
    // 20 pixels an inch: the picture covers x 20..100 and y 20..60.
    EXPECT_TRUE(blue(22, 40));
    // Probes a few pixels inside each edge and a few outside: 16 and 104 across, 16 above and 64
    // below.
    EXPECT_TRUE(blue(97, 40));
    EXPECT_FALSE(blue(16, 40));
    EXPECT_FALSE(blue(104, 40));
    EXPECT_FALSE(blue(60, 16));
    EXPECT_FALSE(blue(60, 64));
    fs::remove_all(dir);
}

}  // namespace
