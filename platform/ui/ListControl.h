#pragma once
// ListControl: an owner-drawn list box or drop-down list. Items are single-line
// texts of one height; the owner paints each item through its draw function.
// A selection made by the user is sent to the parent as CSN_LIST_CHANGED with
// wParam the list (for a drop-down, its field) and lParam the new selection,
// the same rule as the skinned controls' notifications; selecting by program
// sends nothing. A drop-down list is created with the rectangle its open list
// may fill; its closed face is one item high. Its open list is a popup under
// the face that closes on a click outside it or on Escape, choosing nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Window.h"

namespace ui {

// The user chose an item of a list or drop-down list (sent; lParam the index).
constexpr uint32_t CSN_LIST_CHANGED = 0x0BD8;

struct ListItemDraw {
    DeviceContext* dc;
    Rect rect;
    int index;
    std::string text;
    bool selected;
};
using ListItemDrawer = std::function<void(const ListItemDraw&)>;

class ListControl : public Window {
public:
    enum class Kind { ListBox, DropDown };

    ListControl();
    ~ListControl() override;
    bool Create(Kind kind, const Rect& rect, Window* parent, uint32_t style, int controlId);

    void SetDrawer(ListItemDrawer drawer) { drawer_ = std::move(drawer); }
    void SetItemHeight(int pixels);
    void SetDroppedWidth(int pixels) { droppedWidth_ = pixels; }
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const { return int(items_.size()); }
    std::string GetText(int index) const;
    int FindStringExact(const std::string& text) const;
    int GetCurSel() const { return selection_; }
    void SetCurSel(int index);
    int ControlId() const { return id_; }

    // Drop-down only: open and close the list; the open list is its own window.
    void ShowDropDown(bool show);
    ListControl* DroppedList() const { return dropped_.get(); }
    int TopIndex() const { return top_; }

protected:
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(Point p, MouseButton b, Modifiers mods) override;
    void OnMouseWheel(int delta, Point p, Modifiers mods) override;
    bool OnKeyDown(int vk, Modifiers mods) override;
    void OnPopupClosed() override;

private:
    void UserSelect(int index);
    void DrawItem(DeviceContext& dc, int index, const Rect& rect);
    int VisibleRows() const;

    Kind kind_ = Kind::ListBox;
    int id_ = 0;
    int itemHeight_ = 14;
    int droppedWidth_ = 0;
    int droppedHeight_ = 0;
    int selection_ = -1;
    int top_ = 0;
    std::vector<std::string> items_;
    ListItemDrawer drawer_;
    std::unique_ptr<ListControl> dropped_;
    ListControl* owner_ = nullptr;  // for an open list: its drop-down
};

}  // namespace ui
