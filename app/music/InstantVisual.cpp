#include "InstantVisual.h"

#include <algorithm>

#include "ui/DeviceContext.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0;
constexpr int kOutline = 2;
}  // namespace

ui::Image CInstantVisual::Render(const InstantFrames& frames, int width, int height)
{
    ui::Image image(std::max(width, 1), std::max(height, 1));
    ui::DeviceContext dc(image);
    dc.FillSolidRect({0, 0, image.Width(), image.Height()}, kWhite);
    for (const InstantFrames::Cell& c : frames.Layout(width, height)) {
        const ui::Rect r{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom};
        dc.FillSolidRect(r, c.colour);
        if (c.item == frames.Selected()) {
            for (int i = 0; i < kOutline; ++i) dc.FrameRect({r.left + i, r.top + i, r.right - i, r.bottom - i}, kBlack);
        }
    }
    return image;
}

void CInstantVisual::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    offscreen_ = Render(frames_, client.Width(), client.Height());
    dc.BitBlt(0, 0, offscreen_.Width(), offscreen_.Height(), offscreen_, 0, 0);
}

void CInstantVisual::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers)
{
    if (button != ui::MouseButton::Left)
        return;
    const ui::Rect client = ClientRect();
    const int item = frames_.HitItem(p.x, p.y, client.Width(), client.Height());
    if (item < 0)
        return;
    frames_.Select(item);
    Invalidate();
}
