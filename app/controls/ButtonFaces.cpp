/*
 * Draws the pressed, normal and disabled faces of a text button with a single routine, varying
 * only the colours and the label offset by look. Each face is a filled rectangle with a one-pixel
 * bevel inside a one-pixel frame, then the centred label. Make draws all three from the same size
 * and font, so the faces can be swapped without any change in size.
 */
#include "ButtonFaces.h"

#include "ui/Palette.h"

namespace {

enum class Look { Pressed, Normal, Disabled };

// The drawing order matters: fill, then bevel, then frame, then text, each drawn over the one
// before. The bevel strips sit one pixel inside the frame, which takes the outermost pixel ring.
void DrawFace(SkinImage& image, int width, int height, const std::string& label, int points, bool bold, Look look)
{
    image.Create(width, height);
    ui::DeviceContext dc = image.Dc();
    const ui::Rect whole{0, 0, width, height};
    // A pressed face is filled with the shade colour, the same colour as its upper edge, which
    // makes it look sunken.
    const ui::Colour face = look == Look::Pressed ? ui::Palette::kShade : ui::Palette::kFace;
    dc.FillSolidRect(whole, face);
    // A light upper edge and a dark lower edge; swapped while pressed.
    const ui::Colour upper = look == Look::Pressed ? ui::Palette::kShade : ui::Palette::kLight;
    const ui::Colour lower = look == Look::Pressed ? ui::Palette::kLight : ui::Palette::kShade;
    dc.FillSolidRect({1, 1, width - 1, 2}, upper);
    dc.FillSolidRect({1, 1, 2, height - 1}, upper);
    dc.FillSolidRect({1, height - 2, width - 1, height - 1}, lower);
    dc.FillSolidRect({width - 2, 1, width - 1, height - 1}, lower);
    dc.FrameRect(whole, look == Look::Disabled ? ui::Palette::kRule : ui::Palette::kText);
    dc.SetFont("Arial", points, bold);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(look == Look::Disabled ? ui::Palette::kTextFaint : ui::Palette::kText);
    // A pressed label moves one pixel right and down, following the swapped bevel.
    const int shift = look == Look::Pressed ? 1 : 0;
    dc.DrawText(
        label, {shift, shift, width + shift, height + shift}, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
}

}  // namespace

void ButtonFaces::Make(int width, int height, const std::string& label, int points, bool bold)
{
    // Every face is recreated at the given size, so calling Make again replaces the earlier
    // pictures.
    DrawFace(pressed, width, height, label, points, bold, Look::Pressed);
    DrawFace(normal, width, height, label, points, bold, Look::Normal);
    DrawFace(disabled, width, height, label, points, bold, Look::Disabled);
}
