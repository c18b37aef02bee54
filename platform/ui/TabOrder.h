#pragma once
// TabOrder: the keyboard's way through a window's controls. Tab moves the
// focus to the next control marked as a tab stop within the same top-level
// window, Shift+Tab to the one before, in the order the controls were
// created, past hidden and disabled ones and round to the start. A window
// whose key handler does not use Tab gets this from Window itself. A control
// focused this way shows a focus frame (FocusShown) until the mouse is used.
#include <vector>

namespace ui {

class DeviceContext;
class Window;

// The character of the space bar, which presses a focused button or check box.
constexpr char32_t kSpaceChar = U' ';

void SetTabStop(Window& window, bool stop = true);
bool IsTabStop(const Window& window);
// Forgets a window that is being destroyed.
void ForgetTabStop(const Window* window);
// The tab stops of the top-level window that holds `window`, in order, that
// can take the focus now (shown and enabled).
std::vector<Window*> TabStops(Window& window);
// Moves the focus on from the control that has it (from the first or last
// when none of this window's stops has it); false when there is no stop.
bool MoveFocus(Window& window, bool forward);
// True while `window` has the focus that Tab gave it.
bool FocusShown(const Window& window);
// A mouse press anywhere: focus frames go until the next Tab.
void HideFocusFrames();
// A dotted frame just inside the client of `window` when FocusShown.
void DrawFocusFrame(const Window& window, DeviceContext& dc);

}  // namespace ui
