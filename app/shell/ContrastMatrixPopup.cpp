/*
 * Builds and paints a popup grid of contrast figures for a list of colours. Open builds a
 * ContrastMatrix from the colours, works out the window rectangle from its size and the cell
 * constants, creates the popup only if it does not exist yet, then shows and repaints it. OnPaint
 * draws colour swatches along the top and left edges, then fills each cell i, j with the row's
 * colour as text on the column's colour, plus the matrix's ratio text and APCA text. Cell gives
 * the pixel rectangle that both use.
 */
#include "ContrastMatrixPopup.h"

#include <cmath>

#include "ui/Palette.h"

namespace {

constexpr int kMarginPoints = 8;
constexpr unsigned kTextFormat = ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE;

}  // namespace

ui::Rect ContrastMatrixPopup::Cell(int i, int j)
{
    // For example, Cell(1, 2) gives left = 20 + 2 * 98 = 216 and top = 20 + 30 = 50, so the
    // rectangle is {216, 50, 314, 80}.
    const int left = kHeaderSize + j * kCellWidth, top = kHeaderSize + i * kCellHeight;
    return {left, top, left + kCellWidth, top + kCellHeight};
}

bool ContrastMatrixPopup::Open(ui::Window* owner, ui::Point at, const std::vector<uint32_t>& colors)
{
    matrix_ = ContrastMatrix(colors.data(), static_cast<int>(colors.size()));
    const int n = matrix_.Size();
    // With three colours the width is 20 + 3 * 98 + 1 = 315, covering the header, the cells and
    // one extra pixel.
    const ui::Rect r{at.x, at.y, at.x + kHeaderSize + n * kCellWidth + 1, at.y + kHeaderSize + n * kCellHeight + 1};
    // An existing popup is reused, and only matrix_ and the repaint change.
    if (!IsCreated() && !CreatePopup(r, owner, "ContrastMatrix"))
        return false;
    Show(true);
    Invalidate();
    return true;
}

void ContrastMatrixPopup::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    dc.FillSolidRect(client, ui::Palette::kPanel);
    dc.FrameRect(client, ui::Palette::kShade);
    dc.SetFont("Arial", kMarginPoints);
    dc.SetBkMode(ui::BkMode::Transparent);
    const int n = matrix_.Size();
    for (int k = 0; k < n; ++k) {
        // Swatches name the rows and columns.
        const ui::Rect column = Cell(0, k), row = Cell(k, 0);
        dc.FillSolidRect({column.left + 2, 3, column.right - 2, kHeaderSize - 3}, matrix_.Color(k));
        dc.FrameRect({column.left + 2, 3, column.right - 2, kHeaderSize - 3}, ui::Palette::kShade);
        dc.FillSolidRect({3, row.top + 2, kHeaderSize - 3, row.bottom - 2}, matrix_.Color(k));
        dc.FrameRect({3, row.top + 2, kHeaderSize - 3, row.bottom - 2}, ui::Palette::kShade);
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const ui::Rect cell = Cell(i, j);
            const ui::Rect sample{cell.left + 2, cell.top + 2, cell.left + 2 + kSampleWidth, cell.bottom - 2};
            const int middle = (cell.top + cell.bottom) / 2;
            dc.FillSolidRect(sample, matrix_.Color(j));
            dc.SetTextColor(matrix_.Color(i));
            dc.DrawText("Aa", sample, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
            dc.SetTextColor(matrix_.Marks(i, j).aaLarge ? ui::Palette::kText : ui::Palette::kTextFaint);
            dc.DrawText(matrix_.CellText(i, j), {sample.right + 4, cell.top + 1, cell.right, middle}, kTextFormat);
            // APCA asks about Lc 45 for large text and 60 for body text.
            dc.SetTextColor(std::abs(matrix_.Apca(i, j)) >= 45 ? ui::Palette::kText : ui::Palette::kTextFaint);
            dc.DrawText(
                matrix_.ApcaCellText(i, j), {sample.right + 4, middle, cell.right, cell.bottom - 1}, kTextFormat);
            // A one-pixel rule along each cell's bottom edge separates the rows.
            dc.FillSolidRect({cell.left, cell.bottom - 1, cell.right, cell.bottom}, ui::Palette::kRule);
        }
    }
}
