#pragma once
// CInstantVisual: the instant visualiser, a child window of the music panel.
// Draws the shown frame of its InstantFrames as stripes or tiles into an
// off-screen image and copies it to the window; a click marks a voice.
#include "InstantFrames.h"
#include "ui/Image.h"
#include "ui/Window.h"

class CInstantVisual : public ui::Window {
public:
    InstantFrames& Frames() { return frames_; }
    const InstantFrames& Frames() const { return frames_; }
    void Redraw() { Invalidate(); }

    static ui::Image Render(const InstantFrames& frames, int width, int height);

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;

private:
    InstantFrames frames_;
    ui::Image offscreen_;
};
