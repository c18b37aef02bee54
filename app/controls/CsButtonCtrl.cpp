/*
 * A push button that draws one of three pictures by its enabled and pressed state and posts its
 * press, click and release to the parent. A left press takes the mouse capture and sets pressed_.
 * The matching release, or the loss of capture, ends the press through EndPress, which posts
 * CSN_BUTTON_RELEASED each time. Space and Enter post the whole press, click and release sequence
 * at once, without showing the pressed picture.
 */
#include "CsButtonCtrl.h"

#include "ControlMessages.h"
#include "ui/TabOrder.h"

bool CsButtonCtrl::Create(const ui::Rect& rect, ui::Window* parent, uint32_t style, int kind)
{
    kind_ = kind;
    if (!Window::Create(rect, parent, style, "CsButtonCtrl"))
        return false;
    ui::SetTabStop(*this);
    return true;
}

void CsButtonCtrl::SetImages(const SkinImage* pressed, const SkinImage* normal, const SkinImage* disabled)
{
    pressedImage_ = pressed;
    normalImage_ = normal;
    disabledImage_ = disabled;
    Redraw();
}

void CsButtonCtrl::OnPaint(ui::DeviceContext& dc)
{
    // Without a pressed picture the control paints nothing, not even its focus frame.
    if (!pressedImage_)
        return;
    const SkinImage* image = IsDisabled() ? disabledImage_ : pressed_ ? pressedImage_ : normalImage_;
    if (image)
        image->Draw(dc, 0, 0);
    ui::DrawFocusFrame(*this, dc);
}

void CsButtonCtrl::EndPress(bool clicked)
{
    pressed_ = false;
    PostParent(CSN_BUTTON_RELEASED, clicked ? 1 : 0);
}

void CsButtonCtrl::OnMouseDown(ui::Point, ui::MouseButton b, ui::Modifiers)
{
    if (IsDisabled() || b != ui::MouseButton::Left)
        return;
    SetFocus();
    SetCapture();
    pressed_ = true;
    Redraw();
    PostParent(CSN_BUTTON_PRESSED, 0);
}

void CsButtonCtrl::OnMouseUp(ui::Point p, ui::MouseButton b, ui::Modifiers)
{
    if (IsDisabled() || b != ui::MouseButton::Left)
        return;
    ReleaseCapture();
    // Capture is released even when no press is under way; only a press started here can end in a
    // click or a release notice.
    if (!pressed_)
        return;
    const bool clicked = ClientRect().Contains(p);
    if (clicked) {
        // clickFlag_ is static, so it alternates 1, 0, 1 over the clicks of all push buttons
        // together: a click on one button and then on another posts 1 and then 0.
        clickFlag_ ^= 1;
        PostParent(CSN_BUTTON_CLICKED, clickFlag_);
    }
    EndPress(clicked);
    Redraw();
}

void CsButtonCtrl::OnCaptureLost()
{
    // Another window took the mouse: the press cannot end in a click.
    if (pressed_) {
        EndPress(false);
        Redraw();
    }
}

// Space or Enter on a focused button is a whole click.
bool CsButtonCtrl::OnKeyDown(int vk, ui::Modifiers)
{
    if (vk != ui::VK_RETURN || IsDisabled())
        return false;
    OnChar(ui::kSpaceChar);
    return true;
}

void CsButtonCtrl::OnChar(char32_t ch)
{
    // Ignored while a mouse press is under way, so a key never mixes its own press sequence into a
    // mouse one.
    if (ch != ui::kSpaceChar || IsDisabled() || pressed_)
        return;
    PostParent(CSN_BUTTON_PRESSED, 0);
    clickFlag_ ^= 1;
    PostParent(CSN_BUTTON_CLICKED, clickFlag_);
    EndPress(true);
}
