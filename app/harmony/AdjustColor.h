#pragma once
// CAdjustColor: the picture of the colour edit window (200 x 120). It paints
// the current mode's picture from the ColorAdjustment it is given (frame image
// from the skin, pixels computed), its markers, and turns presses and drags
// into calls on the rules; each colour it yields goes to the parent as
// CSN_ADJUST_CHANGED with the colour in lParam.
#include "ColorAdjustment.h"
#include "ui/Window.h"

class CAdjustColor : public ui::Window {
public:
    static constexpr ui::Rect kSize{0, 0, 200, 120};
    void SetRules(ColorAdjustment* rules) { rules_ = rules; }

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers mods) override;
    void OnMouseMove(ui::Point p, ui::Modifiers mods) override;
    void OnMouseUp(ui::Point p, ui::MouseButton b, ui::Modifiers mods) override;
    void OnCaptureLost() override;

private:
    void Changed();
    ColorAdjustment* rules_ = nullptr;
};
