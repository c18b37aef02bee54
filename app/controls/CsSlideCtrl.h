#pragma once
// CsSlideCtrl: a horizontal slider from a track, a thumb and a disabled-thumb
// picture, with optional limit marks. Pressing inside the active area, dragging
// to a new index and the wheel send CSN_SLIDER_MOVED with the index (the
// thumb's pixel divided by the step size); indices may pass the range.
#include "CsControl.h"
#include "SkinImage.h"
#include "SlideTrack.h"

class CsSlideCtrl : public CsControl {
public:
    bool Create(const ui::Rect& rect, ui::Window* parent, uint32_t style, int kind = 1);
    void SetImages(const SkinImage* track, const SkinImage* thumb, const SkinImage* disabledThumb);
    void SetMargins(int mx, int my);
    void SetRange(int n);
    void SetLimitPercent(int percent);
    void ShowLimitMarks()
    {
        limitMarks_ = true;
        Redraw();
    }
    void SetPosition(int v);
    int GetPosition() const { return track_.GetPosition(); }
    const SlideTrack& Track() const { return track_; }
    ui::Rect ActiveArea() const { return active_; }

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers mods) override;
    void OnMouseMove(ui::Point p, ui::Modifiers mods) override;
    void OnMouseUp(ui::Point p, ui::MouseButton b, ui::Modifiers mods) override;
    void OnMouseWheel(int delta, ui::Point p, ui::Modifiers mods) override;
    void OnCaptureLost() override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;

private:
    const SkinImage* trackImage_ = nullptr;
    const SkinImage* thumb_ = nullptr;
    const SkinImage* disabledThumb_ = nullptr;
    SlideTrack track_;
    bool dragging_ = false;
    bool limitMarks_ = false;
    int lastSent_ = 100;
    ui::Rect active_;
};
