#pragma once
// CColorPicker: a popup for choosing one colour for the preview: the colour
// circle with the colour's hue marked, HLS and HSV displays, the new and the
// initial colour side by side, and the colour's values in HSV, Lab, RGB, CMYK
// and hexadecimal, which also take typed values. OK posts WM_PREVIEW_PICKED
// (wParam the picker, lParam the colour) to the owner.
#include "ColorSpace.h"
#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "CsColorFields.h"
#include "ui/Window.h"

constexpr uint32_t WM_PREVIEW_PICKED = 0x041D;

class CColorPicker : public ui::Window {
public:
    enum Field { H, S, V, L, A, B, R, G, Bl, C, M, Y, K, Hex, OkL, OkC, OkH, kFieldCount };
    static constexpr int kWidth = 345, kHeight = 250;

    ~CColorPicker() override;
    // `rect` in screen pixels is the client area.
    bool Open(const ui::Rect& rect, ui::Window* owner, uint32_t colour);
    uint32_t Colour() const { return colour_; }
    CsEditCtrl& FieldCtrl(Field f) { return fields_.Field(f); }
    CsButtonCtrl& OkButton() { return ok_; }
    CColorSpace& Circle() { return circle_; }

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;

private:
    void SetColour(uint32_t colour, float noteHue, int keepGroup);
    void Typed(int group);

    CColorSpace circle_;
    CsCheckCtrl hlsRadio_, hsvRadio_;
    CsColorFields fields_;
    CsButtonCtrl ok_;
    SkinImage radioImages_[2][2];
    ui::Window* owner_ = nullptr;
    uint32_t colour_ = 0x0000FF, initial_ = 0x0000FF;
};
