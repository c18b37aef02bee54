/*
 * A window that wraps MetaObjectPicker. It scales the picker's rendered picture into a thumbnail
 * bitmap and paints the current row's frames over it. A left click sets the mode from the modifier
 * keys and passes the click to the picker. Refused clicks are reported in a message box, and a
 * changed selection is posted to the parent with the clicked colour.
 */
#include "MetaObjectSelection.h"

#include "ImageRgnSelection.h"
#include "PreviewMessages.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"

void CMetaObjectSelection::SetDrawing(const MetaDocument* drawing)
{
    picker_.SetDrawing(drawing);
    thumbnail_.Release();
    const ThumbSize& t = picker_.Thumb();
    // Without a drawing or with a zero-sized thumbnail, no bitmap is made and OnPaint only fills
    // the background.
    if (picker_.HasDrawing() && t.p > 0 && t.q > 0) {
        thumbnail_.Create(t.p, t.q);
        ui::DeviceContext dc(thumbnail_);
        const ui::Image& picture = picker_.Picture();
        dc.StretchBlt(0, 0, t.p, t.q, picture, 0, 0, picture.Width(), picture.Height());
    }
    Invalidate();
}

void CMetaObjectSelection::ShowRow(int row)
{
    picker_.SetRow(row);
    Invalidate();
}

void CMetaObjectSelection::Clear()
{
    picker_.Clear();
    Invalidate();
}

void CMetaObjectSelection::OnPaint(ui::DeviceContext& dc)
{
    dc.FillSolidRect(ClientRect(), ui::Palette::kPanel);
    if (!thumbnail_.IsValid())
        return;
    dc.BitBlt(0, 0, thumbnail_.Width(), thumbnail_.Height(), thumbnail_, 0, 0);
    // Frames are in thumbnail pixels, the same coordinates as the bitmap drawn at (0, 0).
    for (const ui::Rect& r : picker_.Frames().Rects()) dc.FillSolidRect(r, kFrame);
}

void CMetaObjectSelection::OnCreate() { cursor_.Show(*this, chosen_); }

void CMetaObjectSelection::OnMouseMove(ui::Point, ui::Modifiers mods)
{
    // The same mode call is used as in OnMouseDown, so the cursor shows the mode a click would
    // use.
    cursor_.Show(*this, SelectionModeFor(mods.shift, mods.alt || mods.ctrl, chosen_));
}

void CMetaObjectSelection::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods)
{
    if (button != ui::MouseButton::Left)
        return;
    picker_.SetMode(SelectionModeFor(mods.shift, mods.alt || mods.ctrl, chosen_));
    const MetaObjectPicker::Pick pick = picker_.Click(p.x, p.y);
    if (!pick.onPicture)
        return;
    if (pick.outcome == MetaObjectPicker::Outcome::NoObject) {
        ui::MessageBox(this, "This area can not be selected. Please select other area.", "Preview",
            ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    if (pick.outcome == MetaObjectPicker::Outcome::Taken) {
        ui::MessageBox(this, "This area is already selected. Please select other area.", "Preview",
            ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    // An Unchanged click neither repaints nor notifies the parent.
    if (pick.outcome == MetaObjectPicker::Outcome::Changed) {
        Invalidate();
        PostParent(WM_AREA_PICKED, ui::LPARAM(pick.colour));
    }
}
