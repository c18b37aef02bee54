/*
 * Paints the skin's fixed background images from shared helpers. Each function starts from a
 * Canvas of set size and colour, then places captions, labels, one-pixel separators and filled
 * wells at fixed pixel positions. Circle is the exception: it computes its hue ring pixel by pixel
 * with four samples each, then outlines it. Backgrounds gathers every image under its name. In
 * that list, each entry with "Hls" or "HLS" in its name is paired with the argument that selects
 * the HLS variant.
 */
#include <cmath>

#include "SkinPaint.h"
#include "SkinParts.h"

using namespace skin;

namespace {

QImage MainBack()
{
    QImage img = Canvas(346, 426, kPanel);
    QPainter p(&img);
    // A one-pixel line at y = 280 splits the upper area from the contrast and quantize controls
    // below.
    p.fillRect(QRect(0, 280, 346, 1), kSeparator);
    // Contrast group.
    Caption(p, 10, 283, 120, "Contrast");
    Label(p, QRect(26, 304, 60, 15), "Auto", Qt::AlignLeft | Qt::AlignVCenter);
    Label(p, QRect(134, 298, 70, 12), "Luminance", Qt::AlignLeft | Qt::AlignVCenter);
    Label(p, QRect(229, 298, 20, 12), "%", Qt::AlignLeft | Qt::AlignVCenter);
    Label(p, QRect(134, 330, 70, 12), "Saturation", Qt::AlignLeft | Qt::AlignVCenter);
    Label(p, QRect(234, 330, 20, 12), "%", Qt::AlignLeft | Qt::AlignVCenter);
    // Quantisation and named colours.
    Caption(p, 9, 341, 255, "Quantize");
    Caption(p, 269, 338, 339, "Named");
    // "16 bit" is the widest label: None starts after it, not over it.
    const int radioX[] = {9, 64, 118, 173, 219};
    const char* radioText[] = {"Web", "Table 1", "Table 2", "16 bit", "None"};
    // Text starts 15 px right of each radio x, and each label is 40 px wide. So "16 bit" ends at
    // 228, and "None" starts at 234.
    for (int i = 0; i < 5; ++i) Label(p, QRect(radioX[i] + 15, 355, 40, 15), radioText[i]);
    // The scheme bar and the two mix swatches are wells.
    Well(p, QRect(11, 375, 241, 36), QColor(40, 40, 44));
    Well(p, QRect(262, 375, 36, 36), QColor(40, 40, 44));
    return img;
}

// which = 0 leaves the bare panel; only 1 (music) and 2 (colour edit) add frames and text.
QImage ModeBack(int which)
{
    QImage img = Canvas(346, 266, kPanel);
    QPainter p(&img);
    if (which == 1) {
        // By music: the visualiser's frame, the view choices and the slider names.
        Well(p, QRect(9, 9, 240, 162), QColor(255, 255, 255));
        Label(p, QRect(254, 14, 84, 16), "View", Qt::AlignLeft | Qt::AlignVCenter, true);
        Label(p, QRect(270, 37, 60, 15), "Flow");
        // Labels at x 279 sit 9 px further in than those at 270.
        Label(p, QRect(279, 56, 60, 15), "Absolute");
        Label(p, QRect(279, 74, 60, 15), "Arrival");
        Label(p, QRect(279, 92, 60, 15), "Mixed");
        Label(p, QRect(270, 120, 60, 15), "Instant");
        Label(p, QRect(279, 139, 60, 15), "Stripes");
        Label(p, QRect(270, 157, 34, 15), "Drums");
        Label(p, QRect(10, 210, 100, 14), "Colours");
        Label(p, QRect(184, 210, 120, 14), "Analysis rate");
        // The choice of analysis, beside the transport.
        Label(p, QRect(10, 226, 52, 15), "Analysis:", Qt::AlignLeft | Qt::AlignVCenter, true);
        Label(p, QRect(78, 226, 40, 15), "Classic");
        Label(p, QRect(136, 226, 40, 15), "Notes");
    }
    if (which == 2) {
        // Colour edit: the radio row on top, then the swatch names, the two
        // swatches, and "Hue" right of the colour band (the two value fields'
        // row lies just above the band).
        Well(p, QRect(11, 37, 324, 25), QColor(236, 236, 236));
        Label(p, QRect(11, 22, 120, 14), "Current", Qt::AlignLeft | Qt::AlignVCenter, true);
        Label(p, QRect(196, 22, 139, 14), "Start", Qt::AlignRight | Qt::AlignVCenter, true);
        Label(p, QRect(206, 236, 40, 14), "Hue", Qt::AlignLeft | Qt::AlignVCenter, true);
    }
    return img;
}

QImage ChordBack()
{
    // Uses kPopup rather than kPanel as the ground colour.
    QImage img = Canvas(333, 640, kPopup);
    QPainter p(&img);
    Caption(p, 6, 3, 240, "Chords");
    Label(p, QRect(265, 1, 68, 15), "Arpeggio");
    p.fillRect(QRect(0, 49, 333, 1), kSeparator);
    return img;
}

QImage KeyboardBack()
{
    QImage img = Canvas(325, 226, kPanel);
    QPainter p(&img);
    Caption(p, 8, 3, 180, "Keyboard");
    Label(p, QRect(208, 1, 69, 15), "Arpeggio");
    Label(p, QRect(293, 1, 30, 15), "Mute");
    Label(p, QRect(105, 12, 53, 14), "Root", Qt::AlignLeft | Qt::AlignVCenter, true);
    Label(p, QRect(163, 12, 65, 14), "Chord", Qt::AlignLeft | Qt::AlignVCenter, true);
    Well(p, QRect(9, 53, 308, 119), QColor(120, 120, 124));
    Well(p, QRect(8, 182, 264, 36), QColor(40, 40, 44));
    Well(p, QRect(281, 182, 36, 36), QColor(40, 40, 44));
    return img;
}

// The hue ring on the note hue scale; inside and outside in the panel grey.
QImage Circle(bool hsv)
{
    QImage img = Canvas(184, 184, kPanel);
    // The ring is 17 px wide, from radius 69 to 86 around (91, 92).
    const double cx = 91, cy = 92, inner = 69, outer = 86;
    for (int y = 0; y < 184; ++y)
        for (int x = 0; x < 184; ++x) {
            // Four samples per pixel for a smooth edge.
            double r = 0, g = 0, b = 0;
            for (int s = 0; s < 4; ++s) {
                // A 2x2 grid at offsets 0.25 and 0.75 inside the pixel: s % 2 picks the column, s
                // / 2 the row.
                const double px = x + 0.25 + 0.5 * (s % 2) - cx, py = y + 0.25 + 0.5 * (s / 2) - cy;
                const double d = std::hypot(px, py);
                QColor c = kPanel;
                if (d >= inner && d <= outer) {
                    // Note hue clockwise from the top, as the circle control reads a click.
                    const double angle = std::fmod(450.0 - std::atan2(-py, px) * 180.0 / M_PI, 360.0);
                    // The two rings differ only in the third argument, 1.0 for HSV and 0.85 for
                    // HLS.
                    c = hsv ? NoteHueColour(angle, 0.5, 1.0) : NoteHueColour(angle, 0.5, 0.85);
                }
                r += c.redF();
                g += c.greenF();
                b += c.blueF();
            }
            // Averaging the four samples and rounding blends edge pixels with kPanel; a pixel half
            // inside the ring gets half of each.
            img.setPixel(x, y, qRgb(int(r / 4 * 255 + 0.5), int(g / 4 * 255 + 0.5), int(b / 4 * 255 + 0.5)));
        }
    QPainter p(&img);
    Antialiased(p);
    p.setPen(QPen(kEdge, 1));
    // The half-pixel shifts centre the 1-px antialiased strokes. The outer one covers radius
    // 86..87 just outside the ring, and the inner one covers 68..69 just inside.
    p.drawEllipse(QPointF(cx + 0.5, cy + 0.5), outer + 0.5, outer + 0.5);
    p.drawEllipse(QPointF(cx + 0.5, cy + 0.5), inner - 0.5, inner - 0.5);
    // A 60x16 box centred on the ring centre holds the mode name in disabled ink.
    Label(p, QRect(int(cx) - 30, int(cy) - 8, 60, 16), hsv ? "HSV" : "HLS", Qt::AlignCenter, true, kInkDisabled);
    return img;
}

QImage PickerBack()
{
    QImage img = Canvas(207, 240, kPanel);
    QPainter p(&img);
    Label(p, QRect(11, 12, 75, 20), "New / initial", Qt::AlignLeft | Qt::AlignVCenter);
    Well(p, QRect(88, 12, 108, 20), QColor(236, 236, 236));
    return img;
}

QImage SchemeUp()
{
    QImage img = Canvas(420, 93, kPanel);
    QPainter p(&img);
    // The popup writes its own hint below the caption, beside its buttons.
    Caption(p, 10, 6, 410, "Select the coloration area");
    return img;
}

QImage SchemeDown()
{
    QImage img = Canvas(420, 160, kPanel);
    QPainter p(&img);
    p.fillRect(QRect(0, 0, 420, 1), kSeparator);
    Caption(p, 10, 6, 410, "Scheme places");
    return img;
}

QImage FavBack()
{
    QImage img = Canvas(352, 640, kPanel);
    QPainter p(&img);
    Caption(p, 90, 6, 340, "Favourite schemes");
    p.fillRect(QRect(0, 24, 352, 1), kSeparator);
    return img;
}

QImage EditTriangle(bool hls)
{
    QImage img = Canvas(200, 122, kPanel);
    QPainter p(&img);
    Antialiased(p);
    p.setPen(QPen(kEdge, 1));
    p.setBrush(QColor(236, 236, 236));
    // HLS points right with its apex at (147.5, 60); HSV has its right angle at the top left,
    // (37.5, 5.5).
    if (hls)
        p.drawPolygon(QPolygonF({QPointF(38.5, 6.5), QPointF(147.5, 60), QPointF(38.5, 113.5)}));
    else
        p.drawPolygon(QPolygonF({QPointF(37.5, 5.5), QPointF(145.5, 5.5), QPointF(37.5, 113.5)}));
    // Both axis labels use grey ink at size 7.5.
    Label(p, QRect(4, 0, 32, 14), hls ? "Light" : "Value", Qt::AlignLeft | Qt::AlignVCenter, false, QColor(90, 90, 90),
        7.5);
    Label(p, QRect(150, 104, 48, 14), "Sat.", Qt::AlignLeft | Qt::AlignVCenter, false, QColor(90, 90, 90), 7.5);
    return img;
}

QImage EditBar()
{
    QImage img = Canvas(200, 122, kPanel);
    QPainter p(&img);
    Label(p, QRect(7, 4, 185, 14), "Tone", Qt::AlignLeft | Qt::AlignVCenter, true);
    Label(p, QRect(7, 63, 185, 14), "Tint / shade", Qt::AlignLeft | Qt::AlignVCenter, true);
    Well(p, QRect(7, 20, 185, 25), QColor(236, 236, 236));
    Well(p, QRect(7, 79, 185, 25), QColor(236, 236, 236));
    return img;
}

}  // namespace

std::vector<NamedImage> Backgrounds()
{
    // ModeBack(0) is the consona mode background.
    return {{"Back_Main", MainBack()}, {"Back_Mode_Consona", ModeBack(0)}, {"Back_Mode_Music", ModeBack(1)},
        {"Back_Mode_Edit", ModeBack(2)}, {"Back_Chord", ChordBack()}, {"Back_KeyBoard", KeyboardBack()},
        {"Back_ColorPicker", PickerBack()}, {"Back_ColorScheme_Up", SchemeUp()},
        {"Back_ColorScheme_Down", SchemeDown()}, {"Back_Fav", FavBack()}, {"Circle_HLS", Circle(false)},
        {"Circle_HSV", Circle(true)}, {"Edit_Hls", EditTriangle(true)}, {"Edit_Hsv", EditTriangle(false)},
        {"Edit_Bar", EditBar()}};
}
