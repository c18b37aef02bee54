/*
 * Simulates a user in tests by building toolkit events with translated modifiers and sending them
 * synchronously to a Window's widget, to the active popup or to the focused key target, where
 * WindowWidget turns them into Window callbacks. Queued window messages run only when Pump is
 * called, so tests call it after input that posts. EnsureApplication has to run before any widget
 * is made, since toolkit widgets need the application object.
 */
#include "ui/UiHarness.h"

#include "ui/KeysQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "ui/ImageQt.h"
#include "ui/MessageQueue.h"
#include "ui/Window.h"

namespace ui::harness {
namespace {

Qt::KeyboardModifiers QtModifiers(Modifiers mods)
{
    Qt::KeyboardModifiers m;
    m.setFlag(Qt::ShiftModifier, mods.shift);
    m.setFlag(Qt::ControlModifier, mods.ctrl);
    m.setFlag(Qt::AltModifier, mods.alt);
    return m;
}

void SendMouse(Window& w, QEvent::Type type, Point p, MouseButton b, Modifiers mods)
{
    QWidget* widget = w.Widget();
    if (!widget)
        return;
    const Qt::MouseButton button = b == MouseButton::Right ? Qt::RightButton
        : b == MouseButton::Middle                         ? Qt::MiddleButton
                                                           : Qt::LeftButton;
    const QPointF local(p.x, p.y);
    const QPointF global = widget->mapToGlobal(local.toPoint());
    // Press and double-click events report the button as held, while release and move events
    // report none, so harness moves never carry a held button.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::MouseButtons() : Qt::MouseButtons(button);
    // Moves carry no triggering button, as real toolkit move events do.
    const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : button;
    // While a popup is open the window system hands it every mouse event;
    // its window closes it when the event lies outside.
    QWidget* popup = QApplication::activePopupWidget();
    // The popup gets the event in its own coordinates through its window handle, as the window
    // system would deliver it; WindowWidget then closes the popup when the point lies outside it.
    if (popup && widget->window() != popup && popup->windowHandle()) {
        QMouseEvent event(type, popup->mapFromGlobal(global), global, which, held, QtModifiers(mods));
        QApplication::sendEvent(popup->windowHandle(), &event);
        return;
    }
    QMouseEvent event(type, local, global, which, held, QtModifiers(mods));
    QApplication::sendEvent(widget, &event);
}

// Keys that make a control character get the text a real key press carries. DispatchKey passes
// none of these codes to OnChar, and every other key gets empty text, so Key never types a
// character.
QString KeyText(int vk)
{
    switch (vk) {
    case VK_BACK: return QString(QChar(0x08));
    case VK_TAB: return "\t";
    case VK_RETURN: return "\r";
    case VK_ESCAPE: return QString(QChar(0x1B));
    case VK_DELETE: return QString(QChar(0x7F));
    default: return {};
    }
}

QWidget* KeyWidget(Window* w)
{
    // An explicit window wins, then the Window holding the logical focus, then whatever widget the
    // toolkit has focused; the result is null when there is none.
    Window* target = w ? w : Window::Focus();
    return target ? target->KeyTarget() : QApplication::focusWidget();
}

}  // namespace

void EnsureApplication()
{
    if (QApplication::instance())
        return;
    // An offscreen platform lets tests run without a display; a platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QApplication keeps references to argc and argv for its whole life;
    // the object made here is never deleted.
    static int argc = 1;
    static char name[] = "tintonia";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void ShowTop(Window& window)
{
    if (QWidget* w = window.Widget()) {
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
    }
    // Pumping lets the show, and any messages posted during creation, run before the test goes on.
    Pump();
}

void Pump() { PumpMessages(); }

void MouseDown(Window& w, Point p, MouseButton b, Modifiers mods)
{
    SendMouse(w, QEvent::MouseButtonPress, p, b, mods);
}
void MouseUp(Window& w, Point p, MouseButton b, Modifiers mods)
{
    SendMouse(w, QEvent::MouseButtonRelease, p, b, mods);
}
// Left only fills the parameter, since SendMouse reports no button for moves.
void MouseMove(Window& w, Point p, Modifiers mods) { SendMouse(w, QEvent::MouseMove, p, MouseButton::Left, mods); }

void Click(Window& w, Point p, Modifiers mods)
{
    MouseDown(w, p, MouseButton::Left, mods);
    MouseUp(w, p, MouseButton::Left, mods);
}

void DoubleClick(Window& w, Point p, Modifiers mods)
{
    MouseDown(w, p, MouseButton::Left, mods);
    MouseUp(w, p, MouseButton::Left, mods);
    SendMouse(w, QEvent::MouseButtonDblClick, p, MouseButton::Left, mods);
    MouseUp(w, p, MouseButton::Left, mods);
}

void Wheel(Window& w, int delta, Point p, Modifiers mods)
{
    QWidget* widget = w.Widget();
    if (!widget)
        return;
    const QPointF local(p.x, p.y);
    // The delta is the vertical angle delta in eighths of a degree, which WindowWidget forwards
    // unchanged; 120 is one notch on a usual mouse.
    QWheelEvent event(local, widget->mapToGlobal(local.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
        QtModifiers(mods), Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

Window* WindowAt(Window& parent, Point p)
{
    QWidget* top = parent.Widget();
    if (!top)
        return nullptr;
    // Embedded toolkit widgets lead to the Window that holds them.
    QWidget* hit = top->childAt(p.x, p.y);
    Window* owner = hit ? Window::FromWidget(hit) : nullptr;
    // childAt takes parent coordinates and returns the deepest child; when no child lies there,
    // the parent itself is returned.
    return owner ? owner : &parent;
}

void ClickAt(Window& parent, Point p, Modifiers mods)
{
    Window* target = WindowAt(parent, p);
    if (!target || !target->Widget())
        return;
    // The point is converted from parent to target coordinates: a child placed at (10, 20) gets
    // (15, 25) for the parent point (25, 45).
    const QPoint local = target->Widget()->mapFrom(parent.Widget(), QPoint(p.x, p.y));
    Click(*target, {local.x(), local.y()}, mods);
}

void Key(int vk, Window* w, Modifiers mods)
{
    QWidget* widget = KeyWidget(w);
    if (!widget)
        return;
    QKeyEvent press(QEvent::KeyPress, QtKeyOf(vk), QtModifiers(mods), KeyText(vk));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, QtKeyOf(vk), QtModifiers(mods), KeyText(vk));
    QApplication::sendEvent(widget, &release);
}

void Type(const std::string& text, Window* w, Modifiers mods)
{
    for (char c : text) {
        // The key widget is looked up again for each character, since a typed character can move
        // the focus.
        QWidget* widget = KeyWidget(w);
        if (!widget)
            return;
        // Lower-case letters map to the toolkit's letter keys ('c' gives Qt::Key_C); other
        // characters use their byte value, which equals the toolkit key for digits, upper-case
        // letters and printable ASCII.
        const int key = c >= 'a' && c <= 'z' ? c - 'a' + Qt::Key_A : (unsigned char)c;
        QKeyEvent press(QEvent::KeyPress, key, QtModifiers(mods), QString(QChar(c)));
        // Only presses are sent; no release follows each character.
        QApplication::sendEvent(widget, &press);
    }
}

Image Grab(Window& w)
{
    if (!w.Widget())
        return {};
    // Pending painting is done first, so the grab shows the window's current surface.
    w.UpdateWindow();
    return FromQImage(w.Widget()->grab().toImage());
}

}  // namespace ui::harness
