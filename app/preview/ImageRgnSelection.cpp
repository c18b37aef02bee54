#include "ImageRgnSelection.h"

#include "PreviewMessages.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"

CImageRgnSelection::~CImageRgnSelection() { KillTimer(kAntsTimer); }

void CImageRgnSelection::SetPicture(const ui::Image* reference)
{
    picker_.SetPicture(reference);
    thumbnail_.Release();
    const ThumbSize& t = picker_.Thumb();
    if (reference && t.p > 0 && t.q > 0) {
        thumbnail_.Create(t.p, t.q);
        ui::DeviceContext dc(thumbnail_);
        dc.StretchBlt(0, 0, t.p, t.q, *reference, 0, 0, reference->Width(), reference->Height());
    }
    RestartAnts();
    Invalidate();
}

void CImageRgnSelection::ShowRow(const ui::Region& image, const ui::Region& thumb, const ui::Region& outline)
{
    picker_.ShowRow(image, thumb, outline);
    RestartAnts();
    Invalidate();
}

void CImageRgnSelection::RestartAnts()
{
    KillTimer(kAntsTimer);
    if (!picker_.Outline().IsEmpty() && IsCreated())
        SetTimer(kAntsTimer, kAntsPeriodMs);
}

void CImageRgnSelection::OnTimer(uint32_t id)
{
    if (id != kAntsTimer)
        return;
    phase_ = (phase_ + 1) % 20;
    Invalidate();
}

void CImageRgnSelection::OnPaint(ui::DeviceContext& dc)
{
    dc.FillSolidRect(ClientRect(), ui::Palette::kPanel);
    if (!thumbnail_.IsValid())
        return;
    dc.BitBlt(0, 0, thumbnail_.Width(), thumbnail_.Height(), thumbnail_, 0, 0);
    // Marching ants: the outline in black and white dashes of four pixels
    // that move along by one pixel at every timer tick.
    for (const ui::Rect& r : picker_.Outline().Rects()) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x)
                dc.SetPixel(x, y, ((x + y + phase_) / 4) % 2 ? ui::Rgb(0, 0, 0) : ui::Rgb(255, 255, 255));
        }
    }
    if (!picker_.Selection().IsEmpty() && hoverMode_ != SelectionMode::Replace && pointer_.x >= 0) {
        const ui::Rect badge{pointer_.x + 10, pointer_.y + 10, pointer_.x + 21, pointer_.y + 21};
        dc.FillSolidRect(badge, ui::Palette::kLight);
        dc.FrameRect(badge, ui::Palette::kText);
        dc.FillSolidRect({badge.left + 2, badge.top + 5, badge.right - 2, badge.top + 6}, ui::Palette::kText);
        if (hoverMode_ == SelectionMode::Add)
            dc.FillSolidRect({badge.left + 5, badge.top + 2, badge.left + 6, badge.bottom - 2}, ui::Palette::kText);
    }
}

void CImageRgnSelection::OnMouseMove(ui::Point p, ui::Modifiers mods)
{
    pointer_ = p;
    const SelectionMode mode = SelectionModeFor(mods.shift, mods.alt);
    if (mode != hoverMode_ || mode != SelectionMode::Replace) {
        hoverMode_ = mode;
        Invalidate();
    }
}

void CImageRgnSelection::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods)
{
    if (button != ui::MouseButton::Left)
        return;
    picker_.SetMode(SelectionModeFor(mods.shift, mods.alt));
    const AreaPicker::Pick pick = picker_.Click(p.x, p.y, others_);
    if (!pick.onPicture)
        return;
    if (pick.outcome == SelectionOutcome::Refused) {
        ui::MessageBox(this, "This area is already selected. Please select other area.", "Preview",
            ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    if (pick.outcome == SelectionOutcome::Changed) {
        RestartAnts();
        Invalidate();
        PostParent(WM_AREA_PICKED, ui::LPARAM(pick.colour));
    }
}
