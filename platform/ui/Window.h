#pragma once
// Window: the base of every window and control. It owns a toolkit widget placed
// by a rectangle in its parent's client pixels, a 32-bit drawing surface of the
// client size, its timers and its registry handle. Input arrives through the
// virtual handlers below; messages through OnMessage. While a window holds the
// mouse capture it receives every mouse event, wherever the pointer is. A
// disabled window receives no mouse or key input and loses the capture.
// Destroying a window (or its parent) unregisters its handle, so messages
// posted to it afterwards are dropped. A created window also has a handle in
// the toolkit-free message layer (CoreHandle), for the plug-ins.
//
// Top-level windows may have an owner (the desktop's transient parent): the
// window stays above its owner and the desktop places it beside it where the
// program may not place windows itself. RunModal shows a top-level window in a
// nested message loop with its owner disabled, until EndModal gives the
// result; the owner is then enabled and activated again. A popup (CreatePopup)
// closes when the user clicks outside it or presses Escape, and hears of it
// through OnPopupClosed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/DeviceContext.h"
#include "ui/Image.h"
#include "ui/Region.h"
#include "ui/UiTypes.h"

class QEventLoop;
class QWidget;
struct TnaWindowHandle;

namespace ui {

class WindowWidget;

class Window {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // rect is in the parent's client pixels (screen pixels for a top-level window).
    bool Create(const Rect& rect, Window* parent, uint32_t style, const std::string& name = {});
    void Destroy();
    bool IsCreated() const { return widget_ != nullptr; }
    WindowHandle Handle() const { return handle_; }
    // The window's handle for tna::PostMessage and the plug-ins; null until created.
    TnaWindowHandle* CoreHandle() const { return coreHandle_; }
    Window* Parent() const { return parent_; }
    const std::string& Name() const { return name_; }

    void Show(bool show);  // never activates
    bool IsVisible() const;
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void MoveWindow(const Rect& rect);
    Rect WindowRect() const;  // in parent client pixels
    Rect ClientRect() const;  // (0, 0, width, height)
    // A point of the client in screen pixels (where a popup or dialog opens).
    Point ClientToScreen(Point p) const;
    void SetWindowText(const std::string& text);
    std::string WindowText() const;
    void SetWindowRgn(const Region& region);
    // Files dragged from the desktop and dropped on the window reach
    // OnFilesDropped (local files only, in the order they came).
    void AcceptDrops(bool accept);
    // Raises a top-level window and gives it the keyboard.
    void Activate();
    // The smallest client a top-level window may be resized to (its toolbars
    // and status strips fit); {0, 0}: no limit.
    void SetMinimumClientSize(Size size);
    // A top-level window whose client keeps its present size: the window
    // manager then offers no resize grips and no maximise button.
    void KeepClientSize();

    // Top-level windows only. A null owner makes the window free again.
    void SetOwner(Window* owner);
    Window* Owner() const;  // null once the owner is gone
    // A frameless top-level window over `screenRect` (screen pixels) that closes
    // on a click outside it or on Escape, owned by `owner`.
    bool CreatePopup(const Rect& screenRect, Window* owner, const std::string& name = {});
    // Shows a top-level window frameless over the available area of its screen
    // (the screen minus the desktop's panels).
    void ShowFullScreen();
    // Runs until EndModal (or the window is closed: kModalClosed) and returns
    // the result given to EndModal; -1 when the window is not a top-level
    // window or already modal.
    int RunModal();
    void EndModal(int result);
    bool IsModal() const { return modalLoop_ != nullptr; }
    static constexpr int kModalClosed = 2;

    void SetFocus();
    bool HasFocus() const { return focus_ == this; }
    static Window* Focus() { return focus_; }
    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const { return capture_ == this; }
    static Window* Capture() { return capture_; }

    LRESULT Send(uint32_t message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); }
    bool Post(uint32_t message, WPARAM wParam, LPARAM lParam);
    // Sends or posts to the parent with wParam = this window.
    LRESULT NotifyParent(uint32_t message, LPARAM lParam);
    void PostParent(uint32_t message, LPARAM lParam);
    WPARAM AsWParam() const { return reinterpret_cast<WPARAM>(this); }

    void SetTimer(uint32_t id, unsigned periodMs);
    void KillTimer(uint32_t id);

    // The mouse pointer over this window: a picture whose pixels of the
    // colour `transparent` are left out, with its hot spot; ResetCursor
    // gives back the ordinary arrow.
    void SetCursorPicture(const Image& picture, Point hotSpot, Colour transparent);
    void ResetCursor();

    // Marks the client for repainting through OnPaint; UpdateWindow paints now.
    void Invalidate();
    void UpdateWindow();
    // A context drawing straight onto the client surface; call Present() when done.
    DeviceContext ClientDc() { return DeviceContext(surface_); }
    void Present();
    const Image& Surface() const { return surface_; }

    QWidget* Widget() const;
    // The Window owning a widget (or the nearest Window above it), or null.
    static Window* FromWidget(QWidget* widget);
    // Where key input goes (the widget or the control embedded in it).
    QWidget* KeyTarget() const;

    // Called by the toolkit glue; not for general use.
    void DispatchMouse(int kind, Point p, MouseButton button, int wheelDelta, Modifiers mods);
    bool DispatchKey(int vk, const std::u32string& text, Modifiers mods);
    void DispatchTimer(int nativeId);
    void DispatchFocus(bool gained);
    void PaintNow();
    void ResizeSurface(int width, int height);
    void ForgetWidget();  // the widget is being deleted by its parent
    bool DispatchClose();
    void DispatchPopupClosed();
    void DispatchMoved();
    void DispatchDrop(const std::vector<std::string>& paths) { OnFilesDropped(paths); }
    bool DispatchClaim(int qtKey, Modifiers mods) const;

protected:
    void SetAcceptsDoubleClicks(bool accept) { acceptsDoubleClicks_ = accept; }

    virtual LRESULT OnMessage(uint32_t message, WPARAM wParam, LPARAM lParam);
    virtual void OnCreate() { }
    virtual void OnPaint(DeviceContext& /*dc*/) { }
    // Every mouse and key handler receives the modifiers held at the time.
    virtual void OnMouseDown(Point /*p*/, MouseButton /*button*/, Modifiers /*mods*/) { }
    virtual void OnMouseUp(Point /*p*/, MouseButton /*button*/, Modifiers /*mods*/) { }
    virtual void OnDoubleClick(Point /*p*/, MouseButton /*button*/, Modifiers /*mods*/) { }
    virtual void OnMouseMove(Point /*p*/, Modifiers /*mods*/) { }
    virtual void OnMouseWheel(int /*delta*/, Point /*p*/, Modifiers /*mods*/) { }
    // Return true when the key was used.
    virtual bool OnKeyDown(int /*vk*/, Modifiers /*mods*/) { return false; }
    virtual void OnChar(char32_t /*ch*/) { }
    virtual void OnTimer(uint32_t /*id*/) { }
    virtual void OnSetFocus() { }
    virtual void OnKillFocus() { }
    virtual void OnCaptureLost() { }
    // The window's own enabled state changed through EnableWindow (a capture
    // it held has already been taken away).
    virtual void OnEnable(bool /*enabled*/) { }
    virtual void OnSize(int /*width*/, int /*height*/) { }
    // The user asked to close the top-level window; return false to keep it.
    // A modal window that closes ends its loop with kModalClosed.
    virtual bool OnClose() { return true; }
    // A top-level window was moved (by the user or the program).
    virtual void OnMoved() { }
    // A popup was closed by a click outside it or by Escape.
    virtual void OnPopupClosed() { }
    virtual void OnFilesDropped(const std::vector<std::string>& /*paths*/) { }
    // A key the focused window takes before the menu's shortcut of the same key
    // (a copy in a box of its own rather than the menu's copy).
    virtual bool ClaimsKey(int /*vk*/, Modifiers /*mods*/) const { return false; }
    // Lets a derived window put its own widget where the input goes.
    void SetKeyTarget(QWidget* target) { keyTarget_ = target; }

private:
    static void ChangeFocus(Window* to);

    WindowWidget* widget_ = nullptr;
    QWidget* keyTarget_ = nullptr;
    Window* parent_ = nullptr;
    WindowHandle ownerHandle_ = 0;
    QEventLoop* modalLoop_ = nullptr;
    int modalResult_ = 0;
    WindowHandle handle_ = 0;
    TnaWindowHandle* coreHandle_ = nullptr;
    std::string name_;
    Image surface_;
    bool dirty_ = true;
    bool acceptsDoubleClicks_ = false;
    std::map<uint32_t, int> timers_;  // our id -> toolkit id
    static inline Window* focus_ = nullptr;
    static inline Window* capture_ = nullptr;
};

}  // namespace ui
