/*
 * Paints one owner-drawn list item: it fills the item's rectangle with the accent or field colour
 * depending on selection. It then draws the text left-aligned on one line, 2 pixels in from the
 * left, in Arial at the given point size.
 */
#include "DrawListItem.h"
#include "ui/Palette.h"

void DrawListItem(const ui::ListItemDraw& item, const ui::ListControl&, bool selected, int points)
{
    ui::DeviceContext& dc = *item.dc;
    const ui::Colour back = selected ? ui::Palette::kAccent : ui::Palette::kField;
    dc.FillSolidRect(item.rect, back);
    dc.SetFont("Arial", points);
    dc.SetBkMode(ui::BkMode::Opaque);
    dc.SetBkColor(back);
    dc.SetTextColor(selected ? ui::Palette::kOnAccent : ui::Palette::kFieldText);
    dc.DrawText(item.text, {item.rect.left + 2, item.rect.top, item.rect.right, item.rect.bottom},
        ui::DT_LEFT | ui::DT_SINGLELINE);
}
