/*
 * Binds each Window to a WindowWidget that receives toolkit events and hands them to the Window's
 * Dispatch methods. These apply capture, focus, enabling and Tab handling before calling the
 * virtual On handlers. Painting blits the Window's off-screen surface after PaintNow has redrawn
 * it if it was dirty. Focus and capture live in focus_ and capture_, shared by all windows and
 * kept apart from the toolkit's focus. Destroy, or the toolkit deleting a parent widget, ends in
 * ForgetWidget, which stops timers, clears those shared pointers, exits a modal loop and
 * unregisters the handles.
 */
#include "ui/Window.h"

#include "ui/DropsQt.h"
#include "ui/KeysQt.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "ui/CoreMessages.h"
#include "ui/ImageQt.h"
#include "ui/MessageQueue.h"
#include "ui/RegionQt.h"
#include "ui/TabOrder.h"

namespace ui {

// Passed as an int from WindowWidget to DispatchMouse to pick the handler.
enum MouseKind { kDown, kUp, kDouble, kMove, kWheel };

namespace {

Modifiers FromQt(Qt::KeyboardModifiers m)
{
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}

}  // namespace

// The toolkit side of a Window: forwards input and paints the surface.
class WindowWidget : public QWidget {
public:
    WindowWidget(Window* owner, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), owner_(owner)
    {
        // Showing does not activate the window, and mouse tracking delivers moves with no button
        // held. NoFocus keeps clicks from taking the toolkit focus; SetFocus relaxes it when a
        // window asks for the focus.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }
    ~WindowWidget() override;
    void Detach() { owner_ = nullptr; }
    Window* Owner() const { return owner_; }

protected:
    bool event(QEvent* e) override
    {
        // The override is asked before any shortcut fires, so a window can keep keys such as Ctrl
        // plus a letter that a menu would otherwise take.
        if (e->type() == QEvent::ShortcutOverride && owner_) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (owner_->DispatchClaim(key->key(), FromQt(key->modifiers()))) {
                e->accept();  // delivered as a key press instead of triggering the shortcut
                return true;
            }
        }
        return QWidget::event(e);
    }
    void dragEnterEvent(QDragEnterEvent* e) override { AcceptFileDrag(e); }
    void dropEvent(QDropEvent* e) override
    {
        const std::vector<std::string> files = DroppedFiles(e);
        if (owner_ && !files.empty())
            owner_->DispatchDrop(files);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!owner_)
            return;
        // The surface is redrawn only if something invalidated it, then drawn whole at the
        // widget's origin.
        owner_->PaintNow();
        QPainter painter(this);
        painter.drawImage(0, 0, ToQImage(owner_->Surface(), true));
    }
    void resizeEvent(QResizeEvent*) override
    {
        // Keeps the surface the size of the widget; ResizeSurface ignores unchanged sizes.
        if (owner_)
            owner_->ResizeSurface(width(), height());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // A press outside a popup closes it; the press goes nowhere else.
        if (windowType() == Qt::Popup && !rect().contains(e->position().toPoint())) {
            close();
            e->accept();
            return;
        }
        Mouse(kDown, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override { Mouse(kUp, e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(kDouble, e); }
    void mouseMoveEvent(QMouseEvent* e) override { Mouse(kMove, e); }
    void wheelEvent(QWheelEvent* e) override
    {
        if (!owner_)
            return;
        const QPoint p = e->position().toPoint();
        // Only the vertical angle delta is passed on, and the button is just a filler.
        owner_->DispatchMouse(kWheel, {p.x(), p.y()}, MouseButton::Left, e->angleDelta().y(), FromQt(e->modifiers()));
        e->accept();
    }
    // Tab is a key like any other for our windows.
    bool focusNextPrevChild(bool) override { return false; }
    void keyPressEvent(QKeyEvent* e) override
    {
        // A key counts as used when OnKeyDown, Tab movement or a printable character took it. An
        // ignored key goes on to the parent widget, as toolkit keys do.
        if (owner_ && owner_->DispatchKey(e->key(), e->text().toStdU32String(), FromQt(e->modifiers()))) {
            e->accept();
        } else if (windowType() == Qt::Popup && e->key() == Qt::Key_Escape) {
            close();  // a popup that did not use Escape itself goes away
            e->accept();
        } else {
            e->ignore();
        }
    }
    void focusInEvent(QFocusEvent*) override
    {
        if (owner_)
            owner_->DispatchFocus(true);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        // Focus lost because another window was activated or a popup opened keeps the Window's
        // logical focus, so the window still holds focus_ when its window comes back or the popup
        // closes.
        if (owner_ && e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
            owner_->DispatchFocus(false);
    }
    void timerEvent(QTimerEvent* e) override
    {
        // DispatchTimer maps the native id back to the id the program chose.
        if (owner_)
            owner_->DispatchTimer(e->timerId());
    }
    void moveEvent(QMoveEvent*) override
    {
        // Only top-level windows report moves; a child moving inside its parent does not.
        if (owner_ && isWindow())
            owner_->DispatchMoved();
    }
    void closeEvent(QCloseEvent* e) override
    {
        // A Window whose OnClose refuses keeps its widget open; a detached widget always closes.
        if (!owner_ || owner_->DispatchClose())
            e->accept();
        else
            e->ignore();
    }
    void hideEvent(QHideEvent*) override
    {
        // The toolkit hides a popup itself on an outside click or Escape.
        if (owner_ && windowType() == Qt::Popup)
            owner_->DispatchPopupClosed();
    }

private:
    void Mouse(int kind, QMouseEvent* e)
    {
        if (!owner_)
            return;
        const QPoint p = e->position().toPoint();
        // Buttons other than right and middle count as left.
        const MouseButton b = e->button() == Qt::RightButton ? MouseButton::Right
            : e->button() == Qt::MiddleButton                ? MouseButton::Middle
                                                             : MouseButton::Left;
        owner_->DispatchMouse(kind, {p.x(), p.y()}, b, 0, FromQt(e->modifiers()));
        e->accept();
    }
    Window* owner_;
};

WindowWidget::~WindowWidget()
{
    // The toolkit deletes child widgets with their parent; the owning Window
    // must then forget its widget and its handle.
    if (owner_)
        owner_->ForgetWidget();
}

Window::Window() = default;

Window::~Window()
{
    // Destroy runs first and the tab stop entry goes after it, so no freed pointer stays in the
    // tab order set or as the shown focus.
    Destroy();
    ForgetTabStop(this);
}

bool Window::Create(const Rect& rect, Window* parent, uint32_t style, const std::string& name)
{
    // A Window holds at most one widget; a second Create fails and changes nothing.
    if (widget_)
        return false;
    parent_ = parent;
    name_ = name;
    Qt::WindowFlags flags = Qt::Widget;
    // A window becomes a child only with WS_CHILD and a parent that already has a widget;
    // otherwise it is top-level.
    QWidget* parentWidget = parent && (style & WS_CHILD) ? parent->Widget() : nullptr;
    if (!parentWidget) {
        flags = style & WS_TOOLWINDOW ? Qt::Tool : Qt::Window;
        // Top-level windows without WS_CAPTION get no frame, so WS_POPUP alone gives a frameless
        // Qt::Window.
        if (!(style & WS_CAPTION))
            flags |= Qt::FramelessWindowHint;
        if (style & WS_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
    }
    widget_ = new WindowWidget(this, parentWidget, flags);
    keyTarget_ = nullptr;
    // Negative extents are clamped, so a rect with right < left gives width 0.
    widget_->setGeometry(rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    // OnSize runs here before the handles are registered and before OnCreate, so it cannot rely on
    // either.
    ResizeSurface(std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    handle_ = detail::RegisterWindow(this);
    coreHandle_ = detail::RegisterCoreWindow(this);
    // Disabling happens before OnCreate, so OnCreate sees the final enabled state; showing waits
    // until after it.
    if (style & WS_DISABLED)
        widget_->setEnabled(false);
    OnCreate();
    if (style & WS_VISIBLE)
        widget_->show();
    return true;
}

Point Window::ClientToScreen(Point p) const
{
    if (!widget_)
        return p;
    const QPoint global = widget_->mapToGlobal(QPoint(p.x, p.y));
    return {global.x(), global.y()};
}

bool Window::CreatePopup(const Rect& screenRect, Window* owner, const std::string& name)
{
    // WS_POPUP without WS_CHILD first makes a frameless top-level window, which is then turned
    // into a toolkit popup.
    if (!Create(screenRect, nullptr, WS_POPUP, name))
        return false;
    // Changing window flags hides the widget and can redo its native window, so the geometry is
    // applied again below, as RunModal also does.
    widget_->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // The click that closes the popup is not handed on to what lies under it.
    widget_->setAttribute(Qt::WA_NoMouseReplay);
    widget_->setGeometry(
        screenRect.left, screenRect.top, std::max(screenRect.Width(), 0), std::max(screenRect.Height(), 0));
    SetOwner(owner);
    return true;
}

void Window::Destroy()
{
    if (!widget_)
        return;
    WindowWidget* w = widget_;
    // ForgetWidget runs while the widget still exists, because it kills timers on it. Detach then
    // stops the widget's destructor from calling ForgetWidget a second time. Deleting the widget
    // also deletes its child widgets, whose own destructors make their Windows forget them.
    ForgetWidget();
    w->Detach();
    delete w;
}

void Window::ForgetWidget()
{
    if (!widget_)
        return;
    // Native timers die with the widget, so the id map is emptied to keep DispatchTimer and
    // KillTimer from using stale ids.
    for (auto& [id, native] : timers_) widget_->killTimer(native);
    timers_.clear();
    if (focus_ == this)
        focus_ = nullptr;
    if (capture_ == this)
        capture_ = nullptr;
    // A window destroyed while its modal loop runs ends that loop, and RunModal then finds widget_
    // null.
    if (modalLoop_)
        modalLoop_->exit();
    detail::UnregisterWindow(handle_);
    handle_ = 0;
    detail::UnregisterCoreWindow(coreHandle_);
    coreHandle_ = nullptr;
    widget_ = nullptr;
    keyTarget_ = nullptr;
}

QWidget* Window::Widget() const { return widget_; }

void Window::AcceptDrops(bool accept)
{
    if (widget_)
        widget_->setAcceptDrops(accept);
}

Window* Window::FromWidget(QWidget* widget)
{
    // Walks up to the nearest WindowWidget, so an embedded toolkit widget resolves to the Window
    // that holds it; the result is null when no ancestor belongs to a Window.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* ww = dynamic_cast<WindowWidget*>(w))
            return ww->Owner();
    return nullptr;
}
QWidget* Window::KeyTarget() const { return keyTarget_ ? keyTarget_ : widget_; }

void Window::Show(bool show)
{
    if (widget_)
        widget_->setVisible(show);
}
bool Window::IsVisible() const { return widget_ && widget_->isVisible(); }

void Window::SetMinimumClientSize(Size size)
{
    if (widget_)
        widget_->setMinimumSize(std::max(size.width, 0), std::max(size.height, 0));
}

void Window::KeepClientSize()
{
    // Fixing the current size also stops the user from resizing the window.
    if (widget_)
        widget_->setFixedSize(widget_->size());
}

void Window::EnableWindow(bool enable)
{
    if (!widget_)
        return;
    const bool was = IsWindowEnabled();
    widget_->setEnabled(enable);
    // A disabled window loses the mouse capture and is told so, so a drag does not continue.
    if (!enable && capture_ == this) {
        capture_ = nullptr;
        OnCaptureLost();
    }
    // OnEnable is called only when the window's own state changes.
    if (was != enable)
        OnEnable(enable);
}
// The window's own state: a child of a disabled window still counts as enabled
// (it gets no input while its parent is disabled, but keeps its own look).
bool Window::IsWindowEnabled() const { return widget_ && !widget_->testAttribute(Qt::WA_ForceDisabled); }

void Window::MoveWindow(const Rect& r)
{
    if (widget_)
        widget_->setGeometry(r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0));
}

Rect Window::WindowRect() const
{
    if (!widget_)
        return {};
    const QRect g = widget_->geometry();
    // Right and bottom are exclusive: a widget at (10, 20) with size 100 x 50 gives (10, 20, 110,
    // 70). For a child, positions are relative to its parent.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

Rect Window::ClientRect() const { return widget_ ? Rect{0, 0, widget_->width(), widget_->height()} : Rect{}; }

void Window::SetWindowText(const std::string& text)
{
    if (widget_)
        widget_->setWindowTitle(QString::fromStdString(text));
}
std::string Window::WindowText() const { return widget_ ? widget_->windowTitle().toStdString() : std::string(); }

void Window::SetWindowRgn(const Region& region)
{
    // Only pixels inside the region are shown and take mouse input.
    if (widget_)
        widget_->setMask(ToQRegion(region));
}

void Window::Activate()
{
    if (!widget_)
        return;
    // A child raises and activates the top-level window that holds it.
    QWidget* top = widget_->window();
    top->raise();
    top->activateWindow();
}

Window* Window::Owner() const { return WindowFromHandle(ownerHandle_); }

void Window::SetOwner(Window* owner)
{
    ownerHandle_ = owner ? owner->Handle() : 0;
    if (!widget_ || !widget_->isWindow())
        return;
    widget_->winId();  // makes the native window that takes the transient parent
    QWindow* ownerWindow = nullptr;
    if (owner && owner->widget_) {
        QWidget* ownerTop = owner->widget_->window();
        ownerTop->winId();
        ownerWindow = ownerTop->windowHandle();
    }
    // A null owner clears the transient parent.
    if (QWindow* mine = widget_->windowHandle())
        mine->setTransientParent(ownerWindow);
}

void Window::ShowFullScreen()
{
    if (!widget_ || !widget_->isWindow())
        return;
    const QScreen* screen = widget_->screen() ? widget_->screen() : QGuiApplication::primaryScreen();
    // The available area leaves out reserved parts of the screen such as a task bar; with no
    // screen at all, the window keeps its geometry.
    const QRect area = screen ? screen->availableGeometry() : widget_->geometry();
    if (!(widget_->windowFlags() & Qt::FramelessWindowHint))
        widget_->setWindowFlag(Qt::FramelessWindowHint, true);
    widget_->setGeometry(area);
    widget_->show();
    Activate();
}

int Window::RunModal()
{
    // Returns -1 when there is no widget, for a child window, or when this window already runs a
    // modal loop.
    if (!widget_ || !widget_->isWindow() || modalLoop_)
        return -1;
    const WindowHandle ownerHandle = ownerHandle_;
    Window* owner = Owner();
    // Only an owner that was enabled is disabled here and re-enabled later, so an owner already
    // disabled by an outer modal stays disabled.
    const bool ownerWasEnabled = owner && owner->IsWindowEnabled();
    // An owner that is the client of a frame takes its frame (menu bar
    // included) out of use with it.
    QPointer<QWidget> ownerFrame =
        owner && owner->widget_ && !owner->widget_->isWindow() ? owner->widget_->window() : nullptr;
    // The QPointer turns null if the frame is deleted while the loop runs.
    if (ownerWasEnabled) {
        owner->EnableWindow(false);
        if (ownerFrame)
            ownerFrame->setEnabled(false);
    }
    // A modal window is a dialog: a title and a close box, no buttons to
    // minimise (it would leave its owner disabled and out of reach) or maximise.
    const Qt::WindowFlags flags = widget_->windowFlags();
    // Only framed windows with minimise or maximise buttons, or with default decorations, are
    // changed. A plain Qt::Window becomes a Qt::Dialog, while other types such as Qt::Tool keep
    // their type.
    if (!(flags & Qt::FramelessWindowHint) &&
        (flags & Qt::WindowMinMaxButtonsHint || !(flags & Qt::CustomizeWindowHint))) {
        const QRect place = widget_->geometry();
        const Qt::WindowFlags type =
            (flags & Qt::WindowType_Mask) == Qt::Window ? Qt::Dialog : flags & Qt::WindowType_Mask;
        widget_->setWindowFlags((flags & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowType_Mask)) | type |
            Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // Changing the flags can move the window, so its place is restored.
        widget_->setGeometry(place);
    }
    widget_->show();
    Activate();
    QEventLoop loop;
    modalLoop_ = &loop;
    // The result stays kModalClosed unless EndModal is called; closing the window calls EndModal
    // with kModalClosed.
    modalResult_ = kModalClosed;
    // Events for every window keep flowing inside this loop; the owner only sits disabled.
    loop.exec();
    modalLoop_ = nullptr;
    // widget_ is null when the window was destroyed inside the loop.
    if (widget_)
        widget_->hide();
    // The owner may have gone while the loop ran.
    if (ownerWasEnabled && ownerFrame)
        ownerFrame->setEnabled(true);
    // The handle check makes sure the owner is still the same live window before it is touched.
    if (ownerWasEnabled && WindowFromHandle(ownerHandle) == owner) {
        owner->EnableWindow(true);
        owner->Activate();
    }
    return modalResult_;
}

void Window::EndModal(int result)
{
    modalResult_ = result;
    if (modalLoop_)
        modalLoop_->exit();
}

bool Window::DispatchClose()
{
    // A false OnClose vetoes the close, and a running modal loop keeps going.
    if (!OnClose())
        return false;
    if (modalLoop_)
        EndModal(kModalClosed);
    return true;
}

void Window::DispatchPopupClosed() { OnPopupClosed(); }
void Window::DispatchMoved() { OnMoved(); }

void Window::ChangeFocus(Window* to)
{
    if (focus_ == to)
        return;
    Window* old = focus_;
    focus_ = to;
    if (old)
        old->OnKillFocus();
    // OnKillFocus may move the focus itself, so OnSetFocus runs only if the focus still goes to
    // this target afterwards.
    if (to && focus_ == to)
        to->OnSetFocus();
}

void Window::SetFocus()
{
    if (!widget_)
        return;
    // The logical focus changes first; the toolkit's focusInEvent that follows calls
    // ChangeFocus(this) again, which then returns at once.
    ChangeFocus(this);
    QWidget* target = KeyTarget();
    // The key target is given at least ClickFocus before it takes the toolkit focus.
    if (target->focusPolicy() == Qt::NoFocus)
        target->setFocusPolicy(Qt::ClickFocus);
    target->setFocus(Qt::OtherFocusReason);
}

void Window::SetCursorPicture(const Image& picture, Point hotSpot, Colour transparent)
{
    if (!widget_ || !picture.IsValid())
        return;
    QImage image = ToQImage(picture).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(RedOf(transparent), GreenOf(transparent), BlueOf(transparent));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // A pixel whose red, green and blue match the transparent key becomes fully
            // transparent, whatever its alpha; with Rgb(255, 0, 255), every pure magenta pixel
            // disappears.
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
        }
    }
    widget_->setCursor(QCursor(QPixmap::fromImage(image), hotSpot.x, hotSpot.y));
}

void Window::ResetCursor()
{
    if (widget_)
        widget_->unsetCursor();
}

void Window::SetCapture()
{
    if (capture_ == this || !widget_)
        return;
    Window* old = capture_;
    capture_ = this;
    // The window that held the capture is told it lost it; the new holder gets no call.
    if (old)
        old->OnCaptureLost();
}

void Window::ReleaseCapture()
{
    // Releasing calls no OnCaptureLost, and a window that does not hold the capture changes
    // nothing.
    if (capture_ == this)
        capture_ = nullptr;
}

bool Window::Post(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return PostWindowMessage(handle_, message, wParam, lParam);
}

LRESULT Window::NotifyParent(uint32_t message, LPARAM lParam)
{
    // This call is synchronous: the parent's result comes back, or 0 when there is no created
    // parent. wParam carries this window's AsWParam value.
    return parent_ && parent_->IsCreated() ? parent_->Send(message, AsWParam(), lParam) : 0;
}

void Window::PostParent(uint32_t message, LPARAM lParam)
{
    if (parent_)
        PostWindowMessage(parent_->Handle(), message, AsWParam(), lParam);
}

void Window::SetTimer(uint32_t id, unsigned periodMs)
{
    if (!widget_)
        return;
    KillTimer(id);
    // Setting an id again restarts it with the new period, and a period of 0 ms becomes 1 ms.
    timers_[id] = widget_->startTimer(int(std::max(1u, periodMs)));
}

void Window::KillTimer(uint32_t id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    if (widget_)
        widget_->killTimer(it->second);
    timers_.erase(it);
}

void Window::Invalidate()
{
    // Marks the surface for redrawing at the next paint event; the redraw itself happens in
    // PaintNow.
    dirty_ = true;
    if (widget_)
        widget_->update();
}

void Window::UpdateWindow()
{
    // Redraws the surface at once if it is dirty, then schedules the widget to show it.
    PaintNow();
    if (widget_)
        widget_->update();
}

void Window::Present()
{
    // Shows the surface as it is, without calling OnPaint, for code that drew on it directly.
    if (widget_)
        widget_->update();
}

void Window::PaintNow()
{
    if (!dirty_ || !surface_.IsValid())
        return;
    // The flag is cleared before OnPaint, so an Invalidate made during painting leads to another
    // redraw.
    dirty_ = false;
    DeviceContext dc(surface_);
    OnPaint(dc);
}

void Window::ResizeSurface(int width, int height)
{
    if (surface_.Width() == width && surface_.Height() == height)
        return;
    Image fresh;
    fresh.Create(width, height);
    // Old contents are kept at the top left and cut off when the surface shrinks. An added area is
    // left as Create made it, and the whole surface is marked dirty.
    if (surface_.IsValid() && fresh.IsValid())
        DeviceContext(fresh).BitBlt(0, 0, width, height, surface_, 0, 0);
    surface_ = std::move(fresh);
    dirty_ = true;
    OnSize(width, height);
}

LRESULT Window::OnMessage(uint32_t, WPARAM, LPARAM) { return 0; }

void Window::DispatchMouse(int kind, Point p, MouseButton button, int wheelDelta, Modifiers mods)
{
    // A disabled window gets no mouse input at all, not even a press that would hide focus frames.
    if (!widget_ || !IsWindowEnabled())
        return;
    // Any press in an enabled window hides the Tab focus frame, even one that then goes on to the
    // capture holder.
    if (kind == kDown)
        HideFocusFrames();
    // While another window holds the capture, presses, releases, double clicks and moves go to it
    // through screen coordinates. A point (5, 5) in a window at screen (100, 100) reaches a
    // capture holder at (90, 90) as (15, 15). Wheel events are not redirected.
    if (capture_ && capture_ != this && capture_->widget_ && kind != kWheel) {
        const QPoint global = widget_->mapToGlobal(QPoint(p.x, p.y));
        const QPoint local = capture_->widget_->mapFromGlobal(global);
        Window* target = capture_;
        if (target->IsWindowEnabled())
            target->DispatchMouse(kind, {local.x(), local.y()}, button, wheelDelta, mods);
        return;
    }
    switch (kind) {
    case kDown: OnMouseDown(p, button, mods); break;
    case kUp: OnMouseUp(p, button, mods); break;
    case kDouble:
        // A window that takes no double clicks gets the second click as a plain press.
        if (acceptsDoubleClicks_)
            OnDoubleClick(p, button, mods);
        else
            OnMouseDown(p, button, mods);
        break;
    case kMove: OnMouseMove(p, mods); break;
    case kWheel: {
        // The wheel goes to the focused window when it is enabled, not to the window under the
        // pointer.
        Window* target = focus_ && focus_->IsWindowEnabled() ? focus_ : this;
        target->OnMouseWheel(wheelDelta, p, mods);
        break;
    }
    }
}

bool Window::DispatchClaim(int qtKey, Modifiers mods) const
{
    // Used for the shortcut override: the window keeps a key only while it is enabled and
    // ClaimsKey says so.
    return widget_ && IsWindowEnabled() && ClaimsKey(VirtualKeyOf(qtKey), mods);
}

bool Window::DispatchKey(int qtKey, const std::u32string& text, Modifiers mods)
{
    if (!widget_ || !IsWindowEnabled())
        return false;
    const int vk = VirtualKeyOf(qtKey);
    // OnKeyDown sees every key first, Tab included. A Tab it leaves alone, without Ctrl or Alt,
    // then moves the focus, backward with Shift or as Backtab.
    if (OnKeyDown(vk, mods))
        return true;
    // Tab not used by the window itself goes on to the next control.
    if (vk == VK_TAB && !mods.ctrl && !mods.alt && MoveFocus(*this, !(mods.shift || qtKey == Qt::Key_Backtab)))
        return true;
    bool used = false;
    for (char32_t ch : text) {
        // Control characters and DEL never reach OnChar, and the key counts as used only if some
        // printable character did.
        if (ch < 0x20 || ch == 0x7F)
            continue;
        OnChar(ch);
        used = true;
    }
    return used;
}

void Window::DispatchTimer(int nativeId)
{
    // Only a timer still in the map is delivered; one killed in the meantime is dropped.
    for (auto& [id, native] : timers_)
        if (native == nativeId) {
            OnTimer(id);
            return;
        }
}

void Window::DispatchFocus(bool gained)
{
    // Losing the toolkit focus clears the logical focus only when this window holds it, so a
    // window that already passed the focus on does not take it from another.
    if (gained)
        ChangeFocus(this);
    else if (focus_ == this)
        ChangeFocus(nullptr);
}

}  // namespace ui
