/*
 * Paints and edits the colour circle control: the hue ring, the note markers, the HLS or HSV
 * triangle and two value texts, all laid out by the circle rules. state_ holds the base hue, the
 * note offsets, lightness and saturation. A press on the ring sets the hue, and a press or drag in
 * the triangle sets lightness and saturation; each is followed by a repaint and a
 * CSN_SPACE_CHANGED notice to the parent. The triangle marker uses marker_ after a click and is
 * otherwise searched from state_; SetState, SetSpaceMode and SetQuantizeKind clear that cached
 * point.
 */
#include "ColorSpace.h"

#include <cmath>
#include <cstdio>

#include "ColorSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "ProgramPlaces.h"
#include "SchemeState.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "SkinArchive.h"
#include "SkinImage.h"
#include "ui/Palette.h"

namespace {

// Value texts: (first, second) rectangles of each display.
constexpr ui::Rect kHlsTexts[2] = {{99, 38, 119, 50}, {99, 134, 119, 146}};
constexpr ui::Rect kHsvTexts[2] = {{108, 96, 128, 108}, {108, 117, 128, 129}};
constexpr ui::Colour kMarkerKey = ui::Palette::kSkinKey;
constexpr ui::Colour kTextBack = ui::Rgb(224, 224, 224);

const SkinImage* Background(int mode)
{
    // One image per display mode, loaded on first use, so mode must be 0 or 1. A failed load
    // leaves the image invalid, so later calls try again and return null meanwhile.
    static SkinImage images[2];
    SkinImage& image = images[mode];
    if (!image.IsValid()) {
        const char* name = mode ? "Circle_HSV" : "Circle_HLS";
        image.CopyBitmap(SkinArchive::Cached(Program().ImageFolder() + "Image2.cif").Get(name));
    }
    return image.IsValid() ? &image : nullptr;
}

}  // namespace

void CColorSpace::UseScheme(SchemeModel& scheme)
{
    scheme_ = &scheme;
    follower_.Follow(scheme, [this](const SchemeState&) {
        // Scheme changes can arrive before the window exists, so repainting waits until it is
        // created.
        if (IsCreated())
            Invalidate();
    });
}

void CColorSpace::SetState(const ChordDef& state)
{
    state_ = state;
    markerSet_ = false;
    Invalidate();
}

void CColorSpace::SetSpaceMode(int mode)
{
    spaceMode_ = mode ? 1 : 0;
    markerSet_ = false;
    Invalidate();
}

void CColorSpace::SetQuantizeKind(int kind)
{
    // Kinds outside 0..kQuantizeNone fall back to no quantizing; only kinds 1 and 2 read a palette
    // block, which SimulateColor then uses.
    quantizeKind_ = (kind >= 0 && kind <= kQuantizeNone) ? kind : kQuantizeNone;
    palette_.clear();
    if ((quantizeKind_ == 1 || quantizeKind_ == 2) && Shell().setup)
        palette_ = Shell().setup->colorTables.ReadPaletteBlock(quantizeKind_);
    markerSet_ = false;
    Invalidate();
}

uint32_t CColorSpace::Quantized(uint32_t colour) const
{
    ColorSystem* colors = Shell().colors.get();
    // Without a colour system, colours pass through unchanged.
    if (!colors)
        return colour;
    switch (quantizeKind_) {
    case 0: return colors->To216WebColor(colour);
    case 3: return colors->ToH16BitWebColor(colour);
    case 1:
    case 2: return Shell().setup ? Shell().setup->colorTables.SimulateColor(quantizeKind_, colour, palette_) : colour;
    default: return colour;
    }
}

uint32_t CColorSpace::TriangleColour(int x, int y) const
{
    ColorSystem* colors = Shell().colors.get();
    const circle::Triangle t(spaceMode_);
    if (!colors || !t.Contains(x, y))
        return 0;
    return Quantized(t.Pixel(*colors, state_.baseHue, y - t.Y0(), x - t.X0()));
}

circle::Point CColorSpace::Marker() const
{
    if (markerSet_)
        return marker_;
    const circle::Triangle t(spaceMode_);
    ColorSystem* colors = Shell().colors.get();
    // state_ stays in HLS, so the HSV display converts it through RGB to find value and
    // saturation; without a colour system the HLS values are used as they are.
    if (spaceMode_ == 0 || !colors)
        return t.MarkerFor(state_.lightness, state_.saturation);
    const uint32_t c = colors->HHlsToRgb(state_.baseHue, state_.lightness, state_.saturation, 255);
    const HSVINFO hsv = colors->RgbToHHsv(c, 255);
    return t.MarkerFor(hsv.value, hsv.saturation);
}

void CColorSpace::OnPaint(ui::DeviceContext& dc)
{
    // The harmony window's background shows around the ring.
    const ui::Rect at = WindowRect();
    dc.FillSolidRect(ClientRect(), ui::Palette::kPanel);
    // Drawn only while no shown colour is set, offset by the control's window rectangle.
    if (!hasShownColour_)
        DrawSkinBackground(dc, "Back_Mode_Consona", at.Width(), at.Height(), at.left, at.top);
    if (const SkinImage* back = Background(spaceMode_))
        back->DrawTransparent(dc, ui::Palette::kSkinKey, 0, 0);
    ColorSystem* colors = Shell().colors.get();
    if (!colors)
        return;
    // The ring is painted by the same rule a click reads it with.
    for (int y = circle::kCentreY - circle::kOuterRadius; y <= circle::kCentreY + circle::kOuterRadius; ++y)
        for (int x = circle::kCentreX - circle::kOuterRadius; x <= circle::kCentreX + circle::kOuterRadius; ++x)
            if (circle::OnRing(x, y))
                dc.SetPixel(x, y, circle::RingColour(*colors, circle::RingHue(x, y), spaceMode_));
    // Triangle pixels go through Quantized, so a click via TriangleColour reads exactly the colour
    // shown.
    const circle::Triangle t(spaceMode_);
    for (int row = 0; row < t.Rows(); ++row)
        for (int j = 0; j < t.RowWidth(row); ++j)
            dc.SetPixel(t.X0() + j, t.Y0() + row, Quantized(t.Pixel(*colors, state_.baseHue, row, j)));
    // The hue is rounded to whole degrees, and note i sits at the base plus state_.hue[i]. Drawing
    // from the last note down leaves the first note's larger marker on top.
    const int base = int(state_.baseHue + 0.5f);
    for (int i = state_.noteCount - 1; i >= 0; --i) {
        const circle::Point p = circle::NoteMarker(base + state_.hue[i], i == 0);
        ControlImage(i == 0 ? "MAIN_PT" : "SUB_PT").DrawTransparent(dc, kMarkerKey, p.x, p.y);
    }
    const SkinImage& pointer = ControlImage("TRIANGLE_PT");
    const circle::Point m = Marker();
    // The pointer image is centred on the marker point using its own size.
    pointer.DrawTransparent(dc, kMarkerKey, m.x - pointer.Width() / 2, m.y - pointer.Height() / 2);

    // The first scheme colour's pair of values.
    const uint32_t first = hasShownColour_ ? shownColour_ : scheme_ ? scheme_->Get().schemeColors[0] : 0;
    float values[2];
    // HLS shows lightness then saturation, and HSV shows saturation then value, in the order of
    // kHlsTexts and kHsvTexts.
    if (spaceMode_ == 0) {
        const HLSINFO hls = colors->RgbToHHls(first, 255);
        values[0] = hls.lightness;
        values[1] = hls.saturation;
    } else {
        const HSVINFO hsv = colors->RgbToHHsv(first, 255);
        values[0] = hsv.saturation;
        values[1] = hsv.value;
    }
    dc.SetFont("MS Sans Serif", 9);
    dc.SetBkMode(ui::BkMode::Opaque);
    dc.SetBkColor(kTextBack);
    dc.SetTextColor(ui::Palette::kText);
    const ui::Rect* texts = spaceMode_ ? kHsvTexts : kHlsTexts;
    for (int i = 0; i < 2; ++i) {
        // The rectangle is filled first so that a shorter number leaves no old digits behind.
        dc.FillSolidRect(texts[i], kTextBack);
        dc.DrawText(
            std::to_string(int(std::lround(values[i]))), texts[i], ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
}

void CColorSpace::TakeTrianglePoint(int x, int y)
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors)
        return;
    // The colour is read after quantizing, so lightness and saturation snap to the displayed
    // colour; even in the HSV display state_ stores HLS values, and baseHue is untouched.
    const uint32_t colour = TriangleColour(x, y);
    const HLSINFO hls = colors->RgbToHHls(colour, 255);
    state_.lightness = hls.lightness;
    state_.saturation = hls.saturation;
    // Cached so Marker shows the clicked pixel rather than searching from the converted values.
    marker_ = {x, y};
    markerSet_ = true;
}

void CColorSpace::Changed()
{
    Invalidate();
    NotifyParent(CSN_SPACE_CHANGED, 0);
}

void CColorSpace::OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers)
{
    if (b != ui::MouseButton::Left)
        return;
    const circle::Triangle t(spaceMode_);
    // The ring is tested before the triangle, and a press anywhere else starts no drag.
    if (circle::OnRing(p.x, p.y)) {
        state_.baseHue = circle::RingHue(p.x, p.y);
        dragTriangle_ = false;
    } else if (t.Contains(p.x, p.y)) {
        TakeTrianglePoint(p.x, p.y);
        dragTriangle_ = true;
    } else
        return;
    dragging_ = true;
    // Capture keeps move events coming after the pointer leaves the control.
    SetCapture();
    Changed();
}

void CColorSpace::OnMouseMove(ui::Point p, ui::Modifiers)
{
    if (!dragging_)
        return;
    if (dragTriangle_) {
        // Nearest snaps points outside the triangle onto it, so a drag past the edge still picks a
        // colour.
        const circle::Point q = circle::Triangle(spaceMode_).Nearest(p.x, p.y);
        TakeTrianglePoint(q.x, q.y);
    } else
        state_.baseHue = circle::RingHue(p.x, p.y);
    Changed();
}

void CColorSpace::OnMouseUp(ui::Point, ui::MouseButton, ui::Modifiers)
{
    // A release of any button ends the drag.
    dragging_ = false;
    ReleaseCapture();
}
