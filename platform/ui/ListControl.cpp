/*
 * One class serves as both a list box and the closed face of a drop-down; opening a drop-down
 * creates a second ListControl of kind ListBox as a popup, with owner_ pointing back and copies of
 * the items, item height and drawer. The user's choices go through UserSelect, which on an open
 * list updates both lists, closes the popup and notifies from the drop-down; SetCurSel alone sends
 * nothing. top_ is a list box's first shown row, kept so the selection stays in view.
 */
#include "ui/ListControl.h"
#include "ui/TabOrder.h"

#include "ui/Palette.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {
constexpr Colour kFace = Palette::kFace;
constexpr Colour kEdge = Palette::kShade;
constexpr Colour kGlyph = Palette::kText;
constexpr int kButton = 14;
}  // namespace

ListControl::ListControl() = default;
ListControl::~ListControl() = default;

// For a drop-down the window is only the face, one item plus 4 pixels high, and the rest becomes
// the open list's room: a 200-pixel rect at item height 14 gives a face of 18 and a dropped height
// of 182.
bool ListControl::Create(Kind kind, const Rect& rect, Window* parent, uint32_t style, int controlId)
{
    kind_ = kind;
    id_ = controlId;
    Rect face = rect;
    if (kind == Kind::DropDown) {
        face.bottom = rect.top + itemHeight_ + 4;
        droppedHeight_ = std::max(itemHeight_ + 2, rect.Height() - face.Height());
    }
    if (!Window::Create(face, parent, style, kind == Kind::DropDown ? "ComboBox" : "ListBox"))
        return false;
    SetTabStop(*this);
    return true;
}

void ListControl::SetItemHeight(int pixels)
{
    // Heights below 1 become 1, so the divisions by itemHeight_ in VisibleRows, OnMouseDown and
    // ShowDropDown never divide by zero.
    itemHeight_ = std::max(1, pixels);
    if (kind_ == Kind::DropDown && IsCreated()) {
        Rect r = WindowRect();
        r.bottom = r.top + itemHeight_ + 4;
        MoveWindow(r);
    }
    Invalidate();
}

int ListControl::AddString(const std::string& text)
{
    items_.push_back(text);
    Invalidate();
    return int(items_.size()) - 1;
}

void ListControl::ResetContent()
{
    items_.clear();
    selection_ = -1;
    top_ = 0;
    Invalidate();
}

std::string ListControl::GetText(int index) const
{
    return index >= 0 && index < GetCount() ? items_[size_t(index)] : std::string();
}

int ListControl::FindStringExact(const std::string& text) const
{
    auto it = std::find(items_.begin(), items_.end(), text);
    return it == items_.end() ? -1 : int(it - items_.begin());
}

// At least 1 even when the client is shorter than one item; 100 pixels at height 14 gives 7 rows.
int ListControl::VisibleRows() const { return std::max(1, ClientRect().Height() / itemHeight_); }

void ListControl::SetCurSel(int index)
{
    // An out-of-range index clears the selection to -1 instead of failing.
    selection_ = index >= 0 && index < GetCount() ? index : -1;
    // Only a list box scrolls: with 7 visible rows and top 0, selecting 10 moves top to 4 so item
    // 10 is the last full row.
    if (selection_ >= 0 && kind_ == Kind::ListBox) {
        if (selection_ < top_)
            top_ = selection_;
        if (selection_ >= top_ + VisibleRows())
            top_ = selection_ - VisibleRows() + 1;
    }
    Invalidate();
}

void ListControl::DrawItem(DeviceContext& dc, int index, const Rect& rect)
{
    ListItemDraw item{&dc, rect, index, GetText(index), index == selection_};
    if (drawer_) {
        drawer_(item);
        return;
    }
    dc.FillSolidRect(rect, item.selected ? Palette::kAccent : Palette::kField);
    dc.SetBkMode(BkMode::Transparent);
    dc.SetTextColor(item.selected ? Palette::kOnAccent : Palette::kFieldText);
    dc.DrawText(item.text, {rect.left + 2, rect.top, rect.right, rect.bottom}, DT_VCENTER | DT_SINGLELINE);
}

void ListControl::OnPaint(DeviceContext& dc)
{
    const Rect client = ClientRect();
    if (kind_ == Kind::ListBox) {
        dc.FillSolidRect(client, Palette::kField);
        // Rows run from top_ until the items end or a row would start below the client; the last
        // row may be cut off.
        for (int row = 0; top_ + row < GetCount() && row * itemHeight_ < client.Height(); ++row)
            DrawItem(dc, top_ + row, {0, row * itemHeight_, client.right, (row + 1) * itemHeight_});
        return;
    }
    // Closed face: the selected item beside a flat drop button.
    dc.FillSolidRect(client, Palette::kField);
    dc.FrameRect(client, kEdge);
    const Rect itemRect{1, 2, client.right - kButton - 1, 2 + itemHeight_};
    if (selection_ >= 0) {
        // A drawer gets the face item marked unselected; without a drawer, DrawItem marks it by
        // comparing with selection_.
        ListItemDraw item{&dc, itemRect, selection_, GetText(selection_), false};
        if (drawer_)
            drawer_(item);
        else
            DrawItem(dc, selection_, itemRect);
    }
    const Rect button{client.right - kButton - 1, 1, client.right - 1, client.bottom - 1};
    dc.FillSolidRect(button, kFace);
    dc.FillSolidRect({button.left, 1, button.left + 1, client.bottom - 1}, Palette::kRule);
    const int cx = (button.left + button.right) / 2, cy = client.Height() / 2 - 1;
    // Three rows of 7, 5 and 3 pixels, each starting one pixel lower, draw a downward triangle
    // centred on the button.
    for (int i = 0; i < 3; ++i) dc.FillSolidRect({cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1}, kGlyph);
}

void ListControl::UserSelect(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    // On an open list the choice is applied to it and to its drop-down, and the drop-down sends
    // the notification, so the parent sees the field, never the popup.
    ListControl* target = owner_ ? owner_ : this;
    if (owner_)
        SetCurSel(index);
    target->SetCurSel(index);
    target->UpdateWindow();
    if (owner_)
        owner_->ShowDropDown(false);
    target->NotifyParent(CSN_LIST_CHANGED, index);
}

void ListControl::OnMouseDown(Point p, MouseButton b, Modifiers)
{
    if (b != MouseButton::Left)
        return;
    if (kind_ == Kind::DropDown) {
        // A click on the face toggles the list: it opens a new popup or closes the one already
        // open.
        ShowDropDown(!dropped_);
        return;
    }
    // At height 14 with top 2, a click at y 30 picks row 2, index 4; clicks below the last item
    // give an index UserSelect ignores.
    UserSelect(top_ + p.y / itemHeight_);
}

void ListControl::OnMouseWheel(int delta, Point, Modifiers)
{
    if (kind_ != Kind::ListBox)
        return;
    const int maxTop = std::max(0, GetCount() - VisibleRows());
    // Each wheel step moves three rows, up for a positive delta, clamped so the last page stays
    // full.
    top_ = std::clamp(top_ + (delta > 0 ? -3 : 3), 0, maxTop);
    Invalidate();
}

bool ListControl::OnKeyDown(int vk, Modifiers)
{
    if (vk == VK_UP || vk == VK_DOWN) {
        // In a non-empty list, either arrow with no selection (-1) selects item 0.
        const int next = std::clamp(selection_ + (vk == VK_DOWN ? 1 : -1), 0, GetCount() - 1);
        if (next != selection_) {
            // On an open list or a list box an arrow is a user choice, which also closes an open
            // list; on a closed face the selection changes in place and the parent is notified
            // directly.
            if (owner_ || kind_ == Kind::ListBox)
                UserSelect(next);
            else {
                selection_ = next;
                Invalidate();
                NotifyParent(CSN_LIST_CHANGED, next);
            }
        }
        // Arrows are consumed even at either end, where nothing changes.
        return true;
    }
    // Escape on an open list closes it without choosing.
    if (vk == VK_ESCAPE && owner_) {
        owner_->ShowDropDown(false);
        return true;
    }
    return false;
}

void ListControl::ShowDropDown(bool show)
{
    if (kind_ != Kind::DropDown)
        return;
    if (!show) {
        if (dropped_) {
            // The open list may be inside its own input handler: hide it now and
            // delete it once the event loop is back.
            ListControl* list = dropped_.release();
            list->Show(false);
            // Cleared so the closing list can no longer reach back to this drop-down.
            list->owner_ = nullptr;
            QMetaObject::invokeMethod(
                qApp, [list] { delete list; }, Qt::QueuedConnection);
        }
        return;
    }
    if (dropped_ || !Widget())
        return;
    const QPoint origin = Widget()->mapToGlobal(QPoint(0, ClientRect().Height()));
    const int width = std::max(droppedWidth_, ClientRect().Width());
    // Between 1 row and as many as fit: 20 items in a dropped height of 182 at height 14 show 13
    // rows.
    const int rows = std::clamp(GetCount(), 1, std::max(1, droppedHeight_ / itemHeight_));
    dropped_ = std::make_unique<ListControl>();
    dropped_->owner_ = this;
    dropped_->kind_ = Kind::ListBox;
    dropped_->itemHeight_ = itemHeight_;
    dropped_->items_ = items_;
    dropped_->drawer_ = drawer_;
    // A popup owned by the field: the desktop keeps it under the field (even
    // where programs cannot place windows) and closes it on an outside click.
    dropped_->CreatePopup(
        {origin.x(), origin.y(), origin.x() + width, origin.y() + rows * itemHeight_}, this, "ListBox");
    // Set after its kind is ListBox, so SetCurSel also scrolls the open list to the current item.
    dropped_->SetCurSel(selection_);
    dropped_->Show(true);
}

void ListControl::OnPopupClosed()
{
    // The desktop closed the popup, for example on an outside click: the drop-down closes it
    // without choosing anything.
    if (owner_)
        owner_->ShowDropDown(false);
}

}  // namespace ui
