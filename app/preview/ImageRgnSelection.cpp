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
}

void CImageRgnSelection::OnCreate() { cursor_.Show(*this, chosen_); }

void CImageRgnSelection::OnMouseMove(ui::Point, ui::Modifiers mods)
{
    cursor_.Show(*this, SelectionModeFor(mods.shift, mods.alt || mods.ctrl, chosen_));
}

// A cross hair with, for adding and taking away, a plus or a minus below
// and to the right of its centre; black with a white edge so that it shows
// on any picture.
void ShowSelectionCursor(ui::Window& view, SelectionMode mode)
{
    constexpr ui::Colour kKey = ui::Rgb(255, 0, 255);
    constexpr int kSize = 32, kCentre = 10;
    ui::Image picture;
    picture.Create(kSize, kSize);
    picture.Fill(kKey);
    ui::DeviceContext dc(picture);
    auto bar = [&dc](const ui::Rect& r) {
        dc.FillSolidRect({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, ui::Rgb(255, 255, 255));
    };
    auto ink = [&dc](const ui::Rect& r) { dc.FillSolidRect(r, ui::Rgb(0, 0, 0)); };
    const ui::Rect across{kCentre - 8, kCentre, kCentre + 9, kCentre + 1};
    const ui::Rect down{kCentre, kCentre - 8, kCentre + 1, kCentre + 9};
    const ui::Rect minus{kCentre + 7, kCentre + 13, kCentre + 16, kCentre + 14};
    const ui::Rect plus{kCentre + 11, kCentre + 9, kCentre + 12, kCentre + 18};
    bar(across);
    bar(down);
    if (mode != SelectionMode::Replace)
        bar(minus);
    if (mode == SelectionMode::Add)
        bar(plus);
    ink(across);
    ink(down);
    if (mode != SelectionMode::Replace)
        ink(minus);
    if (mode == SelectionMode::Add)
        ink(plus);
    view.SetCursorPicture(picture, {kCentre, kCentre}, kKey);
}

void CImageRgnSelection::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods)
{
    if (button != ui::MouseButton::Left)
        return;
    picker_.SetMode(SelectionModeFor(mods.shift, mods.alt || mods.ctrl, chosen_));
    int px = 0, py = 0;
    if (picker_.Mode() == SelectionMode::Replace && picker_.PicturePoint(p.x, p.y, px, py)) {
        // A plain click inside another place's area is about that place: the
        // popup makes it current, and the click regrows it when the pick
        // differs (another tolerance); the same pick only chooses the place.
        for (const ui::Region* other : others_) {
            if (!other || !other->Contains({px, py}))
                continue;
            const bool same = picker_.AreaAt(px, py) == *other;
            NotifyParent(WM_AREA_ROW_AT, ui::LPARAM(uint32_t(px) | (uint32_t(py) << 16)));
            if (same)
                return;
            break;
        }
    }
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
