/*
 * Shows a small modal dialog that asks for a scheme name, pre-filled with a proposed one. Run
 * either returns the test hook's answer or builds an InputWindow placed relative to the owner and
 * runs it modally. OnCreate sets up the field. Enter or Escape, in the field or in the window, and
 * clicks on the painted OK and Cancel rectangles end the modal loop with kOkResult or
 * kCancelResult. Run reads the field's text only when the result is kOkResult.
 */
#include "FavSchemeInput.h"

#include "ui/DeviceContext.h"
#include "ui/EditField.h"
#include "ui/Palette.h"
#include "ui/Window.h"

namespace {

constexpr int kWidth = 280, kHeight = 104;
constexpr ui::Rect kPrompt{14, 10, 266, 28}, kField{14, 32, 266, 56};
constexpr ui::Rect kOk{104, 68, 180, 94}, kCancel{190, 68, 266, 94};
constexpr int kMaxNameCharacters = 127;  // the favourites file's name field, less its terminator
constexpr int kTextPoints = 9;
constexpr uint32_t kDialogStyle = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU;
// Any other modal result, such as closing the window, is treated as Cancel by Run.
constexpr int kOkResult = 1, kCancelResult = 0;

CFavSchemeInput::Hook& TheHook()
{
    // A function-local static, so SetHook and Run share one hook that exists from its first use.
    static CFavSchemeInput::Hook hook;
    return hook;
}

// The field hands Enter and Escape to the dialog.
class NameField : public ui::EditField {
public:
    std::function<void(bool ok)> onEnd;

protected:
    bool OnFieldKey(const FieldKey& key) override
    {
        if ((key.vk == ui::VK_RETURN || key.vk == ui::VK_ESCAPE) && onEnd) {
            onEnd(key.vk == ui::VK_RETURN);
            return true;
        }
        return false;
    }
};

class InputWindow : public ui::Window {
public:
    explicit InputWindow(std::string proposed) : proposed_(std::move(proposed)) { }
    std::string Name() const { return field_.Text(); }

protected:
    void OnCreate() override
    {
        field_.Create(kField, this, ui::WS_CHILD | ui::WS_VISIBLE, "SchemeName");
        field_.SetMaxLength(kMaxNameCharacters);
        field_.SetText(proposed_);
        field_.SetSel(0, -1);
        // The field reports Enter as OK and Escape as Cancel to the modal loop.
        field_.onEnd = [this](bool ok) { EndModal(ok ? kOkResult : kCancelResult); };
        field_.SetFocus();
    }
    void OnPaint(ui::DeviceContext& dc) override
    {
        dc.FillSolidRect(ClientRect(), ui::Palette::kPanel);
        dc.SetFont("Arial", kTextPoints);
        dc.SetTextColor(ui::Palette::kText);
        dc.DrawText("Please type a name for the scheme.", kPrompt, ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
        // The buttons are only painted; OnMouseDown hit-tests the same two rectangles.
        for (const auto& [rect, text] : {std::pair{kOk, "OK"}, std::pair{kCancel, "Cancel"}}) {
            dc.FillSolidRect(rect, ui::Palette::kFace);
            dc.FrameRect(rect, ui::Palette::kShade);
            dc.DrawText(text, rect, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
        }
    }
    void OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers) override
    {
        if (button != ui::MouseButton::Left)
            return;
        if (kOk.Contains(p))
            EndModal(kOkResult);
        else if (kCancel.Contains(p))
            EndModal(kCancelResult);
    }
    // Covers Enter and Escape while the window itself, not the field, has the keyboard.
    bool OnKeyDown(int vk, ui::Modifiers) override
    {
        if (vk != ui::VK_RETURN && vk != ui::VK_ESCAPE)
            return false;
        EndModal(vk == ui::VK_RETURN ? kOkResult : kCancelResult);
        return true;
    }

private:
    std::string proposed_;
    NameField field_;
};

}  // namespace

namespace CFavSchemeInput {

void SetHook(Hook hook) { TheHook() = std::move(hook); }

std::optional<std::string> Run(ui::Window* owner, const std::string& proposed)
{
    // A set hook replaces the window entirely, so tests never open a dialog.
    if (TheHook())
        return TheHook()(proposed);
    // The dialog sits 36,160 from the owner's client origin, e.g. an origin at (100, 50) gives
    // (136, 210)-(416, 314). Without an owner it goes to the screen's origin.
    const ui::Point at = owner ? owner->ClientToScreen({0, 0}) : ui::Point{};
    InputWindow window(proposed);
    window.Create(
        {at.x + 36, at.y + 160, at.x + 36 + kWidth, at.y + 160 + kHeight}, owner, kDialogStyle, "CFavSchemeInput");
    window.SetWindowText("Favourite Scheme Input");
    if (owner)
        window.SetOwner(owner);
    if (window.RunModal() != kOkResult)
        return std::nullopt;
    return window.Name();
}

}  // namespace CFavSchemeInput
