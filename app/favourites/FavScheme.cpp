/*
 * Draws and drives the favourites list view: each scheme of the document's list is one row of
 * favrules::kRowHeight pixels, painted from the offset scroll_ downward, with a scroll bar right
 * of the row width. Clicks pass their Shift or Ctrl state to the list as a selection modifier and
 * report plain clicks through onPick; command keys become ids handed to onCommand. A rename puts a
 * NameEditor child over the focused row. It ends either directly through EndRename or through a
 * posted WM_RENAME_LEFT tagged with the counter edit_, so a notice from an older field is ignored.
 * editRow_ and editName_ record what the edit started on, so Refresh can drop an edit whose scheme
 * has moved.
 */
#include "FavScheme.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ColorSystem.h"
#include "FavoriteRules.h"
#include "ShellObjects.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/MessageQueue.h"
#include "ui/Palette.h"

namespace {

constexpr ui::Colour kRowFace = ui::Rgb(190, 190, 190);
// A chosen row is filled with the skin's accent, its text light, so that a
// selection of several rows is seen at a glance; the focused one of them
// carries a light inner frame.
constexpr ui::Colour kRowSelected = ui::Rgb(30, 60, 150);
constexpr ui::Colour kRowSelectedText = ui::Rgb(255, 255, 255);
constexpr ui::Colour kRowFocus = ui::Rgb(170, 190, 235);
// The colour cells' vertical band, in pixels below a row's top.
constexpr int kCellTop = 5, kCellBottom = 19;
// Measured from a row's right edge.
constexpr ui::Rect kMixCell{54, 5, 11, 19};
constexpr ui::Point kNameAt{11, 20};
// Only y is relative to the row; x is measured back from the row's right edge (the number is drawn
// at width - 55).
constexpr ui::Point kIndexAt{55, 20};
constexpr int kTextPoints = 9;
// Both a wheel notch and an arrow key move the view by exactly one row.
constexpr int kWheelStep = favrules::kRowHeight;
constexpr ui::Rect kEditorInRow{8, 18, 60, 35};  // over the name, below the cells; right from the edge

}  // namespace

// The in-place name field: Enter takes the name, Escape drops the edit, and
// leaving the field (a click elsewhere) takes it too. The paste key pastes
// the desktop's text, not schemes.
class CFavScheme::NameEditor : public ui::EditField {
public:
    // `edit` is this field's number, sent with the focus-loss notice so the owner can tell whether
    // that notice belongs to the edit still running.
    NameEditor(CFavScheme& owner, int edit) : owner_(owner), edit_(edit) { }

protected:
    bool OnFieldKey(const FieldKey& key) override
    {
        if (key.vk == ui::VK_RETURN) {
            owner_.EndRename(true);
            return true;
        }
        if (key.vk == ui::VK_ESCAPE) {
            owner_.EndRename(false);
            return true;
        }
        if (key.paste) {
            // A name is one line: line breaks in the pasted text become spaces.
            std::string text = ui::ClipboardText();
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            std::replace_if(
                text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
            Insert(text);
            return true;
        }
        // Every other key is reported as not taken here.
        return false;
    }
    // Ended after the focus change is over, and only if this edit still runs.
    void OnKillFocus() override { owner_.Post(WM_RENAME_LEFT, static_cast<ui::WPARAM>(edit_), 0); }

private:
    CFavScheme& owner_;
    int edit_;
};

CFavScheme::CFavScheme(FavoritesDocument& doc) : doc_(doc)
{
    // A double click on the chosen row renames it.
    SetAcceptsDoubleClicks(true);
}

CFavScheme::~CFavScheme() = default;

ui::EditField* CFavScheme::Editor() const { return editor_.get(); }

// Order matters: a stale edit is ended before the scroll is clamped to the new row count, and the
// owner hears onChanged last, once the view is consistent.
void CFavScheme::Refresh()
{
    // The list was replaced or reordered under the edit: the scheme it named
    // is no longer the focused one, so the edit has nothing left to rename.
    if (editor_ && EditTargetGone())
        EndRename(false);
    // Re-clamps the current position, e.g. a position past the end after rows were deleted falls
    // back to the new MaxScroll.
    SetScroll(scroll_);
    Invalidate();
    if (onChanged)
        onChanged();
}

void CFavScheme::ScrollToFirst()
{
    SetScroll(0);
    Invalidate();
}

void CFavScheme::ScrollToRow(int row)
{
    // ScrollToShow proposes a position that puts `row` in view; SetScroll still clamps it to the
    // list's range.
    SetScroll(favrules::ScrollToShow(row, scroll_, ClientRect().Height()));
    Invalidate();
}

void CFavScheme::SetScroll(int pos)
{
    // Every scroll change passes through here, so scroll_ stays within 0..MaxScroll for the
    // current row count and client height.
    scroll_ = std::clamp(pos, 0, favrules::MaxScroll(doc_.List().Count(), ClientRect().Height()));
}

void CFavScheme::OnSize(int, int) { Refresh(); }

void CFavScheme::DrawRow(ui::DeviceContext& dc, int row, int top) const
{
    const FavoriteList& list = doc_.List();
    const FavoriteScheme& s = list.Schemes()[row];
    const auto& multi = list.MultiSelection();
    // std::binary_search requires MultiSelection to be in ascending order; the focused row counts
    // as selected even when it is not in that set.
    const bool selected =
        list.HasSelection() && (row == list.FocusedIndex() || std::binary_search(multi.begin(), multi.end(), row));
    const ui::Colour face = selected ? kRowSelected : kRowFace;
    const int width = favrules::RowWidth(ClientRect().Width());
    dc.FillSolidRect({0, top, width, top + favrules::kRowHeight}, face);
    // The bottom pixel line of each row is the separator, drawn over the fill.
    dc.FillSolidRect({0, top + favrules::kRowHeight - 1, width, top + favrules::kRowHeight}, ui::Palette::kShade);
    // The frame stops one pixel short of the row so that it leaves the separator line visible.
    if (selected && row == list.FocusedIndex())
        dc.FrameRect({0, top, width, top + favrules::kRowHeight - 1}, kRowFocus);

    const std::vector<favrules::Span> cells = favrules::Cells(s.count, width);
    // Span i is filled with the scheme's colour i.
    for (std::size_t i = 0; i < cells.size(); ++i)
        dc.FillSolidRect({cells[i].left, top + kCellTop, cells[i].right, top + kCellBottom}, s.colors[i]);
    // A scheme without cells shows an empty outline where its cells would be.
    if (cells.empty())
        dc.FrameRect({11, top + kCellTop, width - favrules::kCellsMargin, top + kCellBottom}, ui::Palette::kShade);
    // The mix cell is drawn only when a ColorSystem exists and the scheme has colours. Its x runs
    // from width - 54 to width - 11, so a 330 wide row gets 276..319.
    if (const ColorSystem* colors = Shell().colors.get(); colors && s.count > 0) {
        dc.FillSolidRect(
            ui::Rect{width - kMixCell.left, top + kMixCell.top, width - kMixCell.right, top + kMixCell.bottom},
            colors->CalculMix(s.colors.data(), s.count));
    }

    dc.SetFont("Arial", kTextPoints);
    dc.SetBkMode(ui::BkMode::Opaque);
    dc.SetBkColor(face);
    dc.SetTextColor(selected ? kRowSelectedText : ui::Palette::kFieldText);
    // The name is clipped 4 pixels before the number column: with width 330, the name spans x
    // 11..271 and the number starts at 275.
    dc.DrawText(s.name, {kNameAt.x, top + kNameAt.y, width - kIndexAt.x - 4, top + favrules::kRowHeight - 1},
        ui::DT_LEFT | ui::DT_SINGLELINE);
    char index[16];
    // Rows are numbered from one and padded to two places: row 0 prints " 1".
    std::snprintf(index, sizeof index, "%2d", row + 1);
    dc.TextOut(width - kIndexAt.x, top + kIndexAt.y, index);
}

void CFavScheme::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    dc.FillSolidRect(client, ui::Palette::kWell);
    const int rows = doc_.List().Count();
    // An empty list shows only the hint text, with no rows or scroll bar.
    if (rows == 0) {
        dc.SetBkMode(ui::BkMode::Transparent);
        dc.SetFont("Arial", kTextPoints);
        dc.SetTextColor(ui::Palette::kText);
        dc.DrawText(
            "No favourite schemes yet", {0, 20, client.right, 38}, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
        dc.SetTextColor(ui::Palette::kTextFaint);
        dc.DrawText("Keep a scheme here with the star button", {0, 40, client.right, 56},
            ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
        return;
    }
    const favrules::Span thumb = favrules::Thumb(scroll_, rows, client.Height());
    // Thumb returns an empty span when no bar is needed, and then no bar is drawn.
    if (thumb.right > thumb.left) {
        const int barLeft = favrules::RowWidth(client.Width()) + 2;
        dc.FillSolidRect({barLeft, 0, client.right - 2, client.bottom}, ui::Palette::kRule);
        dc.FillSolidRect({barLeft, thumb.left, client.right - 2, thumb.right}, ui::Palette::kShade);
    }
    // Starts at the row the scroll offset falls in, so it can be partly above the top. The loop
    // stops at the first row whose top is below the client area.
    const int first = std::max(0, scroll_ / favrules::kRowHeight);
    for (int row = first; row < rows; ++row) {
        const int top = row * favrules::kRowHeight - scroll_;
        if (top >= client.bottom)
            break;
        DrawRow(dc, row, top);
    }
}

void CFavScheme::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods)
{
    SetFocus();
    // An open edit is accepted first. If the name is refused, the editor stays and the click is
    // dropped by the next test.
    if (editor_)
        EndRename(true);
    if (editor_ || button != ui::MouseButton::Left)
        return;
    FavoriteList& list = doc_.List();
    const int width = favrules::RowWidth(ClientRect().Width());
    // Pixels from width + 2 onward belong to the bar. Clicks in the two-pixel gap before it are
    // ignored by the check below.
    if (p.x >= width + 2) {
        // The scroll bar: the thumb jumps to the pointer and follows it.
        draggingBar_ = true;
        SetCapture();
        // Applies the jump at once rather than waiting for the first drag move.
        OnMouseMove(p, mods);
        return;
    }
    // A negative result means the pointer is below the last row.
    const int row = favrules::RowAt(p.y, scroll_, list.Count());
    if (row < 0 || p.x >= width)
        return;
    const bool plain = !mods.shift && !mods.ctrl;
    // The modifier applies to this one Click only and is reset to None afterwards, so later clicks
    // from elsewhere stay plain.
    list.SetModifier(mods.shift ? FavoriteList::Modifier::Range
            : mods.ctrl         ? FavoriteList::Modifier::Add
                                : FavoriteList::Modifier::None);
    list.Click(row);
    list.SetModifier(FavoriteList::Modifier::None);
    Refresh();
    // Only a plain click reports a pick; Shift and Ctrl clicks only change the selection.
    if (plain && onPick)
        onPick(row);
}

void CFavScheme::OnDoubleClick(ui::Point p, ui::MouseButton button, ui::Modifiers mods)
{
    // A rename starts only when the double-clicked row is already the focused one of a selection.
    if (button == ui::MouseButton::Left && !mods.shift && !mods.ctrl &&
        favrules::RowAt(p.y, scroll_, doc_.List().Count()) == doc_.List().FocusedIndex() && doc_.List().HasSelection())
        BeginRename();
}

void CFavScheme::OnMouseMove(ui::Point p, ui::Modifiers)
{
    if (!draggingBar_)
        return;
    // ScrollForThumbAt turns the pointer's y into a scroll position, which SetScroll then clamps.
    SetScroll(favrules::ScrollForThumbAt(p.y, doc_.List().Count(), ClientRect().Height()));
    Invalidate();
}

void CFavScheme::OnMouseUp(ui::Point, ui::MouseButton, ui::Modifiers)
{
    if (!draggingBar_)
        return;
    draggingBar_ = false;
    ReleaseCapture();
}

void CFavScheme::OnMouseWheel(int delta, ui::Point, ui::Modifiers)
{
    // The delta counts in 120ths of a notch and positive scrolls up. 240 moves two rows up, while
    // a partial delta of 60 divides to 0 and scrolls nothing.
    SetScroll(scroll_ - (delta / 120) * kWheelStep);
    Invalidate();
}

bool CFavScheme::OnKeyDown(int vk, ui::Modifiers mods) { return HandleKey(vk, mods); }

// Only the rename notice is handled here; every other message goes to the base window.
ui::LRESULT CFavScheme::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    if (message == WM_RENAME_LEFT) {
        // A refused name keeps the field open; the question box takes the
        // focus meanwhile, which must not end the edit again.
        if (editor_ && static_cast<int>(wParam) == edit_ && !asking_)
            EndRename(true);
        return 0;
    }
    return ui::Window::OnMessage(message, wParam, lParam);
}

bool CFavScheme::EditTargetGone() const
{
    const FavoriteList& list = doc_.List();
    // The bound check comes before Schemes() is indexed, so a shortened list is never read past
    // its end.
    return !list.HasSelection() || list.FocusedIndex() != editRow_ || editRow_ >= list.Count() ||
        list.Schemes()[editRow_].name != editName_;
}

bool CFavScheme::HandleKey(int vk, ui::Modifiers mods)
{
    // A command key counts as used even when no onCommand handler is set.
    auto command = [this](int id) {
        if (onCommand)
            onCommand(id);
        return true;
    };
    if (vk == ui::VK_DELETE && !mods.ctrl && !mods.shift)
        return command(favrules::Delete);
    // F2 is taken with any modifiers; Delete only without Ctrl or Shift.
    if (vk == ui::VK_F2)
        return command(favrules::Rename);
    if (mods.ctrl && !mods.shift && !mods.alt) {
        switch (vk) {
        case 'X': return command(favrules::Cut);
        case 'C': return command(favrules::Copy);
        case 'V': return command(favrules::Paste);
        case 'Z': return command(favrules::Undo);
        default: break;
        }
    }
    // The arrows only scroll by one row; they do not move the focus or the selection.
    if (vk == ui::VK_UP || vk == ui::VK_DOWN) {
        SetScroll(scroll_ + (vk == ui::VK_DOWN ? kWheelStep : -kWheelStep));
        Invalidate();
        return true;
    }
    return false;
}

void CFavScheme::BeginRename()
{
    FavoriteList& list = doc_.List();
    // Does nothing when an edit already runs or nothing is selected.
    if (editor_ || !list.HasSelection())
        return;
    const int row = list.FocusedIndex();
    // Scrolls first, so the field's top below is computed from the new scroll position.
    ScrollToRow(row);
    const int top = row * favrules::kRowHeight - scroll_;
    editRow_ = row;
    editName_ = list.Schemes()[row].name;
    // Pre-increment gives each field a fresh number, so a late notice from a previous field
    // carries an older number and fails the match in OnMessage.
    editor_ = std::make_unique<NameEditor>(*this, ++edit_);
    editor_->Create({kEditorInRow.left, top + kEditorInRow.top,
                        favrules::RowWidth(ClientRect().Width()) - kEditorInRow.right, top + kEditorInRow.bottom},
        this, ui::WS_CHILD | ui::WS_VISIBLE, "FavouriteName");
    editor_->SetMaxLength(static_cast<int>(FavoriteScheme::kMaxNameBytes));
    editor_->SetText(list.Schemes()[row].name);
    // The whole name starts selected, so typing replaces it.
    editor_->SetSel(0, -1);
    editor_->SetFocus();
}

void CFavScheme::EndRename(bool accept)
{
    if (!editor_)
        return;
    // With the target gone, or with accept false, the field simply closes and the list is left
    // untouched.
    if (accept && !EditTargetGone()) {
        const std::string typed = editor_->Text();
        // The unchanged name is no conflict with itself.
        if (typed != editName_) {
            const FavoriteList::Status status = doc_.List().Rename(typed);
            if (status != FavoriteList::Status::Ok) {
                // While the modal box holds the focus, asking_ makes OnMessage ignore the field's
                // focus-loss notice, so the refused edit is not ended a second time.
                asking_ = true;
                ui::MessageBox(this, FavoriteList::MessageText(status), "Warning", ui::MB_OK | ui::MB_ICONEXCLAMATION);
                asking_ = false;
                // The field is focused again only if the edit still exists after the box closes.
                if (editor_)
                    editor_->SetFocus();
                return;
            }
        }
    }
    // The field goes after its key handler has returned.
    std::unique_ptr<NameEditor> done = std::move(editor_);
    done->Show(false);
    // The hidden field is owned by the posted task's capture, so it outlives the key handler that
    // called this.
    ui::PostTask([keep = std::shared_ptr<NameEditor>(std::move(done))] {});
    SetFocus();
    Refresh();
}
