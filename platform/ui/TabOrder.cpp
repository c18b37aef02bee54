/*
 * Holds a process-wide set of windows marked as tab stops and one pointer to the window that Tab
 * last focused, whose frame is drawn. MoveFocus rebuilds the ordered list of stops on each call
 * and cycles through it. A mouse press or the window's destruction clears the pointer.
 */
#include "ui/TabOrder.h"

#include <QWidget>
#include <algorithm>
#include <unordered_set>

#include "ui/EditField.h"
#include "ui/Window.h"

namespace ui {

namespace {

std::unordered_set<const Window*>& Stops()
{
    static std::unordered_set<const Window*> stops;
    return stops;
}

const Window* shownFocus = nullptr;  // focused by Tab, frame shown

}  // namespace

void SetTabStop(Window& window, bool stop)
{
    if (stop)
        Stops().insert(&window);
    else
        Stops().erase(&window);
}

bool IsTabStop(const Window& window) { return Stops().count(&window) != 0; }

void ForgetTabStop(const Window* window)
{
    Stops().erase(window);
    if (shownFocus == window)
        shownFocus = nullptr;
}

std::vector<Window*> TabStops(Window& window)
{
    std::vector<Window*> out;
    QWidget* widget = window.Widget();
    if (!widget || Stops().empty())
        return out;
    QWidget* top = widget->window();
    // Children come in the order they were made, each before its own children.
    for (QWidget* child : top->findChildren<QWidget*>()) {
        Window* w = Window::FromWidget(child);
        // The check on Widget() skips toolkit widgets embedded in a Window, which FromWidget
        // resolves to their holder, so each Window is listed once.
        if (w && w->Widget() == child && IsTabStop(*w) && child->isVisible() && child->isEnabled())
            out.push_back(w);
    }
    return out;
}

bool MoveFocus(Window& window, bool forward)
{
    const std::vector<Window*> stops = TabStops(window);
    if (stops.empty())
        return false;
    const auto at = std::find(stops.begin(), stops.end(), Window::Focus());
    const int n = int(stops.size());
    int next = 0;
    // Stepping back adds n - 1 so the sum stays non-negative: with 3 stops and the focus on the
    // first, (0 + 2) % 3 = 2 picks the last; forward from the last, (2 + 1) % 3 = 0 wraps to the
    // first.
    if (at == stops.end())
        next = forward ? 0 : n - 1;
    else
        next = (int(at - stops.begin()) + (forward ? 1 : n - 1)) % n;
    Window* target = stops[std::size_t(next)];
    const Window* before = shownFocus;
    shownFocus = target;
    target->SetFocus();
    if (auto* field = dynamic_cast<EditField*>(target))
        field->SetSel(0, -1);
    // Both the previous frame holder and the new one repaint, the old one to erase its frame.
    for (const Window* w : {before, static_cast<const Window*>(target)})
        if (w && IsTabStop(*w))
            const_cast<Window*>(w)->Invalidate();
    return true;
}

bool FocusShown(const Window& window) { return shownFocus == &window && window.HasFocus(); }

void HideFocusFrames()
{
    if (!shownFocus)
        return;
    const Window* was = shownFocus;
    shownFocus = nullptr;
    const_cast<Window*>(was)->Invalidate();
}

void DrawFocusFrame(const Window& window, DeviceContext& dc)
{
    if (!FocusShown(window))
        return;
    const Rect r = window.ClientRect();
    // Every second pixel along each edge, starting at the corner, gives the dotted look.
    for (int x = r.left; x < r.right; x += 2) {
        dc.SetPixel(x, r.top, Rgb(0, 0, 0));
        dc.SetPixel(x, r.bottom - 1, Rgb(0, 0, 0));
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        dc.SetPixel(r.left, y, Rgb(0, 0, 0));
        dc.SetPixel(r.right - 1, y, Rgb(0, 0, 0));
    }
}

}  // namespace ui
