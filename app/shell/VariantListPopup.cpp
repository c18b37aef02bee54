/*
 * Shows a VariantChoice as a popup list and turns a left click on a row into onPick. Open sizes
 * the window from the choice, OnPaint lays out the rows from VariantChoice's constants, and
 * OnMouseDown asks the choice which scheme the clicked height maps to.
 */
#include "VariantListPopup.h"

#include "ui/Palette.h"

namespace {

constexpr int kTextPoints = 8;
constexpr unsigned kTextFormat = ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE;

}  // namespace

bool VariantListPopup::Open(ui::Window* owner, ui::Point at, VariantChoice choice)
{
    choice_ = std::move(choice);
    const ui::Rect r{at.x, at.y, at.x + VariantChoice::kWidth, at.y + choice_.Height()};
    // The window is made once and then reused: later calls only move, show and repaint it.
    if (!IsCreated() && !CreatePopup(r, owner, "VariantList"))
        return false;
    MoveWindow(r);
    Show(true);
    Invalidate();
    return true;
}

void VariantListPopup::OnPaint(ui::DeviceContext& dc)
{
    using C = VariantChoice;
    const ui::Rect client = ClientRect();
    dc.FillSolidRect(client, ui::Palette::kPanel);
    dc.FrameRect(client, ui::Palette::kShade);
    dc.SetFont("Arial", kTextPoints);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ui::Palette::kText);
    // With no rows, one faint line of VariantChoice's text fills the first row's place.
    if (choice_.Rows().empty()) {
        dc.SetTextColor(ui::Palette::kTextFaint);
        dc.DrawText(C::kNothingText,
            {C::kMargin * 2, C::kMargin, client.right - C::kMargin, C::kMargin + C::kRowHeight}, kTextFormat);
        return;
    }
    // Every row has the scheme's number of colours: the texts line up after them.
    const int textLeft = C::kMargin * 3 + int(choice_.Rows()[0].colors.size()) * C::kBoxStep;
    for (size_t i = 0; i < choice_.Rows().size(); ++i) {
        const C::Row& row = choice_.Rows()[i];
        // Rows stack down from the top margin; for instance, with a margin of 4 and rows of 20,
        // row 2 starts at y 44.
        const int top = C::kMargin + int(i) * C::kRowHeight;
        const int boxTop = top + (C::kRowHeight - C::kBoxSize) / 2;
        for (size_t k = 0; k < row.colors.size(); ++k) {
            const int left = C::kMargin * 2 + int(k) * C::kBoxStep;
            const ui::Rect box{left, boxTop, left + C::kBoxSize, boxTop + C::kBoxSize};
            dc.FillSolidRect(box, row.colors[k]);
            dc.FrameRect(box, ui::Palette::kShade);
        }
        dc.DrawText(row.text, {textLeft, top, client.right - C::kMargin, top + C::kRowHeight}, kTextFormat);
        // A one-pixel rule on each row's bottom line separates it from the next row; the last row
        // has none.
        if (i + 1 < choice_.Rows().size())
            dc.FillSolidRect({C::kMargin, top + C::kRowHeight - 1, client.right - C::kMargin, top + C::kRowHeight},
                ui::Palette::kRule);
    }
}

void VariantListPopup::OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers)
{
    if (b != ui::MouseButton::Left)
        return;
    const std::optional<FavoriteScheme> picked = choice_.Pick(choice_.RowAt(p.y));
    // A click that picks nothing leaves the list open and unchanged.
    if (!picked)
        return;
    // The list is hidden before onPick runs, and onPick may be unset.
    Show(false);
    if (onPick)
        onPick(*picked);
}
