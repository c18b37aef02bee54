/*
 * Builds the Monitor Selection dialog at fixed pixel positions and keeps it in step with a
 * MonitorDialogRules object. List, slider and check notifications each call one rules method and
 * then ShowRules, which copies the rule values back into the controls and repaints. Labels, the
 * three striped swatches and the description field are painted in OnPaint rather than held in
 * controls. Finish ends the dialog, and a result exists only after OK.
 */
#include "MonitorDlg.h"

#include <cstdlib>
#include <filesystem>

#include "ControlImages.h"
#include "ControlMessages.h"
#include "DrawListItem.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"

using calibration::Channel;

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
constexpr uint32_t kDialogStyle = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU;
constexpr const char* kFace = "Arial";
constexpr int kPoints = 10, kItemHeight = 17, kItemPoints = 10;
constexpr ui::Colour kBackground = ui::Rgb(0xDF, 0xDF, 0xDF);

constexpr int kFieldLeft = 146;
// Positions are in client pixels; a drop-down's rect includes its open list, e.g. the white point
// list spans 8 rows of 17 pixels, from 42 to 178.
constexpr ui::Rect kDescriptionLabel{12, 12, 142, 32}, kDescription{kFieldLeft, 12, 274, 32}, kLoad{282, 10, 348, 34};
constexpr ui::Rect kWhitePointLabel{12, 42, 142, 63}, kWhitePoint{kFieldLeft, 42, 348, 42 + 8 * kItemHeight};
constexpr ui::Rect kGammaLabel{12, 70, 142, 91}, kPreset{kFieldLeft, 70, 348, 70 + 7 * kItemHeight};
constexpr ui::Rect kSingle{kFieldLeft, 103, kFieldLeft + 13, 116}, kSingleLabel{kFieldLeft + 19, 98, 348, 120};
constexpr ui::Rect kCustomLabel{12, 122, 348, 138}, kChooseLabel{12, 137, 348, 153};
// Swatches of 56 x 68 pixels at fixed places, one per channel.
constexpr int kSwatchWidth = 56, kSwatchHeight = 68, kSwatchTop = 155;
// Swatch lefts are 61 pixels apart, leaving 5-pixel gaps between 56-pixel swatches.
constexpr int kSwatchLeft[3] = {91, 152, 213};
constexpr int kSliderTop[3] = {236, 262, 288};
constexpr int kSliderLeft = 64, kSliderWidth = 210, kSliderHeight = 14;
constexpr int kGammaTextLeft = 284, kGammaTextWidth = 48;
constexpr const char* kChannelNames[3] = {"Red", "Green", "Blue"};
constexpr ui::Rect kOk{196, 326, 266, 352}, kCancel{278, 326, 348, 352};

// The swatch's surround and inner frame; the striped rows of the inner part
// alternate the channel's test level with black.
constexpr ui::Colour kSurround[3] = {0x0000BA, 0x00BA00, 0xBA0000};
constexpr ui::Colour kGreySurround = 0xBABABA;
// Offsets from the swatch's top-left corner: a 32 by 47 inner field inside the 56 by 68 swatch.
constexpr ui::Rect kInner{12, 10, 44, 57};
// Black rows go on every second line from 12 to 54, 22 rows in all, starting one pixel right of
// the inner field's left edge.
constexpr int kStripeLeft = 13, kStripeRight = 44, kStripeFirst = 12, kStripeLast = 54;

// Shifts the level into the byte of the channel, e.g. channel 1 with level 127 gives 127 << 8.
ui::Colour ChannelColour(int channel, int level) { return ui::Colour(level) << (8 * channel); }

void DrawSwatch(ui::DeviceContext& dc, int i, const calibration::MonitorDialogRules& rules)
{
    // In single-gamma mode only the middle (green) swatch is drawn, on a grey surround with the
    // three test levels as one colour; the other two are erased to the background.
    const ui::Rect r = CMonitorDlg::SwatchRect(i);
    const bool single = rules.Single();
    if (single && i != calibration::kGreen) {
        dc.FillSolidRect(r, kBackground);
        return;
    }
    const ui::Colour level = single ? ui::Rgb(rules.TestLevel(calibration::kRed), rules.TestLevel(calibration::kGreen),
                                          rules.TestLevel(calibration::kBlue))
                                    : ChannelColour(i, rules.TestLevel(Channel(i)));
    dc.FillSolidRect(r, single ? kGreySurround : kSurround[i]);
    const ui::Rect inner{r.left + kInner.left, r.top + kInner.top, r.left + kInner.right, r.top + kInner.bottom};
    dc.FillSolidRect(inner, level);
    dc.FrameRect(inner, 0);
    // The stripes are laid over the filled and framed field, so alternate rows show black instead
    // of the level.
    for (int y = kStripeFirst; y <= kStripeLast; y += 2)
        dc.FillSolidRect({r.left + kStripeLeft, r.top + y, r.left + kStripeRight, r.top + y + 1}, 0);
}

void DrawLabel(ui::DeviceContext& dc, const char* text, const ui::Rect& rect, bool bold = false)
{
    dc.SetFont(kFace, kPoints, bold);
    dc.DrawText(text, rect, ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
}

std::vector<std::string> ExistingFolders(std::vector<std::string> folders)
{
    std::vector<std::string> existing;
    std::error_code ec;
    // Missing folders and folders that cannot be examined are dropped; the error code keeps
    // is_directory from throwing, and the order is kept.
    for (std::string& f : folders) {
        if (std::filesystem::is_directory(f, ec))
            existing.push_back(std::move(f));
    }
    return existing;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

CMonitorDlg::~CMonitorDlg() { Destroy(); }

ui::Rect CMonitorDlg::SwatchRect(int i)
{
    return {kSwatchLeft[i], kSwatchTop, kSwatchLeft[i] + kSwatchWidth, kSwatchTop + kSwatchHeight};
}

bool CMonitorDlg::Open(ui::Window* owner, const MonitorState& monitor, const std::string& icmFolder)
{
    // Fresh rules and no result on each Open, so a reused dialog object carries nothing over from
    // an earlier OK.
    rules_.emplace(monitor);
    result_.reset();
    closed_ = false;
    icmFolder_ = icmFolder;
    // The dialog opens at the owner's client point (30, 40) in screen coordinates, or at (100,
    // 100) without an owner.
    const ui::Point at = owner ? owner->ClientToScreen({30, 40}) : ui::Point{100, 100};
    if (!Create({at.x, at.y, at.x + kWidth, at.y + kHeight}, nullptr, kDialogStyle, "CMonitorDlg"))
        return false;
    SetWindowText("Monitor Selection");
    if (owner)
        SetOwner(owner);
    // Order matters: the controls must exist before ShowRules fills them, Start must run before
    // ShowRules so they show its values, and Start's warning appears only once the dialog is
    // visible.
    CreateControls();
    const FileResult started = rules_->Start();
    ShowRules();
    Show(true);
    Report(started);
    return true;
}

bool CMonitorDlg::Run(ui::Window* owner, MonitorState& monitor, const std::string& icmFolder)
{
    if (!Open(owner, monitor, icmFolder))
        return false;
    // RunModal is skipped when the dialog was already finished by the time Open returned.
    if (!closed_)
        RunModal();
    if (!result_)
        return false;
    monitor = *result_;
    return true;
}

void CMonitorDlg::CreateControls()
{
    // Each drop-down is owner-drawn at 17-pixel rows and filled from an item function, e.g.
    // WhitePointItem(0) to WhitePointItem(kWhitePointCount - 1); the drawer captures the member
    // list by reference.
    auto setupList = [this](ui::ListControl& list, const ui::Rect& rect, int id, const char* (*item)(int), int count) {
        list.Create(ui::ListControl::Kind::DropDown, rect, this, kChildVisible, id);
        list.SetItemHeight(kItemHeight);
        list.SetDrawer([&list](const ui::ListItemDraw& d) { DrawListItem(d, list, d.selected, kItemPoints); });
        for (int i = 0; i < count; ++i) list.AddString(item(i));
    };
    setupList(whitePoint_, kWhitePoint, 1012, WhitePointItem, kWhitePointCount);
    setupList(preset_, kPreset, 1013, GammaPresetItem, kGammaPresetCount);
    single_.Create(kSingle, this, kChildVisible, CsCheckCtrl::kToggle);
    single_.SetImages(&ControlImage("CHECK_ON"), &ControlImage("CHECK_OFF"), &ControlImage("CHECK_DIS"));
    for (int c = 0; c < 3; ++c) {
        const int top = kSliderTop[c];
        sliders_[c].Create({kSliderLeft, top, kSliderLeft + kSliderWidth, top + kSliderHeight}, this, kChildVisible);
        sliders_[c].SetImages(&ControlImage("SLIDE_CONT"), &ControlImage("THUMB_ON"), &ControlImage("THUMB_OFF"));
        sliders_[c].SetMargins(5, 3);
        sliders_[c].SetRange(kGammaSliderMax);
        gammaTexts_[c].Create({kGammaTextLeft, top - 3, kGammaTextLeft + kGammaTextWidth, top + kSliderHeight + 3},
            this, kChildVisible, 4);
    }
    auto setupButton = [this](CsButtonCtrl& button, ButtonFaces& faces, const ui::Rect& rect, const char* label) {
        faces.Make(rect.Width(), rect.Height(), label, kPoints);
        button.Create(rect, this, kChildVisible);
        button.SetImages(&faces.pressed, &faces.normal, &faces.disabled);
    };
    setupButton(load_, loadFaces_, kLoad, "Load...");
    setupButton(ok_, okFaces_, kOk, "OK");
    setupButton(cancel_, cancelFaces_, kCancel, "Cancel");
}

void CMonitorDlg::ShowRules()
{
    // Every control is rewritten from the rules on each call, so whatever a control last showed is
    // replaced by the rules' values.
    const calibration::MonitorDialogRules& r = *rules_;
    whitePoint_.SetCurSel(r.WhitePointItem());
    preset_.SetCurSel(r.PresetItem());
    single_.SetState(r.Single() ? 1 : 0, false);
    for (int c = 0; c < 3; ++c) {
        // Green's slider and text are shown in both modes; red and blue are hidden while single
        // gamma is on.
        const bool shown = c == calibration::kGreen || r.SideSlidersShown();
        sliders_[c].SetPosition(r.SliderPosition(Channel(c)));
        sliders_[c].Show(shown);
        gammaTexts_[c].SetText(r.GammaText(Channel(c)), kFace, kPoints);
        gammaTexts_[c].Show(shown);
    }
    // The swatches, channel names and description are painted in OnPaint, so the whole client is
    // invalidated.
    Invalidate();
}

void CMonitorDlg::Report(const FileResult& result)
{
    if (!result)
        ui::MessageBox(this, result.error, "Warning", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void CMonitorDlg::ChooseProfile()
{
    ui::FileDialogRequest request;
    request.title = "Open ICC File";
    request.filters = {{"ICC Profiles (*.icm, *icc)", "*.icm;*.icc"}};
    request.flags = ui::OFN_HIDEREADONLY | ui::OFN_PATHMUSTEXIST | ui::OFN_FILEMUSTEXIST;
    // The Icm folder is offered first, then the desktop folders; after filtering, the front is the
    // first one that exists.
    std::vector<std::string> places = {icmFolder_};
    for (std::string& f : calibration::DesktopProfileFolders(Environment("HOME"), Environment("XDG_DATA_HOME")))
        places.push_back(std::move(f));
    request.places = ExistingFolders(std::move(places));
    const std::string& current = rules_->Working().profilePath;
    // An already chosen profile opens the file dialog on that file; otherwise it opens in the
    // first existing folder.
    if (!current.empty())
        request.initialPath = current;
    else if (!request.places.empty())
        request.initialDir = request.places.front();
    const ui::FileDialogResult chosen = ui::RunFileDialog(this, request);
    if (!chosen.ok || chosen.path.empty())
        return;
    Report(rules_->LoadProfile(chosen.path));
    ShowRules();
}

void CMonitorDlg::Finish(bool ok)
{
    // A second Finish, e.g. Enter followed by the close box, does nothing.
    if (closed_)
        return;
    if (ok) {
        // On OK the accepted profile path is switched to its copy in the Icm folder; a failed copy
        // is reported, but the result is still set with the old path.
        MonitorState accepted = rules_->Accept();
        Report(calibration::KeepProfileInFolder(accepted.profilePath, icmFolder_));
        result_ = std::move(accepted);
    }
    closed_ = true;
    // In a modal loop the dialog ends with IDOK or IDCANCEL; otherwise it is only hidden.
    if (IsModal())
        EndModal(ok ? ui::IDOK : ui::IDCANCEL);
    else
        Show(false);
}

bool CMonitorDlg::OnClose()
{
    Finish(false);
    return true;
}

bool CMonitorDlg::OnKeyDown(int vk, ui::Modifiers)
{
    if (vk != ui::VK_RETURN && vk != ui::VK_ESCAPE)
        return false;
    Finish(vk == ui::VK_RETURN);
    return true;
}

void CMonitorDlg::OnPaint(ui::DeviceContext& dc)
{
    dc.FillSolidRect(ClientRect(), kBackground);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ui::Palette::kText);
    DrawLabel(dc, "Monitor Description :", kDescriptionLabel);
    DrawLabel(dc, "White Point :", kWhitePointLabel);
    DrawLabel(dc, "Gamma :", kGammaLabel);
    DrawLabel(dc, "View Single Gamma", kSingleLabel);
    DrawLabel(dc, "Custom Monitor Gamma Setting :", kCustomLabel, true);
    dc.SetTextColor(ui::Palette::kTextMuted);
    DrawLabel(dc, "Choose the desired Gamma :", kChooseLabel);
    dc.SetTextColor(ui::Palette::kText);
    for (int c = 0; c < 3; ++c) {
        // A channel name is drawn only beside a slider that is shown.
        if (c == calibration::kGreen || rules_->SideSlidersShown())
            DrawLabel(dc, kChannelNames[c], {12, kSliderTop[c] - 3, kSliderLeft, kSliderTop[c] + kSliderHeight + 3});
        DrawSwatch(dc, c, *rules_);
    }
    // The description is read-only: a sunken field with the profile's name.
    dc.FillSolidRect(kDescription, ui::Palette::kWell);
    dc.FrameRect(kDescription, ui::Palette::kShade);
    const std::string description = rules_->Description();
    dc.SetTextColor(description.empty() ? ui::Palette::kTextFaint : ui::Palette::kFieldText);
    dc.DrawText(description.empty() ? "(none)" : description,
        {kDescription.left + 4, kDescription.top, kDescription.right - 2, kDescription.bottom},
        ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
}

ui::LRESULT CMonitorDlg::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    case ui::CSN_LIST_CHANGED:
        // lParam carries the chosen item; a white point change may read the profile and report a
        // failure, while a preset change reports nothing.
        if (wParam == whitePoint_.AsWParam()) {
            Report(rules_->SelectWhitePoint(int(lParam)));
        } else if (wParam == preset_.AsWParam()) {
            rules_->SelectGammaPreset(int(lParam));
        }
        ShowRules();
        return 0;
    case CSN_SLIDER_MOVED:
        for (int c = 0; c < 3; ++c) {
            if (wParam == sliders_[c].AsWParam())
                rules_->MoveSlider(Channel(c), int(lParam));
        }
        ShowRules();
        return 0;
    case CSN_CHECK_CHANGED:
        // The new state is read back from the check control rather than from the message.
        if (wParam == single_.AsWParam()) {
            rules_->SetSingleGamma(single_.GetState() != 0);
            ShowRules();
        }
        return 0;
    case CSN_BUTTON_CLICKED:
        if (wParam == load_.AsWParam())
            ChooseProfile();
        else if (wParam == ok_.AsWParam())
            Finish(true);
        else if (wParam == cancel_.AsWParam())
            Finish(false);
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}
