/*
 * A check box, radio button or two-way button whose kind bits choose what a click does: Press
 * turns a click, a double click or Space into a new state and a posted notification. Each control
 * joins a ControlGroup when created and leaves it when destroyed, and radio and two-way presses
 * clear the other members through SetState.
 */
#include "CsCheckCtrl.h"

#include "ControlMessages.h"
#include "ui/TabOrder.h"

CsCheckCtrl::~CsCheckCtrl() { group_.Leave(this); }

bool CsCheckCtrl::Create(const ui::Rect& rect, ui::Window* parent, uint32_t style, int kind)
{
    kind_ = kind;
    SetAcceptsDoubleClicks(true);
    if (!Window::Create(rect, parent, style, "CsCheckCtrl"))
        return false;
    group_.Join(this, kind & kGroupMember, kind & kGroupEnd);
    ui::SetTabStop(*this);
    return true;
}

std::vector<CsCheckCtrl*> CsCheckCtrl::Group() const
{
    std::vector<CsCheckCtrl*> others;
    for (CsCheckCtrl* m : group_.Members())
        if (m != this)
            others.push_back(m);
    return others;
}

void CsCheckCtrl::SetImages(const SkinImage* on, const SkinImage* off, const SkinImage* disabled)
{
    onImage_ = on;
    offImage_ = off;
    disabledImage_ = disabled;
    Redraw();
}

void CsCheckCtrl::OnPaint(ui::DeviceContext& dc)
{
    if (!onImage_)
        return;
    const SkinImage* image = IsDisabled() ? disabledImage_ : state_ == 0 ? offImage_ : onImage_;
    if (image)
        image->Draw(dc, 0, 0);
    ui::DrawFocusFrame(*this, dc);
}

void CsCheckCtrl::SetState(int state, bool clearGroup)
{
    // Only radio and two-way kinds clear the group; a state outside 0..2 is ignored, but the group
    // is still cleared and the control redrawn.
    if (clearGroup && (kind_ & (kRadio | kTwoWay)))
        for (CsCheckCtrl* other : Group()) {
            other->state_ = 0;
            other->Redraw();
        }
    if (state >= 0 && state <= 2)
        state_ = state;
    Redraw();
}

void CsCheckCtrl::Press()
{
    if (kind_ & kToggle) {
        // Toggle flips between 0 and 1; a state of 2 set by the program also goes to 1.
        state_ = state_ == 1 ? 0 : 1;
        PostParent(CSN_CHECK_CHANGED, state_);
        Redraw();
    } else if (kind_ & kRadio) {
        PostParent(CSN_CHECK_CHANGED, 1);
        SetState(1, true);
    } else if (kind_ & kTwoWay) {
        // Two-way: secondChoice_ false gives state 2, which clears the rest of the group; true
        // gives 1, which leaves the others as they are.
        const int state = secondChoice_ ? 1 : 2;
        PostParent(CSN_CHECK_ALT, state);
        SetState(state, state == 2);
    }
}

void CsCheckCtrl::OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers)
{
    if (IsDisabled() || b != ui::MouseButton::Left)
        return;
    SetCapture();
    if (ClientRect().Contains(p))
        Press();
}

void CsCheckCtrl::OnMouseUp(ui::Point, ui::MouseButton b, ui::Modifiers)
{
    if (b == ui::MouseButton::Left)
        ReleaseCapture();
}

void CsCheckCtrl::OnDoubleClick(ui::Point p, ui::MouseButton b, ui::Modifiers)
{
    if (IsDisabled() || b != ui::MouseButton::Left)
        return;
    if (kind_ & kRadio) {
        if (ClientRect().Contains(p))
            PostParent(CSN_CHECK_DBLCLK, 0);
    } else if (kind_ & (kToggle | kTwoWay)) {
        Press();
    }
}

// Space on a focused box is a click on it.
void CsCheckCtrl::OnChar(char32_t ch)
{
    if (ch == ui::kSpaceChar && !IsDisabled())
        Press();
}
