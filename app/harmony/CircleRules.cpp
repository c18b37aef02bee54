/*
 * Pure geometry for the colour circle control. It converts between pixel positions and note hues
 * on the ring and places the note markers. It also describes the HLS or HSV triangle row by row,
 * so painting, hit tests, nearest-point snapping and marker placement all share the same row
 * widths and levels. A Triangle holds only its mode and fixed placement, so callers build one
 * whenever they need it.
 */
#include "CircleRules.h"

#include <algorithm>
#include <cmath>

#include "ColorSystem.h"

namespace circle {

float RingHue(int x, int y)
{
    const double dx = x - kCentreX, dy = kCentreY - y;
    // atan2 measures counter-clockwise from the right, with y flipped to point up. 3 - 6·angle/π
    // turns that into clockwise twelfths from the top: the top point (91, 6) gives 0°, the right
    // (177, 92) gives 3 steps or 90°, and the left gives -3 + 12 = 9 steps or 270°.
    double steps = std::fmod(3 - 6 * std::atan2(dy, dx) / M_PI, 12.0);
    if (steps < 0)
        steps += 12;
    return float(steps * 30);
}

bool OnRing(int x, int y)
{
    const int dx = x - kCentreX, dy = y - kCentreY;
    const int d2 = dx * dx + dy * dy;
    // Squared distances are compared as integers, so 4761 ≤ d2 ≤ 7396, and both edges count as on
    // the ring.
    return d2 >= kInnerRadius * kInnerRadius && d2 <= kOuterRadius * kOuterRadius;
}

Point RingPoint(double hue, double radius)
{
    const double a = hue * M_PI / 180;
    // Example: hue 90 at radius 77 gives (168, 92), straight right of the centre.
    return {int(std::lround(kCentreX + std::sin(a) * radius)), int(std::lround(kCentreY - std::cos(a) * radius))};
}

uint32_t RingColour(ColorSystem& colors, float hue, int mode)
{
    return colors.HHlsToRgb(hue, 127.5f, mode ? 255.0f : 216.75f, 255);
}

Point NoteMarker(int hue, bool first)
{
    const Point centre = RingPoint(hue, first ? 77 : 79);
    const int half = first ? 5 : 4;
    return {centre.x - half, centre.y - half};
}

Triangle::Triangle(int mode) : mode_(mode ? 1 : 0)
{
    // The two triangles differ only in placement and height; mode is already reduced to 0 or 1.
    if (mode_ == 0) {
        x0_ = 53;
        y0_ = 39;
        height_ = 106;
    } else {
        x0_ = 46;
        y0_ = 45;
        height_ = 95;
    }
}

int Triangle::RowWidth(int row) const
{
    if (row < 0 || row > height_)
        return 0;
    if (mode_ == 1)
        return 96 - row;
    const int half = height_ / 2;
    // In the HLS triangle, rows widen by two down to the middle and narrow below it: row 0 is 2
    // pixels, row 53 is 108 and row 106 is 2. In the HSV triangle, row 0 is 96 pixels and row 95
    // is 1.
    return row <= half ? 2 * row + 2 : 2 * height_ - 2 * row + 2;
}

bool Triangle::Contains(int x, int y) const
{
    const int row = y - y0_;
    return row >= 0 && row <= height_ && x >= x0_ && x < x0_ + RowWidth(row);
}

Point Triangle::Nearest(int x, int y) const
{
    if (Contains(x, y))
        return {x, y};
    const int row = std::clamp(y - y0_, 0, height_);
    // Nearest over the rows: each row is a segment; the distance is the
    // squared distance to the closest pixel of that row.
    Point best{x0_, y0_ + row};
    long bestD = -1;
    for (int r = 0; r <= height_; ++r) {
        const int px = std::clamp(x, x0_, x0_ + RowWidth(r) - 1);
        const long dx = x - px, dy = y - (y0_ + r);
        const long d = dx * dx + dy * dy;
        // Strict < keeps the topmost row on ties; the first row always sets best because bestD
        // starts at -1.
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = {px, y0_ + r};
        }
    }
    return best;
}

// Row 0 gives 255, the last row 0; HLS row 53 gives 127.5.
float Triangle::RowLevel(int row) const { return float(height_ - row) * 255.0f / float(height_); }

float Triangle::PixelSaturation(int row, int j) const
{
    const int n = RowWidth(row) - 1;
    // The bottom corner of the HSV triangle is a single pixel: it ends its row
    // like every other row's last pixel, at full saturation.
    if (n <= 0)
        return 255.0f;
    return float(j) * 255.0f / float(n);
}

uint32_t Triangle::Pixel(ColorSystem& colors, float hue, int row, int j) const
{
    if (mode_ == 0)
        return colors.HHlsToRgb(hue, RowLevel(row), PixelSaturation(row, j), 255);
    return colors.HHsvToRgb(hue, PixelSaturation(row, j), RowLevel(row), 255);
}

Point Triangle::MarkerFor(float level, float saturation) const
{
    for (int row = 0; row <= height_; ++row) {
        // The 1e-3 tolerance lets a level equal to a row's value match that row despite float
        // rounding.
        if (RowLevel(row) > level + 1e-3f)
            continue;
        const int width = RowWidth(row);
        for (int j = 0; j < width; ++j) {
            // The last pixel of every row has saturation 255, so any row that passes the level
            // test ends the search.
            if (PixelSaturation(row, j) + 1e-3f >= saturation)
                return {x0_ + j, y0_ + row};
        }
    }
    return {x0_, y0_ + height_};
}

}  // namespace circle
