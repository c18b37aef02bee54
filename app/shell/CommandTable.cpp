/*
 * Builds the main menu once as a tree of MenuItem values and answers lookups over it. It pairs the
 * accelerator table with that tree: a key yields a command only when the menu carries that
 * command. StateOf turns a snapshot of the program's state into the enabled and checked state of
 * one command id; ids it does not list are enabled and unchecked.
 */
#include "CommandTable.h"

#include "ProjectNames.h"

namespace {

MenuItem Item(int id, const char* text) { return {id, text, {}}; }
// Separators and popups carry id 0, which is how IsSeparator and IsPopup tell them from commands.
MenuItem Separator() { return {}; }
MenuItem Popup(const char* text, std::vector<MenuItem> children) { return {0, text, std::move(children)}; }

std::vector<MenuItem> BuildMenu()
{
    // An & marks the item's mnemonic; "…" ends the text of an item that opens a
    // dialog; the text after a tab is the key of the item's accelerator.
    return {
        Popup("&File",
            {Item(cmd::FileNew, "&New\tCtrl+N"), Item(cmd::FileOpen, "&Open…\tCtrl+O"),
                Item(cmd::FileSave, "&Save\tCtrl+S"), Item(cmd::FileSaveAs, "Save &As…"), Separator(),
                Popup("Preview &Image",
                    {Item(cmd::PreviewImageOpen, "&Open…"), Item(cmd::PreviewImageSave, "&Save"),
                        Item(cmd::PreviewImageSaveAs, "Save &As…")}),
                Popup("P&reference",
                    {Item(cmd::MonitorSelection, "&Monitor Selection…"), Item(cmd::BcOptimizing, "&B/C Optimizing…"),
                        Item(cmd::MidiDevice, "M&IDI Device…"), Separator(),
                        Popup("Contrast &Figure",
                            {Item(cmd::FigureWcag, "&WCAG 2 Ratio"), Item(cmd::FigureApca, "&APCA Lc")})}),
                Separator(), Item(cmd::PreviewPrint, "Preview &Print…"), Separator(), Item(cmd::Exit, "E&xit")}),
        Popup("&Edit",
            {Item(cmd::PreviewUndo, "Preview &Undo\tCtrl+Z"), Item(cmd::PreviewRedo, "Preview &Redo\tCtrl+Shift+Z"),
                Separator(),
                // Cut is bound to Ctrl+X below, so that is the key its item shows.
                Item(cmd::FavoriteCut, "Favourite Cu&t\tCtrl+X"), Item(cmd::FavoriteCopy, "Favourite &Copy\tCtrl+C"),
                Item(cmd::FavoritePaste, "Favourite &Paste\tCtrl+V"),
                Item(cmd::FavoriteDelete, "Favourite &Delete\tDel")}),
        Popup("&Window",
            {Item(cmd::DefaultAlign, "&Default Align"), Item(cmd::MagneticAlign, "&Magnetic Align"), Separator(),
                Item(cmd::FavoriteWindow, "&Favourite Schemes"), Item(cmd::PreviewWindow, "&Preview Window"),
                Separator(), Item(cmd::Lights, "&Lights…")}),
        Popup("&Help", {Item(cmd::About, "&About Tintonia"), Item(cmd::Help, "&Help\tF1")}),
    };
}

// Searches depth-first through the popups, so the first item with the id in menu order wins.
const MenuItem* FindIn(const std::vector<MenuItem>& items, int id)
{
    for (const MenuItem& item : items) {
        // The id != 0 test keeps a search for 0 from matching a separator or popup, so
        // FindMenuItem(0) returns null.
        if (item.id == id && id != 0)
            return &item;
        if (const MenuItem* found = FindIn(item.children, id))
            return found;
    }
    return nullptr;
}

// Appends ids depth-first, so a popup's commands appear where the popup stands; separators and
// popups are skipped as id 0.
void CollectIds(const std::vector<MenuItem>& items, std::vector<int>& ids)
{
    for (const MenuItem& item : items) {
        if (item.id != 0)
            ids.push_back(item.id);
        CollectIds(item.children, ids);
    }
}

}  // namespace

const std::vector<MenuItem>& MainMenu()
{
    // Built on the first call and shared afterwards, so pointers returned by FindMenuItem stay
    // valid for the program's life.
    static const std::vector<MenuItem> menu = BuildMenu();
    return menu;
}

const MenuItem* FindMenuItem(int id) { return FindIn(MainMenu(), id); }

std::vector<int> MenuCommandIds()
{
    std::vector<int> ids;
    CollectIds(MainMenu(), ids);
    return ids;
}

const std::vector<Accelerator>& AcceleratorTable()
{
    // Each of C, V and X carries the main window's command and the one of the
    // favourites list's own menu.
    static const std::vector<Accelerator> table = {
        {'N', true, false, cmd::FileNew},
        {'O', true, false, cmd::FileOpen},
        {'S', true, false, cmd::FileSave},
        {kDeleteKey, false, false, cmd::FavoriteDelete},
        {kF1Key, false, false, cmd::Help},
        {'C', true, false, cmd::FavoriteCopy},
        {'C', true, false, cmd::FavListCopy},
        {'V', true, false, cmd::FavoritePaste},
        {'V', true, false, cmd::FavListPaste},
        {'X', true, false, cmd::FavoriteCut},
        {'X', true, false, cmd::FavListCut},
        {'Z', true, false, cmd::PreviewUndo},
        {'Z', true, true, cmd::PreviewRedo},
    };
    return table;
}

// Scans in table order and skips commands absent from the menu, so Ctrl+C gives FavoriteCopy and
// never FavListCopy. Shift must match as well: Ctrl+Shift+Z gives PreviewRedo, not PreviewUndo.
int MainAccelerator(int key, bool ctrl, bool shift)
{
    for (const Accelerator& a : AcceleratorTable()) {
        if (a.key == key && a.ctrl == ctrl && a.shift == shift && FindMenuItem(a.command))
            return a.command;
    }
    return 0;
}

CommandState StateOf(int id, const CommandContext& c)
{
    switch (id) {
    case cmd::FileNew:
    case cmd::FileOpen:
    case cmd::FileSaveAs: return {c.projectFiles, false};
    // Save also needs CanSaveInPlace to accept the project path; Save As does not.
    case cmd::FileSave: return {c.projectFiles && CanSaveInPlace(c.projectPath), false};
    // Preview items need the preview window first and then its own flag, so with no preview window
    // they are all disabled.
    case cmd::PreviewImageOpen: return {c.hasPreview, false};
    case cmd::PreviewImageSave: return {c.hasPreview && c.previewCanSave, false};
    case cmd::PreviewImageSaveAs: return {c.hasPreview && c.previewCanSaveAs, false};
    case cmd::MonitorSelection: return {c.hasMonitorDialog, false};
    case cmd::BcOptimizing: return {c.hasOptimizer, false};
    case cmd::MidiDevice: return {c.hasMidiDialog, false};
    case cmd::PreviewPrint: return {c.hasPreview && c.previewHasImage, false};
    case cmd::PreviewUndo: return {c.hasPreview && c.previewCanUndo, false};
    case cmd::PreviewRedo: return {c.hasPreview && c.previewCanRedo, false};
    // Cut, Copy and Delete act on the selected favourite; Paste needs something on the favourite
    // clipboard.
    case cmd::FavoriteCut:
    case cmd::FavoriteCopy:
    case cmd::FavoriteDelete: return {c.favouriteSelected, false};
    case cmd::FavoritePaste: return {c.favouriteClipboard, false};
    // Toggle items are always enabled and show their flag as a check mark.
    case cmd::MagneticAlign: return {true, c.magneticAlign};
    // Both figure items are read from one flag, so exactly one of them is checked.
    case cmd::FigureWcag: return {true, !c.apcaFigure};
    case cmd::FigureApca: return {true, c.apcaFigure};
    case cmd::FavoriteWindow: return {true, c.favouritesShown};
    case cmd::PreviewWindow: return {true, c.previewShown};
    // Anything not listed here, including Exit, About, Help, DefaultAlign and Lights, stays
    // enabled and unchecked.
    default: return {true, false};
    }
}
