#include "ColorSchemeSelection.h"

#include "ControlImages.h"
#include "ControlMessages.h"
#include "PreviewMessages.h"
#include "RegionOps.h"
#include "ShellObjects.h"
#include "ui/Palette.h"

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
constexpr int kWidth = 420;
constexpr int kViewTop = 93;  // the thumbnail, centred on x = kViewCentre
constexpr int kViewCentre = 210;
constexpr int kBelowView = 55;  // from the thumbnail's bottom edge to the window's
constexpr ui::Rect kList{34, 37, 409, 88};
constexpr ui::Rect kApply{357, 6, 408, 33}, kClear{303, 6, 354, 33};
constexpr ui::Point kConnectedBox{216, 12};
constexpr ui::Rect kConnectedLabel{232, 11, 300, 26};
constexpr int kCheckSize = 13;
// Below the thumbnail, counted from its height h: the auto-assign check and
// the three order buttons with their labels.
constexpr ui::Point kAutoBox{386, 105};
constexpr ui::Rect kAutoLabel{300, 104, 382, 119};
constexpr int kOrderTop = 123;
constexpr int kOrderLeft[3] = {22, 171, 300};
constexpr int kOrderLabelRight[3] = {160, 290, 410};
constexpr const char* kOrderNames[3] = {"Groups of four", "Brightest first", "Darkest first"};

ui::Rect Below(ui::Rect r, int h) { return {r.left, r.top + h, r.right, r.bottom + h}; }
ui::Rect Box(ui::Point at) { return {at.x, at.y, at.x + kCheckSize, at.y + kCheckSize}; }
ui::Rect OrderBox(int i, int h) { return Box({kOrderLeft[i], kOrderTop + h + 1}); }
ui::Rect OrderLabel(int i, int h)
{
    return {kOrderLeft[i] + 17, kOrderTop + h, kOrderLabelRight[i], kOrderTop + h + 15};
}

}  // namespace

CColorSchemeSelection::~CColorSchemeSelection() { Destroy(); }

ui::Size CColorSchemeSelection::SizeFor(int w, int h)
{
    const ThumbSize t = ThumbnailSize(w, h);
    return {kWidth, kViewTop + int(t.H) + kBelowView};
}

ui::Rect CColorSchemeSelection::ApplyRect() const { return kApply; }
ui::Rect CColorSchemeSelection::ClearRect() const { return kClear; }
ui::Rect CColorSchemeSelection::ListRect() const { return kList; }

bool CColorSchemeSelection::Open(ui::Window* preview, const ui::Rect& rect, const ui::Image& reference,
    const uint32_t* colours, int count, int colourOrder, bool connected, const std::vector<ui::Region>& places,
    const std::vector<uint32_t>& picked)
{
    preview_ = preview;
    const ui::Size size = SizeFor(reference.Width(), reference.Height());
    const ui::Rect at{rect.left, rect.top, rect.left + size.width, rect.top + size.height};
    if (!Create(
            at, nullptr, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_TOOLWINDOW, "CColorSchemeSelection"))
        return false;
    SetWindowText("Select The Coloration Area");
    SetOwner(preview);
    const ThumbSize t = ThumbnailSize(reference.Width(), reference.Height());
    thumbH_ = int(t.H);
    const int left = kViewCentre - int(t.W) / 2;
    viewRect_ = {left, kViewTop, left + int(t.W), kViewTop + thumbH_ + 1};
    list_.Create(kList, this, kChildVisible, "CSchemeRgnList");
    list_.SetThumbnailSize(t.p, t.q);
    view_.Create(viewRect_, this, kChildVisible, "CImageRgnSelection");
    view_.SetPicture(&reference);

    connected_.Create(Box(kConnectedBox), this, kChildVisible, CsCheckCtrl::kToggle);
    autoAssign_.Create(Below(Box(kAutoBox), thumbH_), this, kChildVisible, CsCheckCtrl::kToggle);
    for (CsCheckCtrl* check : {&connected_, &autoAssign_})
        check->SetImages(&ControlImage("CHECK_ON"), &ControlImage("CHECK_OFF"), &ControlImage("CHECK_DIS"));
    for (int i = 0; i < 3; ++i) {
        order_[size_t(i)].Create(OrderBox(i, thumbH_), this, kChildVisible,
            CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | (i == 2 ? CsCheckCtrl::kGroupEnd : 0));
        order_[size_t(i)].SetImages(&ControlImage("RADIO_ON"), &ControlImage("RADIO_OFF"), nullptr);
    }
    apply_.Create(kApply, this, kChildVisible);
    apply_.SetImages(&ControlImage("OK_ON"), &ControlImage("OK_OFF"), nullptr);
    clear_.Create(kClear, this, kChildVisible);
    clear_.SetImages(&ControlImage("CLEAR_ON"), &ControlImage("CLEAR_OFF"), nullptr);

    colourOrder_ = std::clamp(colourOrder, 0, 2);
    order_[size_t(colourOrder_)].SetState(1, true);
    connected_.SetState(connected ? 1 : 0, false);
    view_.SetConnected(connected);

    SchemeRowList& rows = list_.Rows();
    rows.Load(colours, count);
    for (size_t k = 0; k < places.size() && k < size_t(kPlaceCount); ++k) {
        if (places[k].IsEmpty())
            continue;
        const ui::Region thumb = ThumbnailRegion(places[k], reference.Width(), reference.Height(), t.p, t.q);
        rows.SetRow(
            int(k), places[k], thumb, RegionOps::Outline(thumb, t.p, t.q), k < picked.size() ? picked[k] : 0, true);
    }
    // The first place is ready for a pick at once.
    rows.SetCurrent(rows.Count() > 0 ? 0 : -1);
    ShowCurrentRow();
    Show(true);
    Activate();
    return true;
}

void CColorSchemeSelection::SetSchemeColors(const uint32_t* colours, int count)
{
    list_.Rows().Load(colours, count);
    ShowCurrentRow();
    Redraw();
}

void CColorSchemeSelection::ShowCurrentRow()
{
    const SchemeRowList& rows = list_.Rows();
    const int row = rows.Current();
    if (row >= 0)
        view_.ShowRow(rows.Row(row).image, rows.Row(row).thumb, rows.Row(row).outline);
    else
        view_.ShowRow({}, {}, {});
    view_.SetOtherAreas(rows.OtherAreas(row));
}

void CColorSchemeSelection::Redraw()
{
    if (list_.Rows().AutoAssign())
        list_.Rows().Assign(colourOrder_);
    list_.Invalidate();
}

void CColorSchemeSelection::Apply()
{
    SchemeRowList& rows = list_.Rows();
    rows.Assign(colourOrder_);
    applied_.clear();
    for (int row : rows.Ranking()) applied_.push_back(rows.Row(row).image);
    if (preview_)
        preview_->Post(WM_PREVIEW_APPLY, AsWParam(), connected_.GetState() ? 1 : 0);
}

void CColorSchemeSelection::ClearAll()
{
    list_.Rows().ClearAll();
    ShowCurrentRow();
    Redraw();
}

ui::LRESULT CColorSchemeSelection::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    SchemeRowList& rows = list_.Rows();
    switch (message) {
    case WM_SLOT_SELECTED: ShowCurrentRow(); return 0;
    case WM_AREA_PICKED: {
        const int row = rows.Current();
        if (row < 0)
            return 0;
        const AreaPicker& picker = view_.Picker();
        rows.SetRow(row, picker.Selection(), picker.ThumbSelection(), picker.Outline(), uint32_t(lParam), false);
        view_.SetOtherAreas(rows.OtherAreas(row));
        Redraw();
        return 0;
    }
    case CSN_CHECK_CHANGED:
        if (wParam == connected_.AsWParam()) {
            view_.SetConnected(connected_.GetState() != 0);
        } else if (wParam == autoAssign_.AsWParam()) {
            rows.SetAutoAssign(autoAssign_.GetState() != 0, colourOrder_);
            Redraw();
        } else {
            for (int i = 0; i < 3; ++i) {
                if (wParam == order_[size_t(i)].AsWParam() && order_[size_t(i)].GetState()) {
                    colourOrder_ = i;
                    rows.Assign(colourOrder_);
                    Redraw();
                }
            }
        }
        return 0;
    case CSN_BUTTON_CLICKED:
        if (wParam == apply_.AsWParam())
            Apply();
        else if (wParam == clear_.AsWParam())
            ClearAll();
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}

void CColorSchemeSelection::OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers)
{
    if (button != ui::MouseButton::Left)
        return;
    // A click on a label works as a click on its box.
    auto toggle = [this](CsCheckCtrl& check, int state) {
        check.SetState(state, true);
        Send(CSN_CHECK_CHANGED, check.AsWParam(), 0);
    };
    if (kConnectedLabel.Contains(p))
        toggle(connected_, connected_.GetState() ? 0 : 1);
    else if (Below(kAutoLabel, thumbH_).Contains(p))
        toggle(autoAssign_, autoAssign_.GetState() ? 0 : 1);
    for (int i = 0; i < 3; ++i) {
        if (OrderLabel(i, thumbH_).Contains(p))
            toggle(order_[size_t(i)], 1);
    }
}

void CColorSchemeSelection::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    const int down = kViewTop + thumbH_;
    DrawSkinBackground(dc, "Back_ColorScheme_Up", client.Width(), down);
    ui::Image lower(client.Width(), std::max(client.Height() - down, 1));
    ui::DeviceContext ldc(lower);
    DrawSkinBackground(ldc, "Back_ColorScheme_Down", lower.Width(), lower.Height());
    dc.BitBlt(0, down, lower.Width(), lower.Height(), lower, 0, 0);
    dc.SetFont("Arial", 8);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ui::Palette::kText);
    dc.DrawText("Connected", kConnectedLabel, ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    dc.DrawText("Auto-assign", Below(kAutoLabel, thumbH_), ui::DT_RIGHT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    for (int i = 0; i < 3; ++i)
        dc.DrawText(kOrderNames[i], OrderLabel(i, thumbH_), ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
}

bool CColorSchemeSelection::OnClose()
{
    if (preview_)
        preview_->Post(WM_PREVIEW_POPUP_CLOSED, AsWParam(), 0);
    return false;
}
