#pragma once
// CColorSpace: the colour circle of the harmony chord window. A hue ring with
// the current chord's notes as markers and, inside it, the lightness and
// saturation triangle (HLS display) or the saturation and value triangle (HSV
// display) of the current hue, optionally shown quantised. Dragging on the ring
// turns the base hue; clicking or dragging in the triangle sets lightness and
// saturation. Every mouse change sends CSN_SPACE_CHANGED to the parent.
//
// The state is a chord record whose baseHue, lightness and saturation are the
// circle's own; the owner reads and writes it whole.
#include <vector>

#include "ChordDef.h"
#include "CircleRules.h"
#include "SchemeState.h"
#include "ui/Window.h"

class ColorSystem;

class CColorSpace : public ui::Window {
public:
    static constexpr int kSize = 184;
    static constexpr int kQuantizeNone = 4;

    void SetState(const ChordDef& state);
    const ChordDef& GetState() const { return state_; }
    void SetSpaceMode(int mode);
    int SpaceMode() const { return spaceMode_; }
    // 0 web-safe, 1 and 2 the two colour tables, 3 16-bit, 4 none.
    void SetQuantizeKind(int kind);
    // The marker's place in the triangle.
    circle::Point Marker() const;
    // The scheme whose first colour the circle shows the values of; they
    // follow it.
    void UseScheme(SchemeModel& scheme);
    // The colour whose values the circle shows (by default the scheme's first).
    void SetShownColour(uint32_t colour)
    {
        shownColour_ = colour;
        hasShownColour_ = true;
        Invalidate();
    }
    // The colour the triangle shows at a pixel of the control (black outside).
    uint32_t TriangleColour(int x, int y) const;

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers mods) override;
    void OnMouseMove(ui::Point p, ui::Modifiers mods) override;
    void OnMouseUp(ui::Point p, ui::MouseButton b, ui::Modifiers mods) override;

private:
    uint32_t Quantized(uint32_t colour) const;
    void TakeTrianglePoint(int x, int y);
    void Changed();

    ChordDef state_;
    int spaceMode_ = 0;
    int quantizeKind_ = kQuantizeNone;
    std::vector<uint32_t> palette_;  // the colour table of kinds 1 and 2
    bool markerSet_ = false;
    circle::Point marker_{0, 0};
    bool dragging_ = false;
    bool dragTriangle_ = false;
    const SchemeModel* scheme_ = nullptr;
    SchemeFollower follower_;
    uint32_t shownColour_ = 0;
    bool hasShownColour_ = false;
};
