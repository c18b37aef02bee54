/*
 * Takes one screen colour. Open reads the whole screen through reader, covers the screen with that
 * picture as its own content, and captures the mouse. Every way out goes through Finish, which
 * releases the capture and posts a single result to the owner.
 */
#include "FreePicker.h"

#include "ui/Dialogs.h"

CFreePicker::~CFreePicker() { Destroy(); }

bool CFreePicker::Open(ui::Window* owner, PixelReader reader)
{
    owner_ = owner;
    const ui::Size size = ui::ScreenSize();
    screen_ = reader({0, 0, size.width, size.height});
    if (!screen_.available) {
        ui::MessageBox(owner,
            "The desktop does not let programs read the screen's colours (" + screen_.reason +
                ").\nPick the colour in the preview instead.",
            "Warning", ui::MB_OK | ui::MB_ICONSTOP);
        // Failure is also reported through Finish, so the owner always receives a
        // WM_PREVIEW_SCREENPICK.
        Finish(kScreenPickCancelled);
        return false;
    }
    if (!Create({0, 0, size.width, size.height}, nullptr, ui::WS_POPUP, "CFreePicker"))
        return false;
    SetOwner(owner);
    ShowFullScreen();
    Activate();
    SetCapture();
    return true;
}

void CFreePicker::Finish(long result)
{
    // finished_ lets only the first call post and release the capture; later clicks or keys do
    // nothing.
    if (finished_)
        return;
    finished_ = true;
    ReleaseCapture();
    if (owner_)
        owner_->Post(WM_PREVIEW_SCREENPICK, AsWParam(), result);
}

void CFreePicker::OnPaint(ui::DeviceContext& dc)
{
    // The screen as it was: the picker looks transparent.
    if (screen_.image.IsValid())
        dc.BitBlt(0, 0, screen_.image.Width(), screen_.image.Height(), screen_.image, 0, 0);
}

void CFreePicker::OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers)
{
    if (b != ui::MouseButton::Left) {
        Finish(kScreenPickCancelled);
        return;
    }
    const ui::Colour c = screen_.image.GetPixel(p.x, p.y);
    // Masking to 24 bits makes every real pixel, black 0 included, non-negative, so it cannot
    // equal kScreenPickCancelled (-1). kInvalidColour cancels.
    Finish(c == ui::kInvalidColour ? kScreenPickCancelled : long(c & 0xFFFFFF));
}

bool CFreePicker::OnKeyDown(int vk, ui::Modifiers)
{
    // Escape and Alt cancel; other keys return false and stay unhandled.
    if (vk != ui::VK_ESCAPE && vk != ui::VK_MENU)
        return false;
    Finish(kScreenPickCancelled);
    return true;
}
