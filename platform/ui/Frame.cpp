/*
 * FrameWindow is a thin handle over a FrameWidget, a main window that holds the client pointer,
 * the command actions by id, an optional idle timer and an optional status label. SetMenu rebuilds
 * the menu bar from MenuEntry trees, gives each command the first accelerator naming it, and
 * routes triggers to OnFrameCommand. Popups opening and idle ticks call UpdateStates, which asks
 * the client for each action's enabled and checked state. Moves, close requests and drops go to
 * the client only while client_ is set. The destructor clears client_, stops the timer and
 * disconnects the actions before deleteLater, so nothing reaching the widget afterwards calls the
 * client.
 */
#include "ui/Frame.h"

#include "ui/DropsQt.h"
#include "ui/KeysQt.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <map>

#include "ui/Window.h"

namespace ui {

// Outlives its FrameWindow until the event loop deletes it, which is why every handler and
// connection checks client_ before use.
class FrameWidget : public QMainWindow {
public:
    explicit FrameWidget(FrameClient& client) : client_(&client) { }

    // The menu's states from the client. The menus' and the idle timer's
    // connections call this on the widget, never on the FrameWindow, so none
    // of them reaches the client once the FrameWindow is gone.
    void UpdateStates()
    {
        for (const auto& [id, action] : actions_) {
            // Checked on every pass rather than once, so the loop stops as soon as client_ is
            // cleared, even part way through.
            if (!client_)
                return;
            const MenuState state = client_->OnFrameUpdate(id);
            action->setEnabled(state.enabled);
            // The client's checked value is applied only to checkable actions and ignored for the
            // others.
            if (action->isCheckable())
                action->setChecked(state.checked);
        }
    }

    FrameClient* client_;  // null once the FrameWindow is gone
    // Command actions by id; for a repeated id the last action added replaces the earlier one
    // here, so only that one is updated and found by Action.
    std::map<int, QAction*> actions_;
    QTimer* idle_ = nullptr;
    QLabel* status_ = nullptr;

protected:
    void moveEvent(QMoveEvent* e) override
    {
        QMainWindow::moveEvent(e);
        if (client_)
            client_->OnFrameMoved();
    }
    void closeEvent(QCloseEvent* e) override
    {
        // With no client the close goes ahead; otherwise the client can keep the frame open by
        // returning false.
        if (!client_ || client_->OnFrameClose())
            e->accept();
        else
            e->ignore();
    }
    void dragEnterEvent(QDragEnterEvent* e) override { AcceptFileDrag(e); }
    void dropEvent(QDropEvent* e) override
    {
        const std::vector<std::string> files = DroppedFiles(e);
        if (client_)
            client_->OnFilesDropped(files);
    }
};

namespace {

// Only ctrl, shift and alt are carried over; the key goes through QtKeyOf, so ctrl and shift with
// 'S' give Ctrl+Shift+S.
QKeySequence SequenceOf(const Accelerator& a)
{
    Qt::KeyboardModifiers mods;
    if (a.mods.ctrl)
        mods |= Qt::ControlModifier;
    if (a.mods.shift)
        mods |= Qt::ShiftModifier;
    if (a.mods.alt)
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(QtKeyOf(a.key))));
}

QMargins MarginsOf(const QWidget* widget)
{
    // The native window is made now, so that the geometry set next is the
    // one it starts with and the desktop's frame can be known.
    if (widget && !widget->windowHandle())
        widget->winId();
    const QWindow* window = widget ? widget->windowHandle() : nullptr;
    return window ? window->frameMargins() : QMargins();
}

// Grows the client geometry by the frame margins: geometry at (100,50) sized 800x600 with margins
// 1,30,1,1 gives left 99, top 20, right 901, bottom 651.
Rect OuterOf(const QWidget* widget)
{
    if (!widget)
        return {};
    const QRect g = widget->geometry();
    const QMargins m = MarginsOf(widget);
    return {
        g.left() - m.left(), g.top() - m.top(), g.left() + g.width() + m.right(), g.top() + g.height() + m.bottom()};
}

// Inverse of OuterOf: the outer rectangle 99,20,901,651 with margins 1,30,1,1 gives geometry at
// (100,50) sized 800x600; the clamp keeps a 1x1 client when the outer rectangle is smaller than
// the frame.
void PlaceOuterOf(QWidget* widget, const Rect& outer)
{
    if (!widget)
        return;
    const QMargins m = MarginsOf(widget);
    widget->setGeometry(outer.left + m.left(), outer.top + m.top(), std::max(outer.Width() - m.left() - m.right(), 1),
        std::max(outer.Height() - m.top() - m.bottom(), 1));
}

Margins ToMargins(const QMargins& m) { return {m.left(), m.top(), m.right(), m.bottom()}; }

}  // namespace

FrameWindow::FrameWindow(FrameClient& client) : widget_(new FrameWidget(client)) { }

FrameWindow::~FrameWindow()
{
    // Cleared first, so any handler or queued event that still reaches the widget finds no client.
    widget_->client_ = nullptr;
    if (widget_->idle_)
        widget_->idle_->stop();
    for (const auto& [id, action] : widget_->actions_) action->disconnect();
    widget_->hide();
    widget_->deleteLater();
}

void FrameWindow::SetMenu(const std::vector<MenuEntry>& menu, const std::vector<Accelerator>& accelerators)
{
    FrameWidget* frame = widget_;
    // Clearing first makes each call replace the whole menu, and emptying actions_ with it means
    // ItemState and Action see only the new items.
    frame->menuBar()->clear();
    frame->actions_.clear();
    // The first accelerator whose command matches wins; an id with none gets an empty sequence, so
    // the item shows no key.
    auto shortcutOf = [&](int id) {
        for (const Accelerator& a : accelerators)
            if (a.command == id)
                return SequenceOf(a);
        return QKeySequence();
    };
    // Held in a std::function so the lambda can call itself for nested popups.
    std::function<void(QMenu*, const std::vector<MenuEntry>&)> fill = [&](QMenu* parent,
                                                                          const std::vector<MenuEntry>& items) {
        for (const MenuEntry& item : items) {
            if (item.IsSeparator()) {
                parent->addSeparator();
            } else if (item.IsPopup()) {
                QMenu* sub = parent->addMenu(QString::fromStdString(item.text));
                fill(sub, item.children);
                // Every popup, nested ones included, refreshes all actions' states as it opens,
                // not only its own items.
                QObject::connect(sub, &QMenu::aboutToShow, frame, [frame] { frame->UpdateStates(); });
            } else {
                QAction* action = parent->addAction(QString::fromStdString(item.text));
                const int id = item.id;
                action->setShortcut(shortcutOf(id));
                // The key works while this frame is the active window, even with all its menus
                // closed.
                action->setShortcutContext(Qt::WindowShortcut);
                action->setCheckable(item.checkable);
                QObject::connect(action, &QAction::triggered, frame, [frame, id] {
                    if (frame->client_)
                        frame->client_->OnFrameCommand(id);
                });
                frame->actions_[id] = action;
            }
        }
    };
    // Top-level entries become menu bar menus; only their text and children are used, never their
    // id or checkable flag.
    for (const MenuEntry& top : menu) {
        QMenu* sub = frame->menuBar()->addMenu(QString::fromStdString(top.text));
        fill(sub, top.children);
        QObject::connect(sub, &QMenu::aboutToShow, frame, [frame] { frame->UpdateStates(); });
    }
}

void FrameWindow::SetClient(Window& client)
{
    // A client with no widget leaves the frame unchanged; show is needed because reparenting a
    // widget hides it.
    if (QWidget* w = client.Widget()) {
        widget_->setCentralWidget(w);
        w->show();
    }
}

void FrameWindow::SetIdleUpdate(int periodMs)
{
    FrameWidget* frame = widget_;
    // The timer is made once and reused; later calls only restart it with the new period or stop
    // it for a period of zero or less.
    if (!frame->idle_) {
        frame->idle_ = new QTimer(frame);
        QObject::connect(frame->idle_, &QTimer::timeout, frame, [frame] { frame->UpdateStates(); });
    }
    if (periodMs > 0)
        frame->idle_->start(periodMs);
    else
        frame->idle_->stop();
}

void FrameWindow::AcceptDrops(bool accept) { widget_->setAcceptDrops(accept); }

void FrameWindow::UpdateMenuStates() { widget_->UpdateStates(); }

void FrameWindow::KeepSize(bool keep)
{
    if (keep) {
        // setFixedSize pins both minimum and maximum; releasing resets them to the widest range,
        // not to any limits held before.
        widget_->setFixedSize(widget_->size());
    } else {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

MenuState FrameWindow::ItemState(int id) const
{
    const QAction* action = Action(id);
    // An unknown id reads as disabled and unchecked.
    return action ? MenuState{action->isEnabled(), action->isChecked()} : MenuState{false, false};
}

std::string FrameWindow::ShortcutText(int id) const
{
    const QAction* action = Action(id);
    return action ? action->shortcut().toString(QKeySequence::PortableText).toStdString() : std::string();
}

int FrameWindow::MenuHeight() const { return widget_->menuBar()->sizeHint().height(); }

void FrameWindow::SetTitle(const std::string& title) { widget_->setWindowTitle(QString::fromStdString(title)); }
std::string FrameWindow::Title() const { return widget_->windowTitle().toStdString(); }

void FrameWindow::SetStatusText(const std::string& text)
{
    FrameWidget* frame = widget_;
    // The label is made lazily on the first non-empty text, parented to the menu bar; an empty
    // text before then creates nothing.
    if (!frame->status_) {
        if (text.empty())
            return;
        frame->status_ = new QLabel(frame->menuBar());
        frame->status_->setObjectName("FrameStatus");
        frame->status_->setContentsMargins(4, 0, 6, 0);
        // Small enough to leave the menus their room in a narrow window.
        QFont font = frame->status_->font();
        font.setPixelSize(10);
        frame->status_->setFont(font);
        frame->menuBar()->setCornerWidget(frame->status_, Qt::TopRightCorner);
    }
    frame->status_->setText(QString::fromStdString(text));
    frame->status_->setVisible(!text.empty());
}

std::string FrameWindow::StatusText() const
{
    // isVisible also needs the frame itself shown, so while the frame is hidden this returns an
    // empty string even with text set.
    return widget_->status_ && widget_->status_->isVisible() ? widget_->status_->text().toStdString() : std::string();
}
void FrameWindow::Show(bool show) { widget_->setVisible(show); }
bool FrameWindow::IsVisible() const { return widget_->isVisible(); }
void FrameWindow::ShowNormal() { widget_->showNormal(); }

void FrameWindow::Activate()
{
    widget_->raise();
    widget_->activateWindow();
}

// Goes through closeEvent, so the client can refuse; the result tells whether the frame closed.
bool FrameWindow::Close() { return widget_->close(); }

QWidget* FrameWindow::Widget() const { return widget_; }

QAction* FrameWindow::Action(int id) const
{
    const auto it = widget_->actions_.find(id);
    return it == widget_->actions_.end() ? nullptr : it->second;
}

// Each passes the window's widget to the helpers above; a null widget gives zero margins or an
// empty rectangle, and placing it does nothing.
Margins FrameMargins(const Window& topLevel) { return ToMargins(MarginsOf(topLevel.Widget())); }
Margins FrameMargins(const FrameWindow& frame) { return ToMargins(MarginsOf(frame.Widget())); }
Rect OuterRect(const Window& topLevel) { return OuterOf(topLevel.Widget()); }
Rect OuterRect(const FrameWindow& frame) { return OuterOf(frame.Widget()); }
void PlaceOuter(Window& topLevel, const Rect& outer) { PlaceOuterOf(topLevel.Widget(), outer); }
void PlaceOuter(FrameWindow& frame, const Rect& outer) { PlaceOuterOf(frame.Widget(), outer); }

}  // namespace ui
