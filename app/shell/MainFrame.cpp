/*
 * Builds the Qt main window around a CMainDlg. The menu bar comes from the command table, and
 * every action triggered is routed to the dialog's OnCommand. Enabled and checked states are
 * pulled from UpdateCommand when a menu opens and every 200 ms while the frame is visible. Moves,
 * close requests and dropped local files go to the dialog. Free helpers convert between a widget's
 * client geometry and its outer frame rectangle, and give the primary screen's size.
 */
#include "MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "CommandTable.h"
#include "MainDlg.h"

namespace {

constexpr int kIdleUpdateMs = 200;

// Finds the first accelerator bound to the command and returns an empty sequence when none is. The
// key is offset from 'A' onto Qt's consecutive letter keys, so 'S' with ctrl gives Ctrl+S.
QKeySequence ShortcutOf(int id)
{
    for (const Accelerator& a : AcceleratorTable()) {
        if (a.command != id)
            continue;
        Qt::KeyboardModifiers mods;
        if (a.ctrl)
            mods |= Qt::ControlModifier;
        if (a.shift)
            mods |= Qt::ShiftModifier;
        return QKeySequence(QKeyCombination(mods, Qt::Key(Qt::Key_A + (a.key - 'A'))));
    }
    return {};
}

}  // namespace

MainFrame::MainFrame(CMainDlg& dlg) : dlg_(dlg)
{
    setAcceptDrops(true);
    // Held in a std::function captured by reference so the lambda can call itself for nested
    // popups.
    std::function<void(QMenu*, const std::vector<MenuItem>&)> fill = [&](QMenu* menu,
                                                                         const std::vector<MenuItem>& items) {
        for (const MenuItem& item : items) {
            if (item.IsSeparator()) {
                menu->addSeparator();
            } else if (item.IsPopup()) {
                QMenu* sub = menu->addMenu(QString::fromStdString(item.text));
                fill(sub, item.children);
                connect(sub, &QMenu::aboutToShow, this, [this] { UpdateMenuStates(); });
            } else {
                QAction* action = menu->addAction(QString::fromStdString(item.text));
                const int id = item.id;
                action->setShortcut(ShortcutOf(id));
                action->setShortcutContext(Qt::WindowShortcut);
                // Only these three commands show a check mark; UpdateMenuStates sets the checked
                // state of checkable actions alone.
                action->setCheckable(id == cmd::MagneticAlign || id == cmd::FavoriteWindow || id == cmd::PreviewWindow);
                connect(action, &QAction::triggered, this, [this, id] { dlg_.OnCommand(id); });
                actions_[id] = action;
            }
        }
    };
    for (const MenuItem& top : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(top.text));
        fill(menu, top.children);
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenuStates(); });
    }
    // The menu's states follow the program while it is idle, so accelerators
    // find their commands enabled or disabled as the menu would show them.
    idle_ = new QTimer(this);
    // A hidden frame is a main window shut down and waiting to be deleted: the
    // dialog it would ask is gone.
    connect(idle_, &QTimer::timeout, this, [this] {
        // A hidden frame is skipped.
        if (isVisible())
            UpdateMenuStates();
    });
    idle_->start(kIdleUpdateMs);
}

MainFrame::~MainFrame() = default;

QAction* MainFrame::Action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::UpdateMenuStates()
{
    for (const auto& [id, action] : actions_) {
        const CommandState state = dlg_.UpdateCommand(id);
        action->setEnabled(state.enabled);
        if (action->isCheckable())
            action->setChecked(state.checked);
    }
}

int MainFrame::MenuHeight() const { return menuBar()->sizeHint().height(); }

void MainFrame::moveEvent(QMoveEvent* e)
{
    // The base handler runs first, so the dialog sees the frame's new position when it lays out.
    QMainWindow::moveEvent(e);
    dlg_.OnMove();
}

void MainFrame::closeEvent(QCloseEvent* e)
{
    // The window closes only when the dialog agrees; otherwise the close is ignored and the frame
    // stays.
    if (dlg_.OnClose())
        e->accept();
    else
        e->ignore();
}

void MainFrame::dragEnterEvent(QDragEnterEvent* e)
{
    // Any drag carrying URLs is accepted; non-local ones are filtered out at the drop.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* e)
{
    std::vector<std::string> files;
    // Only local files are passed on, so the dialog may receive an empty list.
    for (const QUrl& url : e->mimeData()->urls()) {
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    }
    e->acceptProposedAction();
    dlg_.OnDropFiles(files);
}

QMargins FrameMargins(const QWidget* widget)
{
    const QWindow* window = widget->windowHandle();
    // Without a native window the margins are zero, so outer and client rectangles coincide.
    return window ? window->frameMargins() : QMargins();
}

PlaceRect OuterRect(const QWidget* widget)
{
    // Example: geometry at 100,50 sized 400x300 with margins 8,31,8,8 gives the outer rectangle
    // 92,19 to 508,358.
    const QRect g = widget->geometry();
    const QMargins m = FrameMargins(widget);
    return {
        g.left() - m.left(), g.top() - m.top(), g.left() + g.width() + m.right(), g.top() + g.height() + m.bottom()};
}

void PlaceOuter(QWidget* widget, const PlaceRect& outer)
{
    const QMargins m = FrameMargins(widget);
    // The inverse of OuterRect: an outer width of 416 with side margins of 8 leaves a client width
    // of 400. The size is clamped to at least 1 pixel.
    widget->setGeometry(outer.left + m.left(), outer.top + m.top(), std::max(outer.Width() - m.left() - m.right(), 1),
        std::max(outer.Height() - m.top() - m.bottom(), 1));
}

PlaceSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, 1024x768 is assumed.
    if (!screen)
        return {1024, 768};
    const QRect r = screen->geometry();
    return {r.width(), r.height()};
}
