#pragma once
// CFlowVisual: the flow visualiser, a child window of the music panel. Draws
// its FlowColumns into an off-screen image the size of the client and copies it
// to the window; a click on a column with voices makes that column's colours
// the program's scheme and reports it through onSchemeTaken.
#include <array>
#include <cstdint>
#include <functional>

#include "FlowColumns.h"
#include "ui/Image.h"
#include "ui/ToolTip.h"
#include "ui/Window.h"

class ColorSystem;

class CFlowVisual : public ui::Window {
public:
    FlowColumns& Columns() { return columns_; }
    const FlowColumns& Columns() const { return columns_; }
    void Redraw() { Invalidate(); }
    const ui::ToolTip& Tip() const { return tip_; }

    // Called with the seven colours of a clicked column, in the configured order.
    std::function<void(const FlowColumns::Taken&)> onSchemeTaken;

    // The picture of the columns for a client of width x height.
    static ui::Image Render(const FlowColumns& columns, int width, int height, const ColorSystem& mixer);

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;
    // Over a column: its voices' notes in a tooltip.
    void OnMouseMove(ui::Point p, ui::Modifiers mods) override;

private:
    FlowColumns columns_;
    ui::ToolTip tip_;
    ui::Image offscreen_;
};
