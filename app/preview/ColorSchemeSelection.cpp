/*
 * A tool window, owned by the preview, for picking each place's area on a thumbnail of a picture
 * or a drawing and assigning scheme colours to the places. Open and OpenDrawing set which of the
 * two sources is used, and OpenFor builds a fixed-width window whose height follows the thumbnail.
 * Its layout runs from the buttons and the place list, through the thumbnail view and the picking
 * band (mode radios, tolerance, area line), to Auto-assign and the three colour-order radios. The
 * row list holds each place's picture area, thumbnail area, outline and colour. Messages from the
 * views and controls update the current row, and Apply ranks the rows and posts WM_PREVIEW_APPLY
 * to the preview.
 */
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
// The thumbnail's top edge sits just below the list, whose bottom edge is at 88.
constexpr int kViewTop = 93;  // the thumbnail, centred on x = kViewCentre
constexpr int kViewCentre = 210;
// SizeFor adds this strip under the picking band for the lower controls.
constexpr int kBelowView = 55;  // from the picking band's bottom edge to the window's
constexpr ui::Rect kList{34, 37, 409, 88};
constexpr ui::Rect kApply{357, 6, 408, 33}, kClear{299, 6, 350, 33};  // apart at any scale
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
// The hint beside the buttons, in the order that works.
constexpr ui::Rect kHint{10, 22, 298, 36};
constexpr const char* kHintText = "Choose a place below, then click its areas in the picture.";
// The picking band under the thumbnail, counted from the thumbnail's bottom
// edge: what a click does and the tolerance, then the current place's area
// and the modifier keys.
constexpr int kPickBand = 46;
constexpr int kModeTop = 6;
constexpr int kModeLeft[3] = {12, 94, 152};
constexpr int kModeLabelRight[3] = {90, 148, 222};
constexpr const char* kModeNames[3] = {"Replace", "Add", "Remove"};
constexpr SelectionMode kModes[3] = {SelectionMode::Replace, SelectionMode::Add, SelectionMode::Subtract};
constexpr ui::Rect kToleranceLabel{236, 5, 300, 21};
constexpr ui::Rect kToleranceMinus{302, 4, 327, 21}, kToleranceValue{327, 5, 356, 21}, kTolerancePlus{356, 4, 381, 21};
constexpr ui::Rect kAreaLine{12, 26, 190, 41};
constexpr ui::Rect kModifierHint{190, 26, 408, 41};
constexpr const char* kModifierText = "Shift+click adds, Ctrl+click removes";

// The layout below the thumbnail is written as if the thumbnail were 0 high and shifted down by h.
ui::Rect Below(ui::Rect r, int h) { return {r.left, r.top + h, r.right, r.bottom + h}; }
// A rectangle of the picking band, in client pixels, under a thumbnail h high.
ui::Rect InBand(ui::Rect r, int h) { return Below(r, kViewTop + h + 1); }
// The lower part (Auto-assign, the order buttons) under the band.
ui::Rect Lower(ui::Rect r, int h) { return Below(r, h + kPickBand); }
ui::Rect Box(ui::Point at) { return {at.x, at.y, at.x + kCheckSize, at.y + kCheckSize}; }
ui::Rect OrderBox(int i, int h) { return Lower(Box({kOrderLeft[i], kOrderTop + 1}), h); }
ui::Rect OrderLabel(int i, int h)
{
    // A label starts 17 pixels right of its box's left edge: the 13-pixel box plus a 4-pixel gap.
    return Lower({kOrderLeft[i] + 17, kOrderTop, kOrderLabelRight[i], kOrderTop + 15}, h);
}
ui::Rect ModeBox(int i, int h) { return InBand(Box({kModeLeft[i], kModeTop + 1}), h); }
ui::Rect ModeLabel(int i, int h) { return InBand({kModeLeft[i] + 17, kModeTop, kModeLabelRight[i], kModeTop + 15}, h); }

}  // namespace

CColorSchemeSelection::~CColorSchemeSelection() { Destroy(); }

ui::Size CColorSchemeSelection::SizeFor(int w, int h)
{
    const ThumbSize t = ThumbnailSize(w, h);
    // A thumbnail 150 high gives a window 93 + 150 + 46 + 55 = 344 high.
    return {kWidth, kViewTop + int(t.H) + kPickBand + kBelowView};
}

ui::Rect CColorSchemeSelection::ApplyRect() const { return kApply; }
ui::Rect CColorSchemeSelection::ClearRect() const { return kClear; }
ui::Rect CColorSchemeSelection::ListRect() const { return kList; }
ui::Rect CColorSchemeSelection::HintRect() { return kHint; }
const char* CColorSchemeSelection::HintText() { return kHintText; }
// These rectangles follow thumbH_ and so match the window only after OpenFor has set it.
ui::Rect CColorSchemeSelection::ToleranceMinusRect() const { return InBand(kToleranceMinus, thumbH_); }
ui::Rect CColorSchemeSelection::TolerancePlusRect() const { return InBand(kTolerancePlus, thumbH_); }
ui::Rect CColorSchemeSelection::ModeRect(SelectionMode mode) const
{
    // This index matches the order of kModes and kModeNames.
    const int i = mode == SelectionMode::Add ? 1 : mode == SelectionMode::Subtract ? 2 : 0;
    return ModeBox(i, thumbH_);
}

bool CColorSchemeSelection::Open(ui::Window* preview, const ui::Rect& rect, const ui::Image& reference,
    const uint32_t* colours, int count, int colourOrder, bool connected, const std::vector<ui::Region>& places,
    const std::vector<uint32_t>& picked)
{
    // OpenFor branches on drawing_, so it is cleared first and the picture view is created.
    drawing_ = nullptr;
    reference_ = &reference;
    return OpenFor(
        preview, rect, reference.Width(), reference.Height(), colours, count, colourOrder, connected, places, picked);
}

bool CColorSchemeSelection::OpenDrawing(ui::Window* preview, const ui::Rect& rect, const MetaDocument& drawing,
    const uint32_t* colours, int count, int colourOrder, bool single, const std::vector<ui::Region>& places,
    const std::vector<uint32_t>& picked, const std::vector<std::vector<int>>& objects)
{
    drawing_ = &drawing;
    reference_ = nullptr;
    if (!OpenFor(preview, rect, drawing.Width(), drawing.Height(), colours, count, colourOrder, single, places, picked))
        return false;
    // The drawing's picker exists only after OpenFor has created the view, so the objects come
    // afterwards, limited to kPlaceCount places. The row is then shown again with its objects.
    for (size_t k = 0; k < objects.size() && k < size_t(kPlaceCount); ++k)
        metaView_.Picker().SetObjects(int(k), objects[k]);
    ShowCurrentRow();
    return true;
}

bool CColorSchemeSelection::OpenFor(ui::Window* preview, const ui::Rect& rect, int w, int h, const uint32_t* colours,
    int count, int colourOrder, bool connected, const std::vector<ui::Region>& places,
    const std::vector<uint32_t>& picked)
{
    preview_ = preview;
    pictureW_ = w;
    pictureH_ = h;
    const ui::Size size = SizeFor(w, h);
    // Only the top-left corner of `rect` is used; the size comes from SizeFor.
    const ui::Rect at{rect.left, rect.top, rect.left + size.width, rect.top + size.height};
    if (!Create(
            at, nullptr, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_TOOLWINDOW, "CColorSchemeSelection"))
        return false;
    SetWindowText("Select The Coloration Area");
    SetOwner(preview);
    // Its layout is fixed: the frame offers no resizing (and no empty strip of grips).
    KeepClientSize();
    const ThumbSize t = ThumbnailSize(w, h);
    thumbH_ = int(t.H);
    // kViewCentre is half of kWidth, so the thumbnail is centred; the view is one pixel taller
    // than the thumbnail.
    const int left = kViewCentre - int(t.W) / 2;
    viewRect_ = {left, kViewTop, left + int(t.W), kViewTop + thumbH_ + 1};
    list_.Create(kList, this, kChildVisible, "CSchemeRgnList");
    list_.SetThumbnailSize(t.p, t.q);
    // Only one of the two views is created, and ShowCurrentRow and the message handlers branch on
    // drawing_ in the same way.
    if (drawing_) {
        metaView_.Create(viewRect_, this, kChildVisible, "CMetaObjectSelection");
        metaView_.SetDrawing(drawing_);
    } else {
        view_.Create(viewRect_, this, kChildVisible, "CImageRgnSelection");
        view_.SetPicture(reference_);
    }

    connected_.Create(Box(kConnectedBox), this, kChildVisible, CsCheckCtrl::kToggle);
    autoAssign_.Create(Lower(Box(kAutoBox), thumbH_), this, kChildVisible, CsCheckCtrl::kToggle);
    for (CsCheckCtrl* check : {&connected_, &autoAssign_})
        check->SetImages(&ControlImage("CHECK_ON"), &ControlImage("CHECK_OFF"), &ControlImage("CHECK_DIS"));
    for (int i = 0; i < 3; ++i) {
        // The kGroupEnd flag on the third button closes each radio group, so the order and mode
        // radios stay independent.
        order_[size_t(i)].Create(OrderBox(i, thumbH_), this, kChildVisible,
            CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | (i == 2 ? CsCheckCtrl::kGroupEnd : 0));
        order_[size_t(i)].SetImages(&ControlImage("RADIO_ON"), &ControlImage("RADIO_OFF"), nullptr);
    }
    for (int i = 0; i < 3; ++i) {
        modes_[size_t(i)].Create(ModeBox(i, thumbH_), this, kChildVisible,
            CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | (i == 2 ? CsCheckCtrl::kGroupEnd : 0));
        modes_[size_t(i)].SetImages(&ControlImage("RADIO_ON"), &ControlImage("RADIO_OFF"), nullptr);
    }
    // Replace is checked here to match ChooseMode(SelectionMode::Replace) below.
    modes_[0].SetState(1, true);
    toleranceMinus_.Create(InBand(kToleranceMinus, thumbH_), this, kChildVisible);
    toleranceMinus_.SetImages(
        &ControlImage("AUTOCONT_MINUS_ON"), &ControlImage("AUTOCONT_MINUS_OFF"), &ControlImage("AUTOCONT_MINUS_DIS"));
    tolerancePlus_.Create(InBand(kTolerancePlus, thumbH_), this, kChildVisible);
    tolerancePlus_.SetImages(
        &ControlImage("AUTOCONT_PLUS_ON"), &ControlImage("AUTOCONT_PLUS_OFF"), &ControlImage("AUTOCONT_PLUS_DIS"));
    // Drawings are picked object by object: the tolerance is for pictures.
    toleranceField_.Create(InBand(kToleranceValue, thumbH_), this, kChildVisible, CsEditCtrl::kNumeric, 3);
    toleranceField_.SetMax(255);
    toleranceMinus_.Enable(!drawing_);
    tolerancePlus_.Enable(!drawing_);
    toleranceField_.EnableWindow(!drawing_);
    toleranceField_.SetText(drawing_ ? "-" : std::to_string(tolerance_));
    apply_.Create(kApply, this, kChildVisible);
    apply_.SetImages(&ControlImage("OK_ON"), &ControlImage("OK_OFF"), nullptr);
    clear_.Create(kClear, this, kChildVisible);
    clear_.SetImages(&ControlImage("CLEAR_ON"), &ControlImage("CLEAR_OFF"), nullptr);

    // The order is clamped before it indexes order_, so any value outside 0..2 selects the nearest
    // button.
    colourOrder_ = std::clamp(colourOrder, 0, 2);
    order_[size_t(colourOrder_)].SetState(1, true);
    connected_.SetState(connected ? 1 : 0, false);
    view_.SetConnected(connected);
    view_.SetTolerance(tolerance_);
    ChooseMode(SelectionMode::Replace);
    // For a drawing, the connected flag means single-object picking.
    metaView_.SetSingle(connected);

    SchemeRowList& rows = list_.Rows();
    rows.Load(colours, count);
    // Empty places are skipped. Each other place gets its thumbnail area and outline computed
    // here, with its picked colour or 0 when `picked` is shorter.
    for (size_t k = 0; k < places.size() && k < size_t(kPlaceCount); ++k) {
        if (places[k].IsEmpty())
            continue;
        const ui::Region thumb = ThumbnailRegion(places[k], w, h, t.p, t.q);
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
    // The colours are reloaded into the rows, then the current row is shown again and Redraw
    // reassigns them if auto-assign is on.
    list_.Rows().Load(colours, count);
    ShowCurrentRow();
    Redraw();
}

void CColorSchemeSelection::SetTolerance(int tolerance)
{
    // The field's text is set only once it exists and only for pictures, where it shows numbers.
    tolerance_ = std::clamp(tolerance, 0, 255);
    view_.SetTolerance(tolerance_);
    if (toleranceField_.IsCreated() && !drawing_)
        toleranceField_.SetText(std::to_string(tolerance_));
}

void CColorSchemeSelection::ChooseMode(SelectionMode mode)
{
    // Both views get the mode, whichever of them was created.
    chosen_ = mode;
    view_.SetChosenMode(mode);
    metaView_.SetChosenMode(mode);
}

std::string CColorSchemeSelection::AreaLine() const
{
    const SchemeRowList& rows = list_.Rows();
    const int row = rows.Current();
    if (row < 0)
        return "Choose a place to pick its areas";
    // The picture's size is multiplied in 64 bits before it is given to AreaText.
    return AreaText(RegionOps::Area(rows.Row(row).image), int64_t(pictureW_) * pictureH_);
}

void CColorSchemeSelection::ShowCurrentRow()
{
    const SchemeRowList& rows = list_.Rows();
    const int row = rows.Current();
    // A drawing's picker is told how many rows are enabled and shows the current row, which may be
    // −1.
    if (drawing_) {
        metaView_.Picker().SetEnabledRows(rows.Count());
        metaView_.ShowRow(row);
        return;
    }
    if (row >= 0)
        view_.ShowRow(rows.Row(row).image, rows.Row(row).thumb, rows.Row(row).outline);
    else
        view_.ShowRow({}, {}, {});
    // The view learns the other rows' areas for the current row, or for −1 when none is current.
    view_.SetOtherAreas(rows.OtherAreas(row));
}

void CColorSchemeSelection::Redraw()
{
    // With auto-assign on, the colours are reassigned in the chosen order before each repaint. The
    // window itself is invalidated for the area line.
    if (list_.Rows().AutoAssign())
        list_.Rows().Assign(colourOrder_);
    list_.Invalidate();
    Invalidate();  // the area line
}

void CColorSchemeSelection::Apply()
{
    SchemeRowList& rows = list_.Rows();
    // The colours are assigned in the chosen order even without auto-assign, and applied_ follows
    // the rows' ranking. For a drawing, appliedObjects_ runs parallel to it.
    rows.Assign(colourOrder_);
    applied_.clear();
    appliedObjects_.clear();
    for (int row : rows.Ranking()) {
        applied_.push_back(rows.Row(row).image);
        if (drawing_)
            appliedObjects_.push_back(metaView_.Picker().Objects(row));
    }
    // lParam carries the connected check's state as 1 or 0.
    if (preview_)
        preview_->Post(WM_PREVIEW_APPLY, AsWParam(), connected_.GetState() ? 1 : 0);
}

void CColorSchemeSelection::ClearAll()
{
    list_.Rows().ClearAll();
    if (drawing_)
        metaView_.Clear();
    ShowCurrentRow();
    Redraw();
}

ui::LRESULT CColorSchemeSelection::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    SchemeRowList& rows = list_.Rows();
    switch (message) {
    case WM_SLOT_SELECTED:
        // The list chose another row: its area is shown and the area line repainted.
        ShowCurrentRow();
        Invalidate();
        return 0;
    // lParam is the picked colour, and the view's picker already holds the combined selection,
    // which is copied into the current row. With no current row the pick is ignored.
    case WM_AREA_PICKED: {
        const int row = rows.Current();
        if (row < 0)
            return 0;
        if (drawing_) {
            const MetaObjectPicker& picker = metaView_.Picker();
            const ThumbSize& t = picker.Thumb();
            const ui::Region& thumb = picker.ThumbSelection();
            // A drawing's picker gives no outline here, so it is made from the thumbnail area, or
            // left empty when that area is empty.
            rows.SetRow(row, picker.Selection(), thumb,
                thumb.IsEmpty() ? ui::Region() : RegionOps::Outline(thumb, t.p, t.q), uint32_t(lParam), false);
            Redraw();
            return 0;
        }
        const AreaPicker& picker = view_.Picker();
        rows.SetRow(row, picker.Selection(), picker.ThumbSelection(), picker.Outline(), uint32_t(lParam), false);
        // The current row's area changed, so the other areas the view is given are refreshed.
        view_.SetOtherAreas(rows.OtherAreas(row));
        Redraw();
        return 0;
    }
    case WM_AREA_ROW_AT: {
        // lParam packs a picture point, x in its low 16 bits and y in the next 16: 0x00C80064
        // gives (100, 200).
        const ui::Point at{int(lParam & 0xFFFF), int((uint32_t(lParam) >> 16) & 0xFFFF)};
        for (int row = 0; row < rows.Count(); ++row) {
            // The first other row whose area holds the point becomes current, so at most one
            // switch happens per message.
            if (row != rows.Current() && rows.Row(row).HasArea() && rows.Row(row).image.Contains(at)) {
                rows.SetCurrent(row);
                ShowCurrentRow();
                list_.Invalidate();
                Invalidate();
                break;
            }
        }
        return 0;
    }
    case CSN_EDIT_CHANGED:
        // A typed tolerance takes effect as it is typed; the field keeps its text.
        if (wParam == toleranceField_.AsWParam() && !drawing_) {
            // lParam is the typed number, clamped to 0..255 without rewriting the field.
            tolerance_ = std::clamp(int(lParam), 0, 255);
            view_.SetTolerance(tolerance_);
        }
        return 0;
    case CSN_CHECK_CHANGED:
        if (wParam == connected_.AsWParam()) {
            // One check serves both views: connected picking for pictures, single-object picking
            // for drawings.
            view_.SetConnected(connected_.GetState() != 0);
            metaView_.SetSingle(connected_.GetState() != 0);
        } else if (wParam == modes_[0].AsWParam() || wParam == modes_[1].AsWParam() || wParam == modes_[2].AsWParam()) {
            for (int i = 0; i < 3; ++i) {
                // Only the radio now set chooses the mode; the sibling reporting that it went off
                // is ignored.
                if (wParam == modes_[size_t(i)].AsWParam() && modes_[size_t(i)].GetState())
                    ChooseMode(kModes[i]);
            }
        } else if (wParam == autoAssign_.AsWParam()) {
            // Turning auto-assign on or off passes the current order to the rows, and Redraw
            // reassigns when it is on.
            rows.SetAutoAssign(autoAssign_.GetState() != 0, colourOrder_);
            Redraw();
        } else {
            for (int i = 0; i < 3; ++i) {
                // A newly set order radio reassigns the colours at once, whether or not
                // auto-assign is on.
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
        else if (wParam == toleranceMinus_.AsWParam())
            SetTolerance(ToleranceStep(tolerance_, -1));
        else if (wParam == tolerancePlus_.AsWParam())
            SetTolerance(ToleranceStep(tolerance_, +1));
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
        // Setting the state does not route through OnMessage here, so the notification is sent
        // explicitly and the label acts exactly as its box. A radio label only ever sets its
        // button.
        check.SetState(state, true);
        Send(CSN_CHECK_CHANGED, check.AsWParam(), 0);
    };
    if (kConnectedLabel.Contains(p))
        toggle(connected_, connected_.GetState() ? 0 : 1);
    else if (Lower(kAutoLabel, thumbH_).Contains(p))
        toggle(autoAssign_, autoAssign_.GetState() ? 0 : 1);
    for (int i = 0; i < 3; ++i) {
        if (OrderLabel(i, thumbH_).Contains(p))
            toggle(order_[size_t(i)], 1);
        if (ModeLabel(i, thumbH_).Contains(p))
            toggle(modes_[size_t(i)], 1);
    }
}

void CColorSchemeSelection::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    const int band = kViewTop + thumbH_, down = band + kPickBand;
    // The skin covers everything down to the thumbnail's bottom edge, the picking band is plain
    // panel colour, and the lower skin is drawn off-screen at least one pixel high and copied to
    // the band's bottom edge.
    DrawSkinBackground(dc, "Back_ColorScheme_Up", client.Width(), band);
    dc.FillSolidRect({0, band, client.Width(), down}, ui::Palette::kPanel);
    ui::Image lower(client.Width(), std::max(client.Height() - down, 1));
    ui::DeviceContext ldc(lower);
    DrawSkinBackground(ldc, "Back_ColorScheme_Down", lower.Width(), lower.Height());
    dc.BitBlt(0, down, lower.Width(), lower.Height(), lower, 0, 0);
    dc.SetFont("Arial", 8);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ui::Palette::kText);
    constexpr unsigned kLine = ui::DT_VCENTER | ui::DT_SINGLELINE;
    dc.DrawText("Connected", kConnectedLabel, ui::DT_LEFT | kLine);
    dc.DrawText("Auto-assign", Lower(kAutoLabel, thumbH_), ui::DT_RIGHT | kLine);
    for (int i = 0; i < 3; ++i) {
        dc.DrawText(kOrderNames[i], OrderLabel(i, thumbH_), ui::DT_LEFT | kLine);
        dc.DrawText(kModeNames[i], ModeLabel(i, thumbH_), ui::DT_LEFT | kLine);
    }
    dc.DrawText("Tolerance", InBand(kToleranceLabel, thumbH_), ui::DT_RIGHT | kLine);
    // The area line is recomputed on every paint, which is why picks and row changes invalidate
    // the window.
    dc.DrawText(AreaLine(), InBand(kAreaLine, thumbH_), ui::DT_LEFT | kLine);
    dc.SetTextColor(ui::Palette::kTextMuted);
    dc.DrawText(kHintText, kHint, ui::DT_LEFT | kLine);
    dc.DrawText(kModifierText, InBand(kModifierHint, thumbH_), ui::DT_RIGHT | kLine);
}

bool CColorSchemeSelection::OnClose()
{
    // Closing only posts WM_PREVIEW_POPUP_CLOSED with this window's handle to the preview.
    if (preview_)
        preview_->Post(WM_PREVIEW_POPUP_CLOSED, AsWParam(), 0);
    return false;
}

bool CColorSchemeSelection::OnKeyDown(int vk, ui::Modifiers)
{
    // Escape acts as closing and is reported handled; other keys are passed on.
    if (vk != ui::VK_ESCAPE)
        return false;
    OnClose();
    return true;
}
