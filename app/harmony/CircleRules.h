#pragma once
// The colour circle's geometry and arithmetic, without windows: the hue ring,
// the note markers, and the lightness/saturation triangle (HLS display) or the
// saturation/value triangle (HSV display) in a 184 x 184 control. Hues are
// note hues in degrees; the triangle's colours are computed per row and pixel.
#include <cstdint>
#include <functional>

class ColorSystem;

namespace circle {

constexpr int kCentreX = 91, kCentreY = 92;
constexpr int kInnerRadius = 69, kOuterRadius = 86;

struct Point {
    int x, y;
};

// Note hue of a point, measured clockwise from the top of the ring: the one
// rule the ring is painted, picked and marked by.
float RingHue(int x, int y);
bool OnRing(int x, int y);
// The pixel at `radius` from the centre in the direction of a note hue: the
// inverse of RingHue (to the nearest pixel).
Point RingPoint(double hue, double radius);
// The colour the ring shows at a note hue: half lightness, and full
// saturation in the HSV display, 85 % in the HLS display.
uint32_t RingColour(ColorSystem& colors, float hue, int mode);

// Top-left corner of a note marker, centred on RingPoint: the first note
// (11 pixels) sits at radius 77, the others (9 pixels) at 79; hue = the base
// hue rounded plus the note's offset.
Point NoteMarker(int hue, bool first);

// One of the two triangles. Rows run from the top corner down; row i starts at
// x0 and holds RowWidth(i) pixels.
class Triangle {
public:
    explicit Triangle(int mode);  // 0 HLS, 1 HSV
    int Mode() const { return mode_; }
    int X0() const { return x0_; }
    int Y0() const { return y0_; }
    int Height() const { return height_; }
    int Rows() const { return height_ + 1; }
    int RowWidth(int row) const;
    bool Contains(int x, int y) const;
    // The nearest point of the triangle to (x, y) (itself when inside).
    Point Nearest(int x, int y) const;
    // Colour of pixel j of row i at the note hue; lightness (HLS) or value
    // (HSV) falls from the top row down, saturation grows along the row.
    uint32_t Pixel(ColorSystem& colors, float hue, int row, int j) const;
    // First pixel, rows from the top and pixels from the left, whose
    // lightness (value) does not exceed `level` and whose saturation is not
    // below `saturation` (both 0..255); the bottom corner when none.
    Point MarkerFor(float level, float saturation) const;
    // Lightness (value) and saturation of pixel j of row i, 0..255.
    float RowLevel(int row) const;
    float PixelSaturation(int row, int j) const;

private:
    int mode_;
    int x0_, y0_, height_;
};

}  // namespace circle
