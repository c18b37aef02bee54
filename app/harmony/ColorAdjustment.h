#pragma once
// ColorAdjustment: the rules of the colour edit window without the window.
// One colour of the scheme is adjusted in four paired modes, each with a
// picture in the adjust control's pixels (200 x 120) and two fields:
//   1 lightness and saturation (a triangle, apex right),
//   2 saturation and value (a right triangle),
//   3 tone and tint, 4 tone and shade (two bars with a marker each).
// Colours are packed 0x00BBGGRR; hues are note hues in degrees, lightness,
// saturation and value 0..255. Points outside a picture are clamped onto it;
// every colour it yields is finite (the triangle's bottom corner included).
#include <cstdint>
#include <string>
#include <utility>

class ColorSystem;

class ColorAdjustment {
public:
    // The bar markers travel 7..191 (7 = zero); 184 pixels stand for 0..255.
    static constexpr int kMarkerLeft = 7, kMarkerRight = 191, kMarkerSpan = kMarkerRight - kMarkerLeft;
    static constexpr int kHlsTop = 7, kHlsLeft = 39, kHlsHeight = 106;
    static constexpr int kHsvTop = 6, kHsvLeft = 38, kHsvHeight = 107;
    static constexpr int kBar1Top = 20, kBar1Bottom = 55, kBar2Top = 79, kBar2Bottom = 114;

    explicit ColorAdjustment(ColorSystem& colors) : colors_(colors) { }

    // The colour as handed over, with the reference colour whose note hue the
    // pictures are drawn in (the colour itself when reference is 0).
    void SetEditColor(uint32_t color, uint32_t reference);
    // Choosing a mode throws the adjustment away.
    void ChooseMode(int mode);
    void Reset();
    // A project's state: colours, mode 1..4 (others keep the mode) and bar
    // markers (clamped to the strip); the hue is the adjusted colour's.
    void Restore(uint32_t current, uint32_t start, int mode, int marker1, int marker2);

    // Mouse in the picture. Press returns false when the point starts nothing
    // (outside the triangles, outside the bars and their marker strips).
    bool Press(int x, int y);
    bool Drag(int x, int y);
    void Release() { dragging_ = false; }
    bool Dragging() const { return dragging_; }

    // A typed field value (0 first field, 1 second); t is clamped to 0..255.
    void TypeField(int field, double t);
    // The two fields' values for the current colour and mode.
    std::pair<int, int> Fields();

    // The colour of the picture at (x, y), or none (false) outside it.
    bool PixelColor(int x, int y, uint32_t& out);
    // Colour of bar 1 or 2 at step c (0..255) for the current base colour.
    uint32_t BarColor(int bar, double c);
    // Marker point of modes 1 and 2 for the current colour.
    std::pair<int, int> MarkerPoint();

    static const char* Title(int mode);
    static std::pair<const char*, const char*> Labels(int mode);
    // Field value of a bar marker, and the marker of a typed value.
    static int FieldOfMarker(int marker);
    static int MarkerOfField(double t);
    // x of the hue marker image for a note hue.
    static int HueMarkerX(double hue);

    uint32_t startColor = 255, currentColor = 255;
    float referenceHue = 0;
    int adjustMode = 1;
    int bar1Marker = kMarkerLeft, bar2Marker = kMarkerLeft;

private:
    uint32_t Mode1Color(int x, int y) const;
    uint32_t Mode2Color(int x, int y) const;
    void BarPoint(int x);
    std::pair<float, float> BaseLs();

    ColorSystem& colors_;
    bool dragging_ = false;
    int activeBar_ = 0;
    bool markerSet_ = false;
    std::pair<int, int> marker_{kHlsLeft, kHlsTop};
};
