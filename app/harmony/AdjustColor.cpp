/*
 * Paints the colour edit picture and forwards mouse input to the ColorAdjustment set by SetRules;
 * with none set it paints only the panel background and ignores input. Each accepted press or drag
 * notifies the parent and repaints, and capture is held from a left press until release.
 */
#include "AdjustColor.h"

#include "ControlImages.h"
#include "ControlMessages.h"
#include "ProgramPlaces.h"
#include "SkinArchive.h"
#include "SkinImage.h"
#include "ui/Palette.h"

namespace {

// Indexed by adjustMode; modes 3 and 4 share the bar frame, and mode 0 names none.
constexpr const char* kFrames[5] = {"", "Edit_Hls", "Edit_Hsv", "Edit_Bar", "Edit_Bar"};
constexpr int kMarkerHalf = 4, kThumbHalf = 5;
constexpr int kBar1MarkerY = 46, kBar2MarkerY = 105;

}  // namespace

void CAdjustColor::OnPaint(ui::DeviceContext& dc)
{
    // Pixels that PixelColor declines keep what lies below.
    dc.FillSolidRect(kSize, ui::Palette::kPanel);
    if (!rules_)
        return;
    const int mode = rules_->adjustMode;
    SkinImage frame;
    if (frame.CopyBitmap(SkinArchive::Cached(Program().ImageFolder() + "Image2.cif").Get(kFrames[mode])))
        frame.Draw(dc, 0, 0);
    for (int y = 0; y < kSize.bottom; ++y) {
        for (int x = 0; x < kSize.right; ++x) {
            uint32_t c = 0;
            if (rules_->PixelColor(x, y, c))
                dc.SetPixel(x, y, c);
        }
    }
    // Modes 0 to 2 show one point marker; the others show two thumbs, each centred on its bar's
    // marker x.
    if (mode <= 2) {
        const auto [mx, my] = rules_->MarkerPoint();
        ControlImage("SUB_PT").Draw(dc, mx - kMarkerHalf, my - kMarkerHalf);
    } else {
        ControlImage("THUMB_ON").Draw(dc, rules_->bar1Marker - kThumbHalf, kBar1MarkerY);
        ControlImage("THUMB_ON").Draw(dc, rules_->bar2Marker - kThumbHalf, kBar2MarkerY);
    }
}

void CAdjustColor::Changed()
{
    NotifyParent(CSN_ADJUST_CHANGED, rules_->currentColor);
    Invalidate();
}

void CAdjustColor::OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers)
{
    if (!rules_ || b != ui::MouseButton::Left || !rules_->Press(p.x, p.y))
        return;
    SetCapture();
    Changed();
}

void CAdjustColor::OnMouseMove(ui::Point p, ui::Modifiers)
{
    if (rules_ && rules_->Dragging() && rules_->Drag(p.x, p.y))
        Changed();
}

void CAdjustColor::OnMouseUp(ui::Point, ui::MouseButton, ui::Modifiers)
{
    if (rules_)
        rules_->Release();
    ReleaseCapture();
}

// Capture is already gone here, so only the drag ends.
void CAdjustColor::OnCaptureLost()
{
    if (rules_)
        rules_->Release();
}
