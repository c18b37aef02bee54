#pragma once
// A context menu: the entries shown at a screen point, each command's state
// asked of the caller as the menu opens; the call returns the chosen command
// or 0 when the menu was dismissed. Tests answer through a hook instead of
// the desktop's menu, and see the entries with their states.
#include <functional>
#include <vector>

#include "ui/Frame.h"

namespace ui {

class Window;

struct ShownMenuItem {
    int id = 0;
    std::string text;
    MenuState state;
};

using PopupMenuHook = std::function<int(const std::vector<ShownMenuItem>& items)>;

int TrackPopupMenu(Window* owner, Point screenPoint, const std::vector<MenuEntry>& entries,
    const std::function<MenuState(int id)>& stateOf);
void SetPopupMenuHook(PopupMenuHook hook);

}  // namespace ui
