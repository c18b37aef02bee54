#include "SoundSourceChooser.h"

#include <algorithm>

#include "ui/ListControl.h"
#include "ui/Palette.h"

namespace {

constexpr int kRowHeight = 16, kMaxRows = 12, kMinWidth = 300, kListId = 1;
constexpr int kLabelPoints = 9;
// Rows end the modal loop as kRowBase + row, apart from its own "closed" result.
constexpr int kRowBase = 100;
constexpr uint32_t kDialogStyle = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU;

CSoundSourceChooser::Hook& TheHook()
{
    static CSoundSourceChooser::Hook hook;
    return hook;
}

// The window: one list filling the client, a row per choice.
class ChooserWindow : public ui::Window {
public:
    explicit ChooserWindow(const std::vector<SoundSourceChoice>& choices) : choices_(choices) { }

protected:
    void OnCreate() override
    {
        list_.Create(ui::ListControl::Kind::ListBox, ClientRect(), this, ui::WS_CHILD | ui::WS_VISIBLE, kListId);
        list_.SetItemHeight(kRowHeight);
        list_.SetDrawer([this](const ui::ListItemDraw& item) { DrawRow(item); });
        for (const SoundSourceChoice& choice : choices_) list_.AddString(choice.text);
        list_.SetFocus();
    }
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override
    {
        if (message == ui::CSN_LIST_CHANGED && wParam == list_.AsWParam()) {
            const int row = int(lParam);
            if (row >= 0 && row < int(choices_.size()) && choices_[size_t(row)].selectable)
                EndModal(kRowBase + row);
            return 0;
        }
        return ui::Window::OnMessage(message, wParam, lParam);
    }
    bool OnKeyDown(int vk, ui::Modifiers) override
    {
        if (vk != ui::VK_ESCAPE)
            return false;
        EndModal(-1);
        return true;
    }

private:
    void DrawRow(const ui::ListItemDraw& item)
    {
        const bool selectable = choices_[size_t(item.index)].selectable;
        item.dc->FillSolidRect(item.rect, item.selected && selectable ? ui::Palette::kAccent : ui::Palette::kField);
        item.dc->SetTextColor(!selectable ? ui::Palette::kTextFaint
                : item.selected           ? ui::Palette::kOnAccent
                                          : ui::Palette::kFieldText);
        item.dc->SetFont("Arial", kLabelPoints);
        ui::Rect text = item.rect;
        text.left += 6;
        item.dc->DrawText(item.text, text, ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }

    std::vector<SoundSourceChoice> choices_;
    ui::ListControl list_;
};

}  // namespace

namespace CSoundSourceChooser {

void SetHook(Hook hook) { TheHook() = std::move(hook); }

int Run(ui::Window* owner, const std::vector<SoundSourceChoice>& choices)
{
    if (TheHook())
        return TheHook()(choices);
    if (choices.empty())
        return -1;
    size_t longest = 0;
    for (const SoundSourceChoice& c : choices) longest = std::max(longest, c.text.size());
    const int width = std::max(kMinWidth, int(longest) * 7 + 20);
    const int height = kRowHeight * std::min(int(choices.size()), kMaxRows);
    const ui::Point at = owner ? owner->ClientToScreen({0, 0}) : ui::Point{};
    ChooserWindow window(choices);
    window.Create({at.x + 20, at.y + 40, at.x + 20 + width, at.y + 40 + height}, owner ? owner : nullptr, kDialogStyle,
        "CSoundSourceChooser");
    window.SetWindowText("Sound source");
    if (owner)
        window.SetOwner(owner);
    const int result = window.RunModal();
    return result >= kRowBase ? result - kRowBase : -1;
}

}  // namespace CSoundSourceChooser
