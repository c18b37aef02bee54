/*
 * Holds the edit state of one scheme colour and turns pointer positions and typed numbers into new
 * colours for four adjust modes. SetEditColor, ChooseMode, Reset or Restore set the start and
 * current colours and the reference hue. Press starts a drag that Drag continues until Release,
 * and TypeField sets a colour from typed values. Fields and MarkerPoint read the state back for
 * display, and markerSet_ decides whether MarkerPoint reuses the last dragged point or searches
 * the triangle. Bar colours always start from startColor's lightness and saturation, so repeated
 * bar edits do not compound.
 */
#include "ColorAdjustment.h"

#include <algorithm>
#include <cmath>

#include "ColorSystem.h"

namespace {

// Width of row i (0 at the top) of the lightness-saturation triangle: one
// pixel at the top, two more per row down to the middle, two fewer below.
int HlsRowWidth(int i) { return 1 + 2 * std::min(i, ColorAdjustment::kHlsHeight - i); }
// Width used for the saturation of a dragged point on row y'.
int HlsDragWidth(int y)
{
    // One pixel wider than HlsRowWidth on every row: y = 0 gives 2, y = 53 gives 108 and y = 106
    // gives 2.
    return y <= ColorAdjustment::kHlsHeight / 2 ? 2 * y + 2 : 2 * ColorAdjustment::kHlsHeight - 2 * y + 2;
}

}  // namespace

void ColorAdjustment::SetEditColor(uint32_t color, uint32_t reference)
{
    // Only the low 24 bits (0x00BBGGRR) are kept, and the adjustment starts at the colour as
    // handed over.
    startColor = currentColor = color & 0xFFFFFF;
    // A reference that is 0 after masking falls back to the colour itself for the hue.
    uint32_t source = (reference & 0xFFFFFF) ? reference & 0xFFFFFF : startColor;
    referenceHue = colors_.OutColorData(&source, ColorSystem::cmNoteHue);
    // Cleared so MarkerPoint searches for the new colour instead of reusing an old drag point.
    markerSet_ = false;
}

void ColorAdjustment::ChooseMode(int mode)
{
    adjustMode = std::clamp(mode, 1, 4);
    // Going back to startColor and parking both bar markers at the left end (value 0) is what
    // discards the adjustment.
    currentColor = startColor;
    bar1Marker = bar2Marker = kMarkerLeft;
    markerSet_ = false;
    dragging_ = false;
}

void ColorAdjustment::Reset()
{
    referenceHue = 0;
    startColor = currentColor = 255;
    // The colours are set first because ChooseMode copies startColor into currentColor; 255 is
    // pure red in 0x00BBGGRR.
    ChooseMode(1);
}

void ColorAdjustment::Restore(uint32_t current, uint32_t start, int mode, int marker1, int marker2)
{
    currentColor = current & 0xFFFFFF;
    startColor = start & 0xFFFFFF;
    uint32_t c = currentColor;
    referenceHue = colors_.OutColorData(&c, ColorSystem::cmNoteHue);
    if (mode >= 1 && mode <= 4)
        adjustMode = mode;
    bar1Marker = std::clamp(marker1, kMarkerLeft, kMarkerRight);
    bar2Marker = std::clamp(marker2, kMarkerLeft, kMarkerRight);
    markerSet_ = false;
    dragging_ = false;
}

const char* ColorAdjustment::Title(int mode)
{
    switch (mode) {
    case 2: return "Adjust Saturation & Value";
    case 3: return "Adjust Tone & Tint";
    case 4: return "Adjust Tone & Shade";
    default: return "Adjust Lightness & Saturation";
    }
}

std::pair<const char*, const char*> ColorAdjustment::Labels(int mode)
{
    switch (mode) {
    case 2: return {"Saturation", "Value"};
    case 3: return {"Tone", "Tint"};
    case 4: return {"Tone", "Shade"};
    default: return {"Lightness", "Saturation"};
    }
}

int ColorAdjustment::FieldOfMarker(int marker)
{
    marker = std::clamp(marker, kMarkerLeft, kMarkerRight);
    // Rounds (marker - 7)·255/184 half up: 7 gives 0, 99 gives 127.5 and so 128, and 191 gives
    // 255.
    return static_cast<int>(std::floor((marker - kMarkerLeft) * 255.0 / kMarkerSpan + 0.5));
}

int ColorAdjustment::MarkerOfField(double t)
{
    // Clamping keeps the marker within 7..191, and t = 0 gives 7. The 1e-9 stops an exact product
    // such as 255·184/255 = 184 from rounding up to 185.
    t = std::clamp(t, 0.0, 255.0);
    // The first marker position that reaches the value.
    return kMarkerLeft + static_cast<int>(std::ceil(t * kMarkerSpan / 255.0 - 1e-9));
}

// Example: hue 0 gives floor(11.5) - 5 = 6, and hue 180 gives floor(104.0) - 5 = 99.
int ColorAdjustment::HueMarkerX(double hue) { return static_cast<int>(std::floor(hue * 0.5138889 + 11 + 0.5)) - 5; }

std::pair<float, float> ColorAdjustment::BaseLs()
{
    // Measured from startColor rather than currentColor, so every bar step starts again from the
    // colour as handed over.
    const HLSINFO hls = colors_.RgbToHHls(startColor, 255);
    return {hls.lightness, hls.saturation};
}

uint32_t ColorAdjustment::BarColor(int bar, double c)
{
    c = std::clamp(c, 0.0, 255.0);
    const auto [l, s] = BaseLs();
    double lightness = l;
    // Saturation falls linearly on either bar and reaches 0 at c = 255.
    const double saturation = s - c * s / 255.0;
    // Bar 1 moves lightness toward middle grey (127.5); bar 2 moves it toward white in mode 3 and
    // toward black otherwise. Example: l = 200, s = 100 on bar 1 at c = 127.5 gives l = 163.75, s
    // = 50, and c = 255 gives plain grey.
    if (bar == 1)
        lightness = l >= 127.5 ? l - c * (l - 127.5) / 255.0 : l + c * (127.5 - l) / 255.0;
    else if (adjustMode == 3)
        lightness = l + c * (255.0 - l) / 255.0;
    else
        lightness = l - c * l / 255.0;
    return colors_.HHlsToRgb(referenceHue, static_cast<float>(lightness), static_cast<float>(saturation), 255);
}

uint32_t ColorAdjustment::Mode1Color(int x, int y) const
{
    // Points outside are clamped onto the triangle (rows 0..106, x into the row), so a drag past
    // the edges still yields a colour; row 53 gives lightness 127.5.
    const int yy = std::clamp(y - kHlsTop, 0, kHlsHeight);
    const int w = HlsDragWidth(yy);
    const int xx = std::clamp(x - kHlsLeft, 0, w - 1);
    const double lightness = (kHlsHeight - yy) * 255.0 / kHlsHeight;
    const double saturation = xx == w - 2 ? 255.0 : xx * 255.0 / (w - 1);
    return colors_.HHlsToRgb(referenceHue, static_cast<float>(lightness), static_cast<float>(saturation), 255);
}

uint32_t ColorAdjustment::Mode2Color(int x, int y) const
{
    const int yy = std::clamp(y - kHsvTop, 0, kHsvHeight);
    // The width shrinks from 107 at the top row to 0 at yy = 107, and value follows the width, so
    // yy = 0 gives 255.
    const int width = kHsvHeight - yy;
    const int xx = std::clamp(x - kHsvLeft, 0, width);
    // The bottom corner is black: no width, no saturation.
    const double saturation = width > 0 ? xx * 255.0 / width : 0.0;
    const double value = width * 255.0 / kHsvHeight;
    return colors_.HHsvToRgb(referenceHue, static_cast<float>(saturation), static_cast<float>(value), 255);
}

bool ColorAdjustment::PixelColor(int x, int y, uint32_t& out)
{
    // The hit tests follow the picture's rows: HLS uses rows 0..106 with HlsRowWidth, and the HSV
    // rows stop at 106, so no HSV row has zero width there.
    if (adjustMode == 1) {
        const int i = y - kHlsTop;
        if (i < 0 || i > kHlsHeight)
            return false;
        const int w = HlsRowWidth(i), j = x - kHlsLeft;
        if (j < 0 || j >= w)
            return false;
        out = colors_.HHlsToRgb(referenceHue, static_cast<float>((kHlsHeight - i) * 255.0 / kHlsHeight),
            static_cast<float>(j * 255.0 / w), 255);
        return true;
    }
    if (adjustMode == 2) {
        const int i = y - kHsvTop;
        if (i < 0 || i >= kHsvHeight)
            return false;
        const int w = kHsvHeight - i, j = x - kHsvLeft;
        if (j < 0 || j >= w)
            return false;
        out = colors_.HHsvToRgb(
            referenceHue, static_cast<float>(j * 255.0 / w), static_cast<float>(w * 255.0 / kHsvHeight), 255);
        return true;
    }
    // Each bar is 25 pixels tall; x may reach 192, which FieldOfMarker clamps to 191.
    const bool bar1 = y >= kBar1Top && y < kBar1Top + 25;
    const bool bar2 = y >= kBar2Top && y < kBar2Top + 25;
    if ((!bar1 && !bar2) || x < kMarkerLeft || x > kMarkerRight + 1)
        return false;
    out = BarColor(bar1 ? 1 : 2, FieldOfMarker(x));
    return true;
}

bool ColorAdjustment::Press(int x, int y)
{
    if (adjustMode <= 2) {
        uint32_t c = 0;
        // PixelColor serves only as a hit test here; its colour is discarded.
        if (!PixelColor(x, y, c))
            return false;
        // dragging_ must be set before Drag is called, because Drag ignores calls while it is
        // false.
        dragging_ = true;
        return Drag(x, y);
    }
    // The bar hit bands (35 pixels) are taller than the painted bars, and any x is accepted
    // because BarPoint clamps it.
    if (y >= kBar1Top && y < kBar1Bottom)
        activeBar_ = 1;
    else if (y >= kBar2Top && y < kBar2Bottom)
        activeBar_ = 2;
    else
        return false;
    dragging_ = true;
    BarPoint(x);
    return true;
}

bool ColorAdjustment::Drag(int x, int y)
{
    if (!dragging_)
        return false;
    if (adjustMode == 1) {
        currentColor = Mode1Color(x, y);
        const int yy = std::clamp(y - kHlsTop, 0, kHlsHeight);
        marker_ = {kHlsLeft + std::clamp(x - kHlsLeft, 0, HlsRowWidth(yy) - 1), kHlsTop + yy};
    } else if (adjustMode == 2) {
        currentColor = Mode2Color(x, y);
        const int yy = std::clamp(y - kHsvTop, 0, kHsvHeight);
        // The max keeps the clamp range valid on row 107, whose width is 0.
        marker_ = {kHsvLeft + std::clamp(x - kHsvLeft, 0, std::max(kHsvHeight - yy - 1, 0)), kHsvTop + yy};
    } else {
        BarPoint(x);
        return true;
    }
    // Remembered so MarkerPoint returns the exact dragged point rather than searching for the
    // colour.
    markerSet_ = true;
    return true;
}

void ColorAdjustment::BarPoint(int x)
{
    const int marker = std::clamp(x, kMarkerLeft, kMarkerRight);
    // The colour comes from the marker's value, so the right end is exactly
    // the bar's end colour (white, black or middle grey).
    currentColor = BarColor(activeBar_, FieldOfMarker(marker));
    // Only the active bar keeps its marker and the other drops to the left end, so one bar's step
    // applies at a time.
    bar1Marker = activeBar_ == 1 ? marker : kMarkerLeft;
    bar2Marker = activeBar_ == 2 ? marker : kMarkerLeft;
}

void ColorAdjustment::TypeField(int field, double t)
{
    // NaN or infinite input is ignored and leaves the colour unchanged.
    if (!std::isfinite(t))
        return;
    t = std::clamp(t, 0.0, 255.0);
    const auto [first, second] = Fields();
    if (adjustMode == 1 || adjustMode == 2) {
        // The untyped field keeps its current value from Fields(). In mode 1, a and b are
        // lightness and saturation; in mode 2 they are saturation and value, matching the
        // converters' argument order.
        const float a = static_cast<float>(field == 0 ? t : first), b = static_cast<float>(field == 1 ? t : second);
        currentColor =
            adjustMode == 1 ? colors_.HHlsToRgb(referenceHue, a, b, 255) : colors_.HHsvToRgb(referenceHue, a, b, 255);
        markerSet_ = false;
        return;
    }
    activeBar_ = field == 0 ? 1 : 2;
    // The colour uses the typed value itself; the marker is only the nearest position for showing
    // it.
    currentColor = BarColor(activeBar_, t);
    bar1Marker = field == 0 ? MarkerOfField(t) : kMarkerLeft;
    bar2Marker = field == 1 ? MarkerOfField(t) : kMarkerLeft;
}

std::pair<int, int> ColorAdjustment::Fields()
{
    // Half-up rounding, so 127.5 reads as 128.
    auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    if (adjustMode == 1) {
        const HLSINFO hls = colors_.RgbToHHls(currentColor, 255);
        return {round(hls.lightness), round(hls.saturation)};
    }
    if (adjustMode == 2) {
        const HSVINFO hsv = colors_.RgbToHHsv(currentColor, 255);
        return {round(hsv.saturation), round(hsv.value)};
    }
    return {FieldOfMarker(bar1Marker), FieldOfMarker(bar2Marker)};
}

std::pair<int, int> ColorAdjustment::MarkerPoint()
{
    if (markerSet_)
        return marker_;
    double l = 0, s = 0;
    if (adjustMode == 1) {
        const HLSINFO hls = colors_.RgbToHHls(currentColor, 255);
        l = hls.lightness;
        s = hls.saturation;
    } else {
        const HSVINFO hsv = colors_.RgbToHHsv(currentColor, 255);
        l = hsv.value;
        s = hsv.saturation;
    }
    // The first pixel, row by row from the top, not lighter and not less
    // saturated than the colour.
    const int height = adjustMode == 1 ? kHlsHeight + 1 : kHsvHeight;
    // Both modes scan 107 rows from the top; a row is skipped while its lightness or value is
    // still above the colour's.
    for (int i = 0; i < height; ++i) {
        const int w = adjustMode == 1 ? HlsRowWidth(i) : kHsvHeight - i;
        const double rowL = adjustMode == 1 ? (kHlsHeight - i) * 255.0 / kHlsHeight : w * 255.0 / kHsvHeight;
        if (rowL > l)
            continue;
        for (int j = 0; j < w; ++j) {
            // Uses j/w, as PixelColor does, so the pixel found matches the colour that PixelColor
            // paints there.
            if (j * 255.0 / w >= s)
                return adjustMode == 1 ? std::pair{kHlsLeft + j, kHlsTop + i} : std::pair{kHsvLeft + j, kHsvTop + i};
        }
    }
    // No pixel reaches the colour's saturation (a fully saturated colour):
    // the position the drag formulas give for it.
    if (adjustMode == 1) {
        // Inverts the row formulas: for example, l = 127.5 and s = 255 give row 53, width 107 and
        // x = kHlsLeft + 106.
        const int yy = std::clamp(static_cast<int>(std::lround(kHlsHeight - l * kHlsHeight / 255.0)), 0, kHlsHeight);
        const int w = HlsRowWidth(yy);
        return {kHlsLeft + std::clamp(static_cast<int>(std::lround(s * (w - 1) / 255.0)), 0, w - 1), kHlsTop + yy};
    }
    const int yy = std::clamp(static_cast<int>(std::lround(kHsvHeight - l * kHsvHeight / 255.0)), 0, kHsvHeight - 1);
    const int w = kHsvHeight - yy;
    return {kHsvLeft + std::clamp(static_cast<int>(std::lround(s * w / 255.0)), 0, w - 1), kHsvTop + yy};
}
