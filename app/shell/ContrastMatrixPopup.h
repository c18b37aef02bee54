#pragma once
// ContrastMatrixPopup: the WCAG contrast of every pair of the shown scheme
// colours and white and black, as a popup over the main window that closes on
// a click outside or Escape. Each cell shows a text sample in the row's colour
// on the column's colour, the ratio and the highest marks passed (AAA, AA,
// AA-large or "-") and under them the APCA Lc of that text on that colour; the
// numbers and marks come from ContrastMatrix.
#include <cstdint>
#include <vector>

#include "ContrastMatrix.h"
#include "ui/Window.h"

class ContrastMatrixPopup : public ui::Window {
public:
    static constexpr int kHeaderSize = 20, kCellWidth = 98, kCellHeight = 30, kSampleWidth = 22;

    // Opens at `screenTopLeft` for colours 0x00BBGGRR; replaces what is shown
    // when already open.
    bool Open(ui::Window* owner, ui::Point screenTopLeft, const std::vector<uint32_t>& colors);
    const ContrastMatrix& Matrix() const { return matrix_; }
    // The cell of row i, column j in the popup's client pixels.
    static ui::Rect Cell(int i, int j);

protected:
    void OnPaint(ui::DeviceContext& dc) override;

private:
    ContrastMatrix matrix_{nullptr, 0};
};
