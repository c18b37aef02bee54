/*
 * Paints FlowColumns through an off-screen image and turns clicks and pointer moves into
 * selection, scheme changes and tooltips. Painting, clicking and hovering each lay out with the
 * current client size and the same mixer, so the rectangles hit are the ones drawn.
 */
#include "FlowVisual.h"

#include "ColorSystem.h"
#include "MusicPanelRules.h"
#include "ShellObjects.h"
#include "ui/DeviceContext.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr int kOutline = 2;

ui::Rect ToRect(const FlowRect& r) { return {r.left, r.top, r.right, r.bottom}; }

const ColorSystem& Mixer()
{
    static const ColorSystem fallback;
    // Without a shell colour system, a default-made ColorSystem kept for the program's life does
    // the mixing.
    return Shell().colors ? *Shell().colors : fallback;
}
}  // namespace

ui::Image CFlowVisual::Render(const FlowColumns& columns, int width, int height, const ColorSystem& mixer)
{
    // The image is at least 1 x 1 even for an empty client; the layout still gets the given size.
    ui::Image image(std::max(width, 1), std::max(height, 1));
    ui::DeviceContext dc(image);
    dc.FillSolidRect({0, 0, image.Width(), image.Height()}, kWhite);
    for (const FlowColumns::DrawnColumn& column : columns.Layout(width, height, mixer)) {
        for (const FlowColumns::Segment& s : column.segments) dc.FillSolidRect(ToRect(s.rect), s.colour);
        if (column.index == columns.Selected()) {
            const ui::Rect a = ToRect(column.area);
            // kOutline frames, each 1 pixel further in, drawn inside the selected column's painted
            // area.
            for (int i = 0; i < kOutline; ++i) dc.FrameRect({a.left + i, a.top + i, a.right - i, a.bottom - i}, kBlack);
        }
    }
    return image;
}

void CFlowVisual::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    offscreen_ = Render(columns_, client.Width(), client.Height(), Mixer());
    dc.BitBlt(0, 0, offscreen_.Width(), offscreen_.Height(), offscreen_, 0, 0);
}

void CFlowVisual::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers)
{
    if (button != ui::MouseButton::Left)
        return;
    const ui::Rect client = ClientRect();
    const int hit = columns_.HitColumn(p.x, p.y, client.Width(), client.Height(), Mixer());
    if (hit < 0)
        return;
    const FlowColumns::Taken taken = columns_.Select(hit);
    // The selection outline is redrawn before the callback; the callback is skipped when the
    // column takes no colours.
    Invalidate();
    if (onSchemeTaken && taken.count > 0)
        onSchemeTaken(taken);
}

void CFlowVisual::OnMouseMove(ui::Point p, ui::Modifiers)
{
    const ui::Rect client = ClientRect();
    const int hit = columns_.HitColumn(p.x, p.y, client.Width(), client.Height(), Mixer());
    const std::string text = hit >= 0 ? MusicPanelRules::ColumnTip(columns_.Column(hit)) : std::string();
    if (text.empty()) {
        tip_.Hide();
        return;
    }
    // Shown again on every move: the toolkit hides it when the pointer
    // leaves, and keeps it in place while the text stays the same.
    tip_.Create(this);
    tip_.Activate(true);
    tip_.Show(text, p);
}
