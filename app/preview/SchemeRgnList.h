#pragma once
// CSchemeRgnList: the seven rows of the coloration-area popup, side by side.
// An enabled row shows its area in its colour on dark grey, shrunk into the
// cell; a disabled row is a grey cell; the current row has a light blue
// double frame. A click that changes the current row posts WM_SLOT_SELECTED
// with the row (-1: none). The rows themselves live in SchemeRowList.
#include "SchemeRowList.h"
#include "ui/Window.h"

class CSchemeRgnList : public ui::Window {
public:
    static constexpr int kTile = 51;

    explicit CSchemeRgnList(const MonitorState& monitor) : rows_(monitor) { }
    SchemeRowList& Rows() { return rows_; }
    const SchemeRowList& Rows() const { return rows_; }
    // The thumbnail size the rows' thumbnail areas are counted in.
    void SetThumbnailSize(int p, int q)
    {
        thumbW_ = p;
        thumbH_ = q;
    }
    static ui::Rect CellRect(int row) { return {row * (kTile + 3), 0, row * (kTile + 3) + kTile, kTile}; }

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;

private:
    SchemeRowList rows_;
    int thumbW_ = 0, thumbH_ = 0;
};
