#pragma once
// CFavScheme: the scrolling list of favourites inside the favourites window.
// It draws one row per scheme of the document's list (name, colour cells, mix
// colour, number), turns clicks with Shift or Ctrl into the list's selection,
// scrolls with the wheel and the arrow keys, and edits a name in place (F2 or
// a double click). What a click, key or rename means for the document is left
// to the owner through the handlers below; the view only changes the
// selection and asks.
#include <functional>
#include <memory>
#include <string>

#include "FavoritesDocument.h"
#include "ui/EditField.h"
#include "ui/Window.h"

class CFavScheme : public ui::Window {
public:
    explicit CFavScheme(FavoritesDocument& doc);
    ~CFavScheme() override;

    // A row was clicked without Shift or Ctrl (the scheme to load).
    std::function<void(int row)> onPick;
    // A command key (Delete, F2, Ctrl+X/C/V) was pressed: the command id.
    std::function<void(int command)> onCommand;
    // The selection or the rows changed (for the status line).
    std::function<void()> onChanged;

    // After the list changed: clamps the scroll position and repaints.
    void Refresh();
    void ScrollToFirst();
    void ScrollToRow(int row);
    int ScrollPos() const { return scroll_; }

    // Starts editing the focused scheme's name in place.
    void BeginRename();
    bool Renaming() const { return editor_ != nullptr; }
    // Ends the edit: with `accept`, the typed name is checked and taken (a
    // refused name keeps the editor open and says why). An edit whose scheme
    // is no longer the focused one (pasted, deleted or loaded over) ends
    // without renaming anything.
    void EndRename(bool accept);
    ui::EditField* Editor() const;
    // The list's keys: Delete, F2, Ctrl+X/C/V and scrolling. True when used.
    bool HandleKey(int vk, ui::Modifiers mods);

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;
    void OnDoubleClick(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;
    void OnMouseWheel(int delta, ui::Point p, ui::Modifiers mods) override;
    void OnMouseMove(ui::Point p, ui::Modifiers mods) override;
    void OnMouseUp(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;
    void OnSize(int width, int height) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;

private:
    class NameEditor;
    // The name field lost the keyboard (wParam: which edit).
    static constexpr uint32_t WM_RENAME_LEFT = 0x0C41;
    bool EditTargetGone() const;
    void DrawRow(ui::DeviceContext& dc, int row, int top) const;
    void SetScroll(int pos);

    FavoritesDocument& doc_;
    int scroll_ = 0;
    bool draggingBar_ = false;
    std::unique_ptr<NameEditor> editor_;
    int edit_ = 0;  // counts the edits, so a late notice of an old one is ignored
    int editRow_ = -1;
    std::string editName_;
    bool asking_ = false;
};
