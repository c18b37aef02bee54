/*
 * Runs the full-screen optimiser window. Open loads the first picture, creates the frameless popup
 * and its three buttons, then sizes everything through OnSize, which builds the bitmap, places the
 * buttons and renders. Keys and button clicks both become OptimizerActions handled by Act, which
 * either moves through ShowPage or closes. Rendering draws the current page into an off-screen
 * bitmap, and OnPaint just copies that bitmap to the screen.
 */
#include "BCOptimizing.h"

#include "ControlMessages.h"

using calibration::OptimizerAction;

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
constexpr int kButtonPoints = 11;

ui::Rect RectOf(const calibration::ButtonBox& b) { return {b.left, b.top, b.right, b.bottom}; }

}  // namespace

CBCOptimizing::~CBCOptimizing() { Destroy(); }

bool CBCOptimizing::Open(ui::Window* notify, std::unique_ptr<OptimizerPages> pages)
{
    notify_ = notify;
    pages_ = std::move(pages);
    page_ = 1;
    closing_ = false;
    // The first picture is loaded before any window exists, so a failure leaves nothing on screen.
    if (!pages_ || !pages_->Load(0))
        return false;
    if (!Create({0, 0, 10, 10}, nullptr, ui::WS_POPUP, "CBCOptimizing"))
        return false;
    SetWindowText("B/C Optimizing");
    if (notify)
        SetOwner(notify);
    // Placed for the real size once the window covers the screen.
    constexpr ui::Rect first{0, 0, 10, 10};
    previous_.Create(first, this, kChildVisible);
    next_.Create(first, this, kChildVisible);
    finish_.Create(first, this, kChildVisible);
    ShowFullScreen();
    const ui::Rect client = ClientRect();
    // OnSize is called here because any size event sent before the buttons existed was dropped by
    // its IsCreated check.
    OnSize(client.Width(), client.Height());
    const calibration::OptimizerButtons enabled = calibration::ButtonsOfPage(page_);
    next_.Enable(enabled.next);
    previous_.Enable(enabled.previous);
    finish_.Enable(enabled.finish);
    SetFocus();
    return true;
}

void CBCOptimizing::PlaceButtons()
{
    const ui::Rect client = ClientRect();
    const calibration::OptimizerLayout layout = calibration::LayoutButtons(client.Width(), client.Height());
    const struct {
        CsButtonCtrl& button;
        ButtonFaces& faces;
        calibration::ButtonBox box;
        const char* label;
    } buttons[3] = {{previous_, previousFaces_, layout.previous, "\xe2\x80\xb9  Back"},
        {next_, nextFaces_, layout.next, "Next  \xe2\x80\xba"}, {finish_, finishFaces_, layout.finish, "Finish"}};
    for (const auto& b : buttons) {
        const ui::Rect r = RectOf(b.box);
        // The faces are drawn for the button's current size, so they are remade on every resize;
        // the buttons keep pointers to these member faces.
        b.faces.Make(r.Width(), r.Height(), b.label, kButtonPoints, true);
        b.button.SetImages(&b.faces.pressed, &b.faces.normal, &b.faces.disabled);
        b.button.MoveWindow(r);
        b.button.Redraw();
    }
}

void CBCOptimizing::Render()
{
    if (bitmap_.IsValid() && pages_)
        pages_->Play(bitmap_);
    Invalidate();
}

void CBCOptimizing::OnSize(int width, int height)
{
    if (width <= 0 || height <= 0 || !next_.IsCreated())
        return;
    // The bitmap is rebuilt and blacked out only when the size changes; otherwise the old picture
    // stays underneath the next Play.
    if (bitmap_.Width() != width || bitmap_.Height() != height) {
        bitmap_.Create(width, height);
        bitmap_.Fill(0);
    }
    PlaceButtons();
    Render();
}

bool CBCOptimizing::ShowPage(int page)
{
    if (page < 1 || page > calibration::kOptimizerPages || !pages_ || !pages_->Load(page - 1))
        return false;
    // The page number follows the picture: only a page that loaded counts.
    page_ = page;
    const calibration::OptimizerButtons enabled = calibration::ButtonsOfPage(page_);
    next_.Enable(enabled.next);
    previous_.Enable(enabled.previous);
    finish_.Enable(enabled.finish);
    Render();
    return true;
}

void CBCOptimizing::OnPaint(ui::DeviceContext& dc)
{
    if (bitmap_.IsValid())
        dc.BitBlt(0, 0, bitmap_.Width(), bitmap_.Height(), bitmap_, 0, 0);
    else
        dc.FillSolidRect(ClientRect(), 0);
}

void CBCOptimizing::Act(OptimizerAction action)
{
    if (action == OptimizerAction::Close) {
        Close();
        return;
    }
    // A 0 from PageAfter means there is nowhere to go; a page that fails to load is refused by
    // ShowPage, which leaves everything as it was.
    if (const int page = calibration::PageAfter(action, page_); page != 0)
        ShowPage(page);
}

void CBCOptimizing::Close()
{
    // Repeated close requests, such as Escape after Finish, post the message once per Open.
    if (closing_)
        return;
    closing_ = true;
    if (notify_)
        notify_->Post(WM_OPTIMIZER_CLOSED, 0, 0);
}

bool CBCOptimizing::OnKeyDown(int vk, ui::Modifiers)
{
    const OptimizerAction action = calibration::ActionOfKey(vk, page_);
    Act(action);
    // A key that maps to None is reported as not handled.
    return action != OptimizerAction::None;
}

bool CBCOptimizing::OnClose()
{
    Close();
    // The owner destroys the window when it hears of the close.
    return notify_ == nullptr;
}

ui::LRESULT CBCOptimizing::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    if (message != CSN_BUTTON_CLICKED)
        return ui::Window::OnMessage(message, wParam, lParam);
    // The clicked button is recognised by comparing wParam with each button's own value; a click
    // matching none of them only refocuses.
    if (wParam == next_.AsWParam())
        Act(OptimizerAction::Next);
    else if (wParam == previous_.AsWParam())
        Act(OptimizerAction::Previous);
    else if (wParam == finish_.AsWParam())
        Close();
    // The keys keep working after a click.
    SetFocus();
    return 0;
}
