#pragma once
// CFreePicker: takes a colour from anywhere on the screen for the preview. It
// covers the screen with a picture of it and captures the mouse; a left click
// posts WM_PREVIEW_SCREENPICK (wParam the picker, lParam the pixel's colour,
// black included) to the owner; Escape or the right button cancels with lParam
// kScreenPickCancelled. Where the desktop does not show its pixels to programs
// (Wayland), it says so in a message and cancels at once.
#include <functional>

#include "ui/Desktop.h"
#include "ui/Window.h"

constexpr uint32_t WM_PREVIEW_SCREENPICK = 0x041E;
constexpr long kScreenPickCancelled = -1;

class CFreePicker : public ui::Window {
public:
    using PixelReader = std::function<ui::ScreenPixels(const ui::Rect&)>;

    ~CFreePicker() override;
    // False (after the message and the cancel) when the screen cannot be read.
    bool Open(ui::Window* owner, PixelReader reader = ui::ReadScreenPixels);

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers mods) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;

private:
    void Finish(long result);

    ui::Window* owner_ = nullptr;
    ui::ScreenPixels screen_;
    bool finished_ = false;
};
