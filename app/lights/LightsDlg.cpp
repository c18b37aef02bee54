/*
 * Runs the Lights dialog over a LightsOutput: Open() builds the controls from the output's
 * settings, and each list change, each tick of the 300 ms timer and closing call Refresh(true),
 * which reads the fields through LightsDialogRules and applies them while the lights are on.
 * Toggle() turns sending on or off with the current fields, and Finish() applies once more, saves
 * the settings with the on state the output reports, and ends the modal loop or hides the window.
 */
#include "LightsDlg.h"

#include "ControlMessages.h"
#include "DrawListItem.h"
#include "LightSettingsFile.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
// Rows are 26 apart from 10: row 2 spans 62..82, between x 122 and 348.
constexpr int kLabelLeft = 12, kFieldLeft = 122, kFieldRight = 348, kRowHeight = 20, kRowStep = 26, kTop = 10;
constexpr int kListOpenHeight = 70, kItemHeight = 16, kItemPoints = 9, kRefreshTimer = 1, kRefreshMs = 300;
constexpr ui::Rect kOnOff{122, 170, 222, 197}, kClose{248, 170, 348, 197}, kMessage{12, 210, 348, 232};
constexpr const char* kLabels[6] = {"Protocol", "Target", "", "Start channel", "Fixture layout", "Fixtures"};

ui::Rect Row(int row, int height = kRowHeight)
{
    const int top = kTop + row * kRowStep;
    return {kFieldLeft, top, kFieldRight, top + height};
}

}  // namespace

CLightsDlg::CLightsDlg(LightsOutput& output, std::string settingsPath)
    : output_(output),
      settingsPath_(std::move(settingsPath))
{
}

CLightsDlg::~CLightsDlg() { Destroy(); }

bool CLightsDlg::Open(ui::Window* owner)
{
    const ui::Point at = owner ? owner->ClientToScreen({40, 40}) : ui::Point{100, 100};
    if (!Create({at.x, at.y, at.x + kWidth, at.y + kHeight}, nullptr, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU,
            "CLightsDlg"))
        return false;
    SetWindowText("Lights");
    SetOwner(owner);
    const LightsDialogRules fields = LightsDialogRules::From(output_.Settings());
    const auto makeList = [this](ui::ListControl& list, int row, int id, auto& items, int selected) {
        // Drop-down lists get kListOpenHeight so the opened list has room below its row.
        list.Create(ui::ListControl::Kind::DropDown, Row(row, kListOpenHeight), this, kChildVisible, id);
        list.SetItemHeight(kItemHeight);
        list.SetDrawer([&list](const ui::ListItemDraw& item) { DrawListItem(item, list, item.selected, kItemPoints); });
        for (const char* text : items) list.AddString(text);
        list.SetCurSel(selected);
    };
    makeList(protocol_, 0, kProtocolId, LightsDialogRules::kProtocols, fields.protocol);
    target_.Create(Row(1), this, kChildVisible, "LightsTarget");
    target_.SetMaxLength(255);
    target_.SetText(fields.target);
    universe_.Create(Row(2), this, kChildVisible, "LightsUniverse");
    universe_.SetMaxLength(6);
    universe_.SetText(fields.universe);
    start_.Create(Row(3), this, kChildVisible, "LightsStart");
    start_.SetMaxLength(4);
    start_.SetText(fields.start);
    makeList(layout_, 4, kLayoutId, LightsDialogRules::kLayouts, fields.layout);
    makeList(feed_, 5, kFeedId, LightsDialogRules::kFeeds, fields.feed);
    onFaces_.Make(kOnOff.Width(), kOnOff.Height(), "Turn on", 10, true);
    offFaces_.Make(kOnOff.Width(), kOnOff.Height(), "Turn off", 10, true);
    closeFaces_.Make(kClose.Width(), kClose.Height(), "Close", 10, true);
    onOff_.Create(kOnOff, this, kChildVisible);
    close_.Create(kClose, this, kChildVisible);
    close_.SetImages(&closeFaces_.pressed, &closeFaces_.normal, &closeFaces_.disabled);
    // The button starts from what the output is doing, not from the stored on flag.
    on_ = output_.Sending();
    ShowOnOff();
    Refresh(false);
    SetTimer(kRefreshTimer, kRefreshMs);
    return true;
}

int CLightsDlg::Run(ui::Window* owner)
{
    if (!Open(owner))
        return 0;
    return RunModal();
}

LightsDialogRules CLightsDlg::Fields() const
{
    LightsDialogRules f;
    f.protocol = protocol_.GetCurSel();
    f.layout = layout_.GetCurSel();
    f.feed = feed_.GetCurSel();
    f.target = target_.Text();
    f.universe = universe_.Text();
    f.start = start_.Text();
    f.on = on_;
    return f;
}

void CLightsDlg::ShowOnOff()
{
    const ButtonFaces& faces = on_ ? offFaces_ : onFaces_;
    onOff_.SetImages(&faces.pressed, &faces.normal, &faces.disabled);
    onOff_.Invalidate();
}

void CLightsDlg::Toggle()
{
    // Flipped before Read() so the settings carry the new on state.
    on_ = !on_;
    LightSettings settings = output_.Settings();
    const std::string problem = Fields().Read(settings);
    if (!problem.empty()) {
        // Settings that cannot be sent leave the lights off.
        on_ = false;
        // Falling back to the output's own settings means fields that fail Read() are never
        // applied, even when turning off.
        settings = output_.Settings();
        settings.on = false;
    }
    output_.Apply(settings);
    ShowOnOff();
    Refresh(false);
    if (!problem.empty())
        message_ = problem;
    if (onChanged)
        onChanged();
}

void CLightsDlg::Refresh(bool apply)
{
    LightSettings settings = output_.Settings();
    const std::string problem = Fields().Read(settings);
    // Applies only while on, with valid fields that differ from the output's settings in any
    // field.
    if (apply && on_ && problem.empty() && !(settings == output_.Settings())) {
        output_.Apply(settings);
        if (onChanged)
            onChanged();
    }
    // The message shows a field problem first, then the output's problem, then its status or
    // "Lights are off.".
    std::string text = problem;
    if (text.empty())
        text = output_.Problem();
    if (text.empty())
        text = output_.Sending() ? output_.StatusText() : "Lights are off.";
    // Repaints only when the text changed, so timer ticks with the same message draw nothing.
    if (text != message_) {
        message_ = text;
        Invalidate();
    }
}

void CLightsDlg::OnTimer(uint32_t id)
{
    if (id == kRefreshTimer)
        Refresh(true);
}

void CLightsDlg::Finish()
{
    // The timer is killed first so no tick applies settings after they are saved.
    KillTimer(kRefreshTimer);
    Refresh(true);
    LightSettings settings = output_.Settings();
    // The saved on flag is whether the output is sending at close, not what the fields say.
    settings.on = output_.Sending();
    WriteLightSettings(settingsPath_, settings);
    if (IsModal())
        EndModal(ui::IDOK);
    else
        Show(false);
}

bool CLightsDlg::OnKeyDown(int vk, ui::Modifiers)
{
    // Other keys go back unhandled for default processing.
    if (vk != ui::VK_RETURN && vk != ui::VK_ESCAPE)
        return false;
    Finish();
    return true;
}

bool CLightsDlg::OnClose()
{
    Finish();
    return true;
}

void CLightsDlg::OnPaint(ui::DeviceContext& dc)
{
    dc.FillSolidRect(ClientRect(), ui::Palette::kPanel);
    dc.SetFont("Arial", 10);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ui::Palette::kText);
    const LightsDialogRules fields = Fields();
    for (int row = 0; row < 6; ++row) {
        const ui::Rect field = Row(row);
        // Row 2's label follows the protocol currently selected, "Port" for OSC.
        const char* label = row == 2 ? fields.NumberLabel() : kLabels[row];
        dc.DrawText(label, {kLabelLeft, field.top, kFieldLeft - 6, field.bottom},
            ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
    dc.DrawText(message_, kMessage, ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
}

ui::LRESULT CLightsDlg::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    case ui::CSN_LIST_CHANGED:
        Refresh(true);
        Invalidate();  // the universe's label follows the protocol
        return 0;
    case CSN_BUTTON_CLICKED:
        if (wParam == onOff_.AsWParam())
            Toggle();
        else if (wParam == close_.AsWParam())
            Finish();
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}
