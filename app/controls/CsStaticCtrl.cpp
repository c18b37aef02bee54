/*
 * Draws a label's text on a single line, either over the owner-set image or on a filled panel
 * background. Left clicks are reported to the parent only when an image is set. Create stores the
 * DrawText format, and SetText stores the text and font and redraws.
 */
#include "CsStaticCtrl.h"

#include "ControlMessages.h"
#include "ui/Palette.h"

bool CsStaticCtrl::Create(const ui::Rect& rect, ui::Window* parent, uint32_t style, unsigned format)
{
    format_ = format;
    return Window::Create(rect, parent, style, "CsStaticCtrl");
}

void CsStaticCtrl::SetText(const std::string& text, const std::string& face, int points)
{
    face_ = face;
    points_ = points;
    text_ = text;
    Redraw();
}

void CsStaticCtrl::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    dc.SetFont(face_, points_);
    // A disabled static says so: its text is faint, as its control's is.
    dc.SetTextColor(IsDisabled() ? ui::Palette::kTextFaint : ui::Palette::kText);
    if (image) {
        // Key-coloured pixels of the image are left untouched, and the text is then drawn without
        // a background box over the picture.
        image->DrawTransparent(dc, ui::Palette::kSkinKey, 0, 0);
        dc.SetBkMode(ui::BkMode::Transparent);
    } else {
        dc.FillSolidRect(client, ui::Palette::kPanel);
        dc.SetBkMode(ui::BkMode::Opaque);
        dc.SetBkColor(ui::Palette::kPanel);
    }
    // DT_SINGLELINE is always added to the stored format.
    dc.DrawText(text_, client, format_ | ui::DT_SINGLELINE);
}

void CsStaticCtrl::OnMouseDown(ui::Point, ui::MouseButton b, ui::Modifiers)
{
    if (image && b == ui::MouseButton::Left)
        NotifyParent(CSN_SPACE_CHANGED, 0);
}
