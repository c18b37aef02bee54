/*
 * Shows a context menu built from nested entries and returns the chosen command id, or 0. When a
 * hook is set it answers instead: the entries are flattened into one list with their states and
 * handed to it. Otherwise a QMenu is built, each action carrying its id as data, and run modally
 * at the screen point.
 */
#include "ui/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "ui/Window.h"

namespace ui {

namespace {

PopupMenuHook& Hook()
{
    static PopupMenuHook hook;
    return hook;
}

void Flatten(const std::vector<MenuEntry>& entries, const std::function<MenuState(int)>& stateOf,
    std::vector<ShownMenuItem>& out)
{
    // Submenus are inlined depth-first without an item of their own; separators get a default
    // state and stateOf is not asked for them.
    for (const MenuEntry& e : entries) {
        if (e.IsPopup())
            Flatten(e.children, stateOf, out);
        else
            out.push_back({e.id, e.text, e.IsSeparator() ? MenuState{} : stateOf(e.id)});
    }
}

void Fill(QMenu* menu, const std::vector<MenuEntry>& entries, const std::function<MenuState(int)>& stateOf)
{
    for (const MenuEntry& e : entries) {
        if (e.IsSeparator()) {
            menu->addSeparator();
        } else if (e.IsPopup()) {
            Fill(menu->addMenu(QString::fromStdString(e.text)), e.children, stateOf);
        } else {
            // The shortcut after the tab is shown, not bound: the window owns its keys.
            QAction* action = menu->addAction(QString::fromStdString(e.text));
            const MenuState state = stateOf(e.id);
            action->setData(e.id);
            action->setEnabled(state.enabled);
            action->setCheckable(e.checkable);
            action->setChecked(state.checked);
        }
    }
}

}  // namespace

void SetPopupMenuHook(PopupMenuHook hook) { Hook() = std::move(hook); }

int TrackPopupMenu(Window* owner, Point screenPoint, const std::vector<MenuEntry>& entries,
    const std::function<MenuState(int)>& stateOf)
{
    if (Hook()) {
        std::vector<ShownMenuItem> items;
        Flatten(entries, stateOf, items);
        const int chosen = Hook()(items);
        for (const ShownMenuItem& item : items)
            if (item.id == chosen && chosen != 0)
                return item.state.enabled ? chosen : 0;
        return 0;
    }
    QMenu menu(owner ? owner->Widget() : nullptr);
    Fill(&menu, entries, stateOf);
    QAction* chosen = menu.exec(QPoint(screenPoint.x, screenPoint.y));
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace ui
