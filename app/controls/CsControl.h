#pragma once
// CsControl: what every skinned control shares.
//
// Enabled state: the window's own (ui::Window::EnableWindow; Enable is the same
// call under the control's own name). Disabling takes the mouse capture away,
// which ends a press or drag in progress (OnCaptureLost), and repaints the
// control in its disabled picture; there is no second flag to keep in step.
//
// Keyboard: buttons, check boxes and sliders are tab stops (ui/TabOrder.h);
// Space presses a focused button or check box, the arrows move a slider.
//
// Notifications follow the one rule written in ControlMessages.h: wParam is
// always the control, values the user is choosing are sent, button and check
// box actions are posted, and changes made by the program notify nobody.
#include "ui/Window.h"

class CsControl : public ui::Window {
public:
    void Enable(bool enable) { EnableWindow(enable); }
    bool IsDisabled() const { return !IsWindowEnabled(); }
    // Paints now from the control's state (also for owners that change a
    // control's attribute directly, like a static control's image).
    void Redraw()
    {
        Invalidate();
        UpdateWindow();
    }

protected:
    void OnEnable(bool) override { Redraw(); }
    // The focus frame a control shows while Tab has put the keyboard on it.
    void OnSetFocus() override { Invalidate(); }
    void OnKillFocus() override { Invalidate(); }
};
