/*
 * Paints the popup's row cells from SchemeRowList and turns left clicks into row selection. Cell
 * geometry comes from CellRect, while hit testing goes through SchemeRowList::RowAt with the same
 * tile size and 3-pixel gap, so clicks land on the cells as painted.
 */
#include "SchemeRgnList.h"

#include "PreviewMessages.h"
#include "ui/Palette.h"

namespace {
constexpr ui::Colour kCellBack = ui::Rgb(0x80, 0x80, 0x80);
constexpr ui::Colour kDisabled = ui::Rgb(0xC0, 0xC0, 0xC0);
constexpr ui::Colour kCurrentFrame = ui::Rgb(0x80, 0x80, 0xFF);
}  // namespace

void CSchemeRgnList::OnPaint(ui::DeviceContext& dc)
{
    dc.FillSolidRect(ClientRect(), ui::Palette::kPanel);
    for (int row = 0; row < kPlaceCount; ++row) {
        const ui::Rect cell = CellRect(row);
        // inner is the cell less its one-pixel frame.
        const ui::Rect inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
        dc.FillSolidRect(cell, ui::Palette::kLight);
        dc.FrameRect(cell, ui::Palette::kShade);
        const SchemeRow& r = rows_.Row(row);
        if (!r.enabled) {
            dc.FillSolidRect(inner, kDisabled);
            continue;
        }
        if (r.HasArea() && thumbW_ > 0 && thumbH_ > 0) {
            // The area on dark grey at thumbnail size, shrunk into the cell.
            ui::Image bitmap(thumbW_, thumbH_);
            ui::DeviceContext bdc(bitmap);
            bdc.FillSolidRect({0, 0, thumbW_, thumbH_}, kCellBack);
            // The region is filled in ShownColour, so the picked colour appears while auto-assign
            // is off.
            bdc.FillRegion(r.thumb, rows_.ShownColour(row));
            dc.StretchBlt(inner.left, inner.top, inner.Width(), inner.Height(), bitmap, 0, 0, thumbW_, thumbH_);
        } else {
            dc.FillSolidRect(inner, kCellBack);
            // A small chip of the scheme colour says which colour the row stands for.
            dc.FillSolidRect({inner.left + 4, inner.bottom - 10, inner.right - 4, inner.bottom - 4}, r.display);
        }
    }
    // The current row is framed last, over its shade frame, with a second frame one pixel inside.
    if (const int row = rows_.Current(); row >= 0) {
        const ui::Rect cell = CellRect(row);
        dc.FrameRect(cell, kCurrentFrame);
        dc.FrameRect({cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, kCurrentFrame);
    }
}

void CSchemeRgnList::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers)
{
    if (button != ui::MouseButton::Left)
        return;
    const int before = rows_.Current();
    rows_.Click(SchemeRowList::RowAt(p.x, p.y, kTile));
    // Clicking the current row, a disabled row or a gap clears the selection, which posts -1. A
    // click that leaves nothing current when nothing was current posts nothing.
    if (rows_.Current() != before)
        PostParent(WM_SLOT_SELECTED, rows_.Current());
    Invalidate();
}
