/*
 * Implements a skinned horizontal slider. Position arithmetic is done by the SlideTrack member;
 * the control holds the images, the pressable rectangle active_ and the input handling. Setters
 * update track_ or active_ and redraw. A left press inside active_ starts a captured drag, during
 * which the parent is told only of indices that differ from lastSent_. The wheel and arrow keys
 * move one step and notify every time.
 */
#include "CsSlideCtrl.h"

#include <algorithm>

#include "ControlImages.h"
#include "ControlMessages.h"
#include "ui/Palette.h"
#include "ui/TabOrder.h"

bool CsSlideCtrl::Create(const ui::Rect& rect, ui::Window* parent, uint32_t style, int)
{
    if (!Window::Create(rect, parent, style, "CsSlideCtrl"))
        return false;
    ui::SetTabStop(*this);
    // Until SetMargins or SetLimitPercent narrows it, the whole client area accepts presses.
    active_ = ClientRect();
    return true;
}

void CsSlideCtrl::SetImages(const SkinImage* track, const SkinImage* thumb, const SkinImage* disabledThumb)
{
    trackImage_ = track;
    thumb_ = thumb;
    disabledThumb_ = disabledThumb;
    // The track is two pixels shorter than its picture: a 102-pixel image gives a length of 100,
    // and no valid image gives 0.
    track_.SetTrackLength(track && track->IsValid() ? track->Width() - 2 : 0);
    Redraw();
}

void CsSlideCtrl::SetRange(int n)
{
    track_.SetRange(n);
    if (n > 0)
        Enable(true);
    else
        Enable(false);
    Redraw();
}

void CsSlideCtrl::SetMargins(int mx, int)
{
    const ui::Rect client = ClientRect();
    // Only the horizontal margin is used, and it is trimmed from both sides: a 200-pixel client
    // with mx 10 gives an active span of 10 to 190. A later SetLimitPercent overwrites this.
    active_ = {mx, 0, client.right - mx, client.bottom};
    SetPosition(0);
}

void CsSlideCtrl::SetLimitPercent(int percent)
{
    track_.SetLimitPercent(percent);
    // Presses count from 0 to the limit plus 6, since OnPaint draws the right limit mark at limit
    // + 5.
    active_ = {0, 0, track_.Limit() + 6, ClientRect().bottom};
    SetPosition(0);
}

void CsSlideCtrl::SetPosition(int v)
{
    track_.SetPosition(v);
    Redraw();
}

void CsSlideCtrl::OnCaptureLost()
{
    // Disabling (or another window taking the mouse) ends a drag.
    dragging_ = false;
}

void CsSlideCtrl::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    // Everything is composed into this off-screen frame and copied to the window with the single
    // BitBlt at the end.
    ui::Image frame(client.Width(), client.Height());
    ui::DeviceContext off(frame);
    off.FillSolidRect(client, ui::Palette::kPanel);
    const SkinImage* thumb = IsDisabled() ? disabledThumb_ : thumb_;
    const int x = int(track_.Offset());
    if (!limitMarks_) {
        if (trackImage_)
            trackImage_->Draw(off, 5, 0);
        if (thumb)
            thumb->Draw(off, x, 0);
    } else {
        // With limit marks, the track and the thumb are drawn 4 pixels lower than without them,
        // and a disabled track uses a fixed archive picture.
        const SkinImage* trackImage = IsDisabled() ? &ControlImage("SLIDE_CONT_DIS") : trackImage_;
        if (trackImage)
            trackImage->Draw(off, 5, 4);
        ControlImage(IsDisabled() ? "CONTLIMIT_LEFT_DIS" : "CONTLIMIT_LEFT").Draw(off, 1, 0);
        ControlImage(IsDisabled() ? "CONTLIMIT_RIGHT_DIS" : "CONTLIMIT_RIGHT").Draw(off, track_.Limit() + 5, 0);
        if (thumb)
            thumb->Draw(off, x, 4);
    }
    ui::DrawFocusFrame(*this, off);
    dc.BitBlt(0, 0, client.Width(), client.Height(), frame, 0, 0);
}

void CsSlideCtrl::OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers)
{
    if (b != ui::MouseButton::Left || track_.StepSize() == 0 || IsDisabled())
        return;
    if (!active_.Contains(p)) {
        ReleaseCapture();
        return;
    }
    dragging_ = true;
    SetFocus();
    SetCapture();
    // Remembered, so that a drag that stays on this index sends nothing more.
    const int index = track_.SnapTo(float(p.x));
    lastSent_ = index;
    NotifyParent(CSN_SLIDER_MOVED, index);
    Redraw();
}

void CsSlideCtrl::OnMouseMove(ui::Point p, ui::Modifiers)
{
    if (!dragging_)
        return;
    // The max keeps clamp's lower bound no greater than its upper one if active_ is inverted. For
    // example, active 10..190 and x 250 give 190.
    const int x = std::clamp(p.x, active_.left, std::max(active_.left, active_.right));
    const int index = track_.SnapTo(float(x));
    if (index == lastSent_)
        return;
    lastSent_ = index;
    NotifyParent(CSN_SLIDER_MOVED, index);
    Redraw();
}

void CsSlideCtrl::OnMouseUp(ui::Point, ui::MouseButton b, ui::Modifiers)
{
    if (b != ui::MouseButton::Left)
        return;
    ReleaseCapture();
    dragging_ = false;
}

void CsSlideCtrl::OnMouseWheel(int delta, ui::Point, ui::Modifiers)
{
    if (IsDisabled() || track_.StepSize() == 0 || delta == 0)
        return;
    const float before = track_.Offset();
    // Only the sign of delta matters: offset 40, step 10 and delta -120 give 30 before snapping.
    float p = before + (delta > 0 ? track_.StepSize() : -track_.StepSize());
    // With limit marks, a step past the limit is refused outright; otherwise the offset is clamped
    // to the track length.
    if (limitMarks_ && int(p) > track_.Limit())
        return;
    p = std::clamp(p, 0.0f, float(track_.Length()));
    const int index = track_.SnapTo(p);
    // Unlike a drag, the wheel notifies even when the index is unchanged. lastSent_ is updated so
    // that a following drag compares against it.
    lastSent_ = index;
    NotifyParent(CSN_SLIDER_MOVED, index);
    Redraw();
}

// The arrows move a focused slider a step, as the wheel does.
bool CsSlideCtrl::OnKeyDown(int vk, ui::Modifiers mods)
{
    if (vk != ui::VK_LEFT && vk != ui::VK_RIGHT && vk != ui::VK_UP && vk != ui::VK_DOWN)
        return false;
    // Right and Up step forward, and Left and Down step back. The key counts as handled even when
    // the wheel handler ignores it.
    OnMouseWheel(vk == ui::VK_RIGHT || vk == ui::VK_UP ? 1 : -1, {}, mods);
    return true;
}
