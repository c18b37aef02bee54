#pragma once
// FrameWindow: a top-level window with a caption, a menu bar and a client
// window filling the rest. The menu bar is built from a description; each
// command item shows the key of its accelerator (the first accelerator for
// its command; one whose command the menu lacks is ignored) and the key works
// while the frame is active. The frame asks its FrameClient for the states of
// the items before a menu opens and, when SetIdleUpdate is on, periodically
// while the program is idle, so that accelerators find their commands enabled
// or disabled as the menu shows them. Commands, close requests, moves and
// files dropped on the frame go to the client.
//
// Frame geometry: the outer rectangle of a top-level window is its client
// rectangle plus the frame the desktop draws around it (caption, borders);
// before the desktop has framed a window, its frame is taken as empty.
#include <string>
#include <utility>
#include <vector>

#include "ui/UiTypes.h"

class QAction;
class QWidget;

namespace ui {

class Window;
class FrameWidget;

// A command (id and text), a separator (id 0, no text) or a popup (id 0, text
// and children). A text may hold a tab before the shortcut it shows.
struct MenuEntry {
    int id = 0;
    std::string text;
    std::vector<MenuEntry> children;
    bool checkable = false;
    bool IsSeparator() const { return id == 0 && text.empty(); }
    bool IsPopup() const { return id == 0 && !text.empty(); }

    static MenuEntry Command(int id, std::string text, bool checkable = false)
    {
        return {id, std::move(text), {}, checkable};
    }
    static MenuEntry Popup(std::string text, std::vector<MenuEntry> children)
    {
        return {0, std::move(text), std::move(children), false};
    }
    static MenuEntry Separator() { return {}; }
};

struct Accelerator {
    int key = 0;  // an upper-case letter, a digit or a VK_ key code
    Modifiers mods;
    int command = 0;
};

struct MenuState {
    bool enabled = true;
    bool checked = false;
    friend bool operator==(const MenuState&, const MenuState&) = default;
};

class FrameClient {
public:
    virtual ~FrameClient() = default;
    virtual void OnFrameCommand(int id) = 0;
    virtual MenuState OnFrameUpdate(int id) const = 0;
    virtual void OnFrameMoved() { }
    // The user asked to close the frame; false keeps it open.
    virtual bool OnFrameClose() { return true; }
    virtual void OnFilesDropped(const std::vector<std::string>& /*paths*/) { }
};

class FrameWindow {
public:
    explicit FrameWindow(FrameClient& client);
    ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    void SetMenu(const std::vector<MenuEntry>& menu, const std::vector<Accelerator>& accelerators);
    // The client window (created as a top-level window) becomes the frame's client area.
    void SetClient(Window& client);
    void SetIdleUpdate(int periodMs);  // 0: off
    // true: the frame keeps its present size, as a dialog does (the user cannot
    // resize it; placing it elsewhere keeps the size).
    void KeepSize(bool keep);
    void AcceptDrops(bool accept);

    // Runs the update rule of every command of the menu bar, popups included.
    void UpdateMenuStates();
    MenuState ItemState(int id) const;  // as the menu shows it now
    std::string ShortcutText(int id) const;
    int MenuHeight() const;

    void SetTitle(const std::string& title);
    std::string Title() const;
    // A line of status at the right end of the menu bar, where it takes no room
    // from the client; empty hides it.
    void SetStatusText(const std::string& text);
    std::string StatusText() const;
    void Show(bool show);
    bool IsVisible() const;
    void ShowNormal();  // out of minimised or maximised
    void Activate();
    // A close request as the user's: true when the frame closed.
    bool Close();

    QWidget* Widget() const;
    QAction* Action(int id) const;

private:
    FrameWidget* widget_;  // deleted by the event loop: the frame may go from inside its own handlers
};

struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

Margins FrameMargins(const Window& topLevel);
Margins FrameMargins(const FrameWindow& frame);
Rect OuterRect(const Window& topLevel);
Rect OuterRect(const FrameWindow& frame);
// Places a top-level window so that its frame covers `outer` (at least one
// pixel of client is kept).
void PlaceOuter(Window& topLevel, const Rect& outer);
void PlaceOuter(FrameWindow& frame, const Rect& outer);

}  // namespace ui
