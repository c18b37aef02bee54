/*
 * Builds the scheme panel's controls at fixed rectangles of the main window's client, converted to
 * the panel's own pixels by Local, and sends their notifications to SchemePanelLogic. After each
 * handled notification, timer tick or scheme change, ApplyView copies the logic's View back onto
 * the controls and passes the shown colours to the hooks. Painting fills the bar boxes, mix
 * swatches, selection frame and confused-pair marks from the logic's displayed colours. Two kinds
 * of timer share OnTimer: the plus/minus repeat, whose ids come from the logic's view, and the
 * one-shot named-system tip.
 */
#include "SchemePanel.h"

#include "ColorSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "DrawListItem.h"
#include "ExchangeWriters.h"
#include "SchemeState.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "ui/Desktop.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"

namespace {

// The panel and every control it makes are created with these styles, so they are shown as soon as
// they exist.
constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
// Vertical span shared by every box of the bar; Boxes supplies only the horizontal spans.
constexpr int kBarTop = 375, kBarBottom = 411;
// The mixes stop four pixels short of the bar's bottom to leave the
// colour-vision list below them room for a whole line of text.
constexpr ui::Rect kUpperMix{262, 375, 298, 391}, kLowerMix{262, 391, 298, 407};

// Where the controls go, in the main window's client pixels.
constexpr ui::Rect kAutoContrast{10, 304, 50, 319}, kContrastLabel{41, 324, 92, 338};
// The contrast step buttons, which stay disabled until the first ApplyView enables them from the
// logic's view.
constexpr ui::Rect kMinus{11, 322, 36, 339}, kPlus{98, 322, 123, 339};
constexpr ui::Rect kLuminance{130, 283, 340, 297}, kSaturation{130, 315, 340, 329};
constexpr ui::Rect kLuminanceValue{211, 298, 227, 310}, kSaturationValue{216, 330, 232, 342};
// The scheme's name under the bar, as far as the "Fix..." button: a name taken
// from a picture's file ("From grub-16x9.png") is read whole.
constexpr ui::Rect kSchemeLabel{15, 412, 163, 424};
// The five quantize radios from left to right; the last one, index kQuantizeNone, closes the radio
// group.
constexpr ui::Rect kQuantize[5] = {
    {9, 355, 54, 370}, {64, 355, 109, 370}, {118, 355, 163, 370}, {173, 355, 219, 370}, {219, 355, 259, 370}};
// Index of the radio checked at Create, so the group has a checked member before the logic's view
// is first applied.
constexpr int kQuantizeNone = 4;
// The height includes the dropped list: 652 - 352 gives 300 pixels for it.
constexpr ui::Rect kNamedSystem{269, 352, 339, 652};  // with its open list
// The colour-vision simulation (normal, protanopia, deuteranopia,
// tritanopia), beside the display simulations, below the add-to-favourites
// button.
constexpr ui::Rect kVision{262, 408, 339, 488};
constexpr int kVisionItemHeight = 12, kVisionListWidth = 90;
// The list index is cast straight to VisionDeficiency in OnMessage, so this order must match the
// enum; index 0 is what ResetPanel pairs with VisionDeficiency::None.
constexpr const char* kVisionItems[] = {"Normal", "Protan", "Deutan", "Tritan"};
// Its severity, beside the scheme's name below the bar; a row lower than the
// colour-vision list's, so that its face ends with the window's client area.
constexpr ui::Rect kSeverity{206, 411, 258, 491};  // with its open list
constexpr int kSeverityItemHeight = 11;
// Parallel to kSeverityPercent: list index k chooses kSeverityPercent[k], and index 3 (100 %) is
// the one Create and ResetPanel select.
constexpr const char* kSeverityItems[] = {"25 %", "50 %", "75 %", "100 %"};
constexpr int kSeverityPercent[] = {25, 50, 75, 100};
// The marks of confused pairs: a line from box to box, stacked upwards
// from the bar's bottom edge.
constexpr int kPairMarkStep = 4, kPairMarkInset = 3;
// Row height of the named-system list, whose dropped list is widened to 70 pixels.
constexpr int kListItemHeight = 14, kNamedSystemListWidth = 70;
constexpr ui::Rect kToFavourites{305, 374, 333, 400};
// Opens the list of variants without confused pairs; left of the severity.
constexpr ui::Rect kFix{166, 412, 204, 425};
// Point size of the text drawn into the three Fix button faces, which are made at kFix's size.
constexpr int kFixPoints = 7;
constexpr int kLabelPoints = 9, kTipWidth = 170;  // room for the contrast lines
// The tip saying why a colour system cannot be chosen: a timer of its own
// (the contrast buttons' repeat uses SchemePanelLogic's timer ids).
constexpr uint32_t kNamedTipTimer = 900;
// Long enough for the refused list to close first, since a closing list would take an already
// shown tip with it.
constexpr unsigned kNamedTipDelayMs = 150;
// Static text formats: vertically centred and left, centred or right aligned.
constexpr unsigned kLeft = 4, kCentred = 5, kRight = 6;

// A rectangle of the main window's client in the panel's own pixels.
constexpr ui::Rect Local(const ui::Rect& r)
{
    // Subtracts the panel's origin from both corners. With kArea at (0, 281), kMinus {11, 322, 36,
    // 339} becomes {11, 41, 36, 58}.
    return {r.left - SchemePanel::kArea.left, r.top - SchemePanel::kArea.top, r.right - SchemePanel::kArea.left,
        r.bottom - SchemePanel::kArea.top};
}

// Every slider runs over 0..100 with the same images and margins; its limit is set later from the
// view through SetLimitPercent.
void SetupSlider(CsSlideCtrl& slider, const ui::Rect& rect, ui::Window* parent)
{
    slider.Create(Local(rect), parent, kChildVisible);
    slider.SetImages(&ControlImage("SLIDE_CONT"), &ControlImage("THUMB_ON"), &ControlImage("THUMB_OFF"));
    slider.ShowLimitMarks();
    slider.SetMargins(5, 3);
    slider.SetRange(100);
}

// Creates a static at its panel-local place and gives it its first text at the label point size.
void SetupStatic(
    CsStaticCtrl& s, const ui::Rect& rect, ui::Window* parent, unsigned format, const char* text, const char* face)
{
    s.Create(Local(rect), parent, kChildVisible, format);
    s.SetText(text, face, kLabelPoints);
}

}  // namespace

// Pairs each horizontal span from BoxSpans with the bar's top and bottom. The result stays in
// main-window client pixels, so drawing passes each box through Local first.
std::vector<ui::Rect> SchemePanel::Boxes(int count)
{
    std::vector<ui::Rect> boxes;
    for (const auto& [left, right] : SchemePanelLogic::BoxSpans(count))
        boxes.push_back({left, kBarTop, right, kBarBottom});
    return boxes;
}

// Stores the scheme before anything else and builds the logic last, once every control exists,
// because ApplyView touches all of them. Until logic_ is set, OnMessage passes everything to the
// base window and the list drawer skips its greying check.
bool SchemePanel::Create(ui::Window* mainWindow, SchemeModel& scheme)
{
    scheme_ = &scheme;
    if (!ui::Window::Create(kArea, mainWindow, kChildVisible, "SchemePanel"))
        return false;
    // Without this, OnDoubleClick, and so hooks.openEdit, would not be reached.
    SetAcceptsDoubleClicks(true);
    ui::Window* parent = this;
    autoContrast.Create(Local(kAutoContrast), parent, kChildVisible, CsCheckCtrl::kToggle);
    autoContrast.SetImages(&ControlImage("CHECK_ON"), &ControlImage("CHECK_OFF"), &ControlImage("CHECK_DIS"));
    SetupStatic(contrastLabel, kContrastLabel, parent, kCentred, "None", "Arial");
    minus.Create(Local(kMinus), parent, kChildVisible);
    minus.SetImages(
        &ControlImage("AUTOCONT_MINUS_ON"), &ControlImage("AUTOCONT_MINUS_OFF"), &ControlImage("AUTOCONT_MINUS_DIS"));
    minus.Enable(false);
    plus.Create(Local(kPlus), parent, kChildVisible);
    plus.SetImages(
        &ControlImage("AUTOCONT_PLUS_ON"), &ControlImage("AUTOCONT_PLUS_OFF"), &ControlImage("AUTOCONT_PLUS_DIS"));
    plus.Enable(false);
    SetupSlider(luminance, kLuminance, parent);
    SetupSlider(saturation, kSaturation, parent);
    SetupStatic(luminanceValue, kLuminanceValue, parent, kRight, "0", "MS Sans Serif");
    SetupStatic(saturationValue, kSaturationValue, parent, kRight, "0", "MS Sans Serif");
    SetupStatic(label, kSchemeLabel, parent, kLeft,
        "0\xCB\x9A"
        "C-Major2nd",
        "MS Sans Serif");
    for (int i = 0; i < 5; ++i) {
        // Every radio is a group member, and only the fifth (i == 4) also ends the group.
        const int kind = CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | (i == 4 ? CsCheckCtrl::kGroupEnd : 0);
        quantize[i].Create(Local(kQuantize[i]), parent, kChildVisible, kind);
        quantize[i].SetImages(&ControlImage("RADIO_ON"), &ControlImage("RADIO_OFF"), nullptr);
    }
    quantize[kQuantizeNone].SetState(1, true);
    namedSystem.Create(ui::ListControl::Kind::DropDown, Local(kNamedSystem), parent, kChildVisible, kNamedSystemId);
    namedSystem.SetItemHeight(kListItemHeight);
    namedSystem.SetDroppedWidth(kNamedSystemListWidth);
    // Each row is first drawn as usual; a row whose system is missing is then covered by its own
    // background and redrawn as grey text, two pixels in from the left.
    namedSystem.SetDrawer([this](const ui::ListItemDraw& item) {
        DrawListItem(item, namedSystem, item.selected, kLabelPoints);
        // A system whose values are not shipped is shown greyed out.
        if (logic_ && !logic_->NamedItemMissing(item.index).empty()) {
            ui::DeviceContext& dc = *item.dc;
            const ui::Colour back = item.selected ? ui::Palette::kAccent : ui::Palette::kField;
            dc.FillSolidRect(item.rect, back);
            dc.SetFont("Arial", kLabelPoints);
            dc.SetBkMode(ui::BkMode::Transparent);
            dc.SetTextColor(ui::Rgb(160, 160, 160));
            dc.DrawText(item.text, {item.rect.left + 2, item.rect.top, item.rect.right, item.rect.bottom},
                ui::DT_LEFT | ui::DT_SINGLELINE);
        }
    });
    // Six systems are added, with the first one, "System", selected.
    for (const char* name : {"System", "Pantone", "NCS", "DIC", "COS", "Toyo"}) namedSystem.AddString(name);
    namedSystem.SetCurSel(0);
    vision.Create(ui::ListControl::Kind::DropDown, Local(kVision), parent, kChildVisible, kVisionId);
    vision.SetItemHeight(kVisionItemHeight);
    vision.SetDroppedWidth(kVisionListWidth);
    vision.SetDrawer([this](const ui::ListItemDraw& item) { DrawListItem(item, vision, item.selected, 8); });
    for (const char* name : kVisionItems) vision.AddString(name);
    vision.SetCurSel(0);
    severity.Create(ui::ListControl::Kind::DropDown, Local(kSeverity), parent, kChildVisible, kSeverityId);
    severity.SetItemHeight(kSeverityItemHeight);
    severity.SetDrawer([this](const ui::ListItemDraw& item) { DrawListItem(item, severity, item.selected, 8); });
    for (const char* name : kSeverityItems) severity.AddString(name);
    severity.SetCurSel(3);
    toFavourites.Create(Local(kToFavourites), parent, kChildVisible);
    toFavourites.SetImages(&ControlImage("TOFAVORITE_ON"), &ControlImage("TOFAVORITE_OFF"), nullptr);
    // The faces are made at the button's own size, so the pressed, normal and disabled images fit
    // it exactly.
    fixFaces_.Make(kFix.Width(), kFix.Height(), "Fix...", kFixPoints);
    fix.Create(Local(kFix), parent, kChildVisible);
    fix.SetImages(&fixFaces_.pressed, &fixFaces_.normal, &fixFaces_.disabled);
    fix.Enable(false);
    // A picked variant is passed on only when the main window has set loadScheme; otherwise the
    // pick does nothing.
    variantPopup.onPick = [this](const FavoriteScheme& picked) {
        if (hooks.loadScheme)
            hooks.loadScheme(picked);
    };
    tip.Create(parent);
    tip.SetMaxTipWidth(kTipWidth);

    ShellObjects& shell = Shell();
    // The logic works on shared objects: the colour system, the setup's monitor and colour tables,
    // and the scheme's draft.
    logic_ = std::make_unique<SchemePanelLogic>(
        *shell.colors, shell.setup->monitor, &shell.setup->colorTables, scheme.Draft());
    logic_->Engine().SetStepScale(10);
    // Computes the first view for the current colour count before ApplyView copies it onto the
    // controls. With appliedOnce_ still false, that ApplyView sets every text and slider limit.
    logic_->OnSchemeChanged(scheme.Get().colorCount);
    ApplyView();
    return true;
}

void SchemePanel::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    // The skin is drawn with the panel's offset in the main window, so its background lines up
    // with the main window's own background.
    DrawSkinBackground(dc, "Back_Main", client.Width(), client.Height(), kArea.left, kArea.top);
    DrawBar(dc);
}

// Returns false without effect before Create has made the logic. Otherwise the tip is hidden and
// tipBox_ is reset, because the boxes under the mouse may have moved. ApplyView(true) then passes
// the shown colours on even if they compare equal.
bool SchemePanel::OnSchemeChanged(int count, Mode mode)
{
    if (!logic_)
        return false;
    logic_->SetMode(mode);
    const bool changed = logic_->OnSchemeChanged(count);
    tipBox_ = -1;
    tip.Hide();
    ApplyView(true);
    Invalidate();
    return changed;
}

// Needs Create to have made logic_, since it dereferences logic_ without a check.
void SchemePanel::ApplyDocument(
    int32_t modeWord, int32_t contrastWord, const SchemeColors& base, const SchemeColors& shown)
{
    logic_->ApplyDocument(modeWord, contrastWord, base, shown);
    ApplyView(true);
    Invalidate();
}

// Puts both the controls and the logic back to Normal vision at 100 %, then hands the preview the
// new simulator before the view is reapplied.
void SchemePanel::ResetPanel()
{
    logic_->ResetPanel();
    vision.SetCurSel(0);
    logic_->ChooseVision(VisionDeficiency::None);
    severity.SetCurSel(3);
    logic_->ChooseSeverity(100);
    if (hooks.visionChanged)
        hooks.visionChanged(logic_->Simulator());
    ApplyView(true);
    Invalidate();
}

// Compares the new view with applied_ so that texts and limits are only set when they change;
// appliedOnce_ false forces the first full pass.
void SchemePanel::ApplyView(bool handAlways)
{
    const SchemePanelLogic::View& v = logic_->view();
    if (!appliedOnce_ || v.contrastLabel != applied_.contrastLabel)
        contrastLabel.SetText(v.contrastLabel, "Arial", kLabelPoints);
    plus.Enable(v.plusEnabled);
    minus.Enable(v.minusEnabled);
    autoContrast.SetState(v.autoChecked ? 1 : 0, false);
    autoContrast.Enable(v.autoEnabled);
    // A slider's limit is reapplied when its maximum changed, and also whenever its position is 0.
    if (!appliedOnce_ || v.slider1Max != applied_.slider1Max || v.slider1Pos == 0)
        luminance.SetLimitPercent(v.slider1Max);
    if (!appliedOnce_ || v.slider2Max != applied_.slider2Max || v.slider2Pos == 0)
        saturation.SetLimitPercent(v.slider2Max);
    // A slider is only moved when its position differs from the view's.
    if (v.slider1Pos != luminance.GetPosition())
        luminance.SetPosition(v.slider1Pos);
    if (v.slider2Pos != saturation.GetPosition())
        saturation.SetPosition(v.slider2Pos);
    fix.Enable(!logic_->ConfusablePairs().empty());
    luminance.Enable(v.slider1Enabled);
    saturation.Enable(v.slider2Enabled);
    // Their readouts grey with them (under automatic contrast, say).
    luminanceValue.Enable(v.slider1Enabled);
    saturationValue.Enable(v.slider2Enabled);
    if (!appliedOnce_ || v.luminanceText != applied_.luminanceText)
        luminanceValue.SetText(v.luminanceText, "MS Sans Serif", kLabelPoints);
    if (!appliedOnce_ || v.saturationText != applied_.saturationText)
        saturationValue.SetText(v.saturationText, "MS Sans Serif", kLabelPoints);
    // A radio is checked exactly when its index equals quantizeKind; only radios whose state
    // disagrees are set.
    for (int k = 0; k < 5; ++k)
        if ((quantize[k].GetState() != 0) != (k == logic_->quantizeKind))
            quantize[k].SetState(k == logic_->quantizeKind ? 1 : 0, false);
    if (namedSystem.GetCurSel() != logic_->NamedItem())
        namedSystem.SetCurSel(logic_->NamedItem());
    // The repeat of plus or minus runs only while the logic says so: any
    // release, the last step or a disabled button stops it.
    if (v.repeatTimer != activeTimer_) {
        // Switching from one repeat timer to another kills the old id first, so at most one repeat
        // timer runs.
        if (activeTimer_)
            KillTimer(activeTimer_);
        activeTimer_ = v.repeatTimer;
        if (activeTimer_)
            SetTimer(activeTimer_, SchemePanelLogic::kRepeatMs);
    }
    applied_ = v;
    appliedOnce_ = true;
    // Every change of what the bar shows (a contrast step, a slider, a display
    // simulation, a named system, a new scheme) passes here.
    const SchemeColors shown = logic_->Shown();
    const int count = scheme_->Get().colorCount;
    // handedCount_ starts at -1, so the first call hands the colours over whatever they are. Later
    // calls do so only when forced or when the count or colours differ from the last handed pair.
    if (hooks.shownChanged && (handAlways || count != handedCount_ || shown != handed_)) {
        handed_ = shown;
        handedCount_ = count;
        hooks.shownChanged(shown, count);
    }
}

// Each handled notification ends in ApplyView and Invalidate. The Fix and favourites buttons
// return early, because their popup or dialogs do their own work.
ui::LRESULT SchemePanel::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    if (!logic_)
        return ui::Window::OnMessage(message, wParam, lParam);
    switch (message) {
    // A press hands the logic the repeat timer id; the view it produces names that timer, and
    // ApplyView starts it.
    case CSN_BUTTON_PRESSED:
        if (wParam == plus.AsWParam())
            logic_->Press(SchemePanelLogic::kPlusTimer);
        else if (wParam == minus.AsWParam())
            logic_->Press(SchemePanelLogic::kMinusTimer);
        break;
    case CSN_BUTTON_RELEASED:
        if (wParam == plus.AsWParam() || wParam == minus.AsWParam())
            logic_->Release();
        break;
    case CSN_BUTTON_CLICKED:
        if (wParam == plus.AsWParam())
            logic_->ClickPlus();
        else if (wParam == minus.AsWParam())
            logic_->ClickMinus();
        else if (wParam == fix.AsWParam()) {
            OpenVariantList();
            return 0;
        } else if (wParam == toFavourites.AsWParam()) {
            AddToFavourites();
            return 0;
        }
        break;
    case CSN_CHECK_CHANGED:
        if (wParam == autoContrast.AsWParam()) {
            // lParam carries the new check state, with any nonzero value meaning checked.
            logic_->SetAutoContrast(lParam != 0);
        } else {
            for (int k = 0; k < 5; ++k) {
                if (wParam == quantize[k].AsWParam()) {
                    // Each quantize radio's own change is sent to the logic and, if the hook is
                    // set, to the colour circle.
                    logic_->ChooseQuantize(k);
                    if (hooks.quantizeChanged)
                        hooks.quantizeChanged(k);
                }
            }
        }
        break;
    case CSN_SLIDER_MOVED:
        if (wParam == luminance.AsWParam())
            logic_->MoveLuminance(static_cast<int>(lParam));
        else if (wParam == saturation.AsWParam())
            logic_->MoveSaturation(static_cast<int>(lParam));
        break;
    case ui::CSN_LIST_CHANGED:
        if (wParam == namedSystem.AsWParam()) {
            // The reason is read before the choice is made, since the logic is asked to choose the
            // item either way.
            const std::string missing = logic_->NamedItemMissing(static_cast<int>(lParam));
            logic_->ChooseNamedItem(static_cast<int>(lParam));
            if (!missing.empty()) {
                // Refused: the list goes back to what is in effect and, once
                // it has closed (which would take a tip with it), says why.
                namedSystem.SetCurSel(logic_->NamedItem());
                namedTip_ = missing;
                SetTimer(kNamedTipTimer, kNamedTipDelayMs);
            }
        } else if (wParam == vision.AsWParam() || wParam == severity.AsWParam()) {
            if (wParam == vision.AsWParam())
                logic_->ChooseVision(static_cast<VisionDeficiency>(std::clamp(static_cast<int>(lParam), 0, 3)));
            else
                logic_->ChooseSeverity(kSeverityPercent[std::clamp(static_cast<int>(lParam), 0, 3)]);
            if (hooks.visionChanged)
                hooks.visionChanged(logic_->Simulator());
        }
        break;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
    ApplyView();
    Invalidate();
    return 0;
}

void SchemePanel::OnTimer(uint32_t id)
{
    // The tip timer fires once: it is killed, any box tip is cleared, and the reason is shown at
    // the list's bottom-left corner.
    if (id == kNamedTipTimer) {
        KillTimer(id);
        const ui::Rect at = namedSystem.WindowRect();
        tipBox_ = -1;
        tip.Hide();
        tip.Activate(true);
        tip.Show(namedTip_, {at.left, at.bottom});
        return;
    }
    // Any other id is a repeat timer from the logic, which steps and may give a view with no
    // timer, stopping the repeat.
    logic_->Tick(static_cast<int>(id));
    ApplyView();
    Invalidate();
}

// Outside music mode this is always false. Otherwise the panel point is moved into main-window
// pixels for BoxAt, e.g. (100, 100) becomes (100, 381), inside the bar's 375..411.
bool SchemePanel::BlackInMusic(ui::Point p) const
{
    if (logic_->CurrentMode() != ModeMusic)
        return false;
    const int box = SchemePanelLogic::BoxAt(scheme_->Get().colorCount, p.x + kArea.left, p.y + kArea.top);
    // Outside the boxes the panel background is not black; inside, the box shows its colour.
    return box >= 0 && (logic_->Displayed()[box] & 0xFFFFFF) == 0;
}

void SchemePanel::OpenContrastMatrix()
{
    if (!logic_)
        return;
    const SchemeColors shown = logic_->Shown();
    // Clamping to kMaxSchemeColors keeps the copied range inside the shown array.
    const int count = std::clamp(scheme_->Get().colorCount, 0, kMaxSchemeColors);
    const std::vector<uint32_t> colors(shown.begin(), shown.begin() + count);
    // The popup opens at the heading's bottom-left corner in screen coordinates.
    matrixPopup.Open(this, ClientToScreen({Local(kContrastHeading).left, Local(kContrastHeading).bottom}), colors);
}

void SchemePanel::OpenVariantList()
{
    if (!logic_)
        return;
    const SchemeColors shown = logic_->Shown();
    // The variant choice gets the clamped count, the current simulator and the mode's name, or an
    // empty name when no hook gives one.
    VariantChoice choice(shown.data(), std::clamp(scheme_->Get().colorCount, 0, kMaxSchemeColors), logic_->Simulator(),
        hooks.modeName ? hooks.modeName() : "");
    variantPopup.Open(this, ClientToScreen({Local(kFix).left, Local(kFix).bottom}), std::move(choice));
}

void SchemePanel::OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers)
{
    // A click on the contrast heading is checked first, so that heading never counts as a bar
    // click.
    if (logic_ && b == ui::MouseButton::Left && Local(kContrastHeading).Contains(p)) {
        OpenContrastMatrix();
        return;
    }
    if (!logic_ || b != ui::MouseButton::Left || BlackInMusic(p))
        return;
    // A click that selects a box also takes the keyboard focus, which ClaimsKey needs before
    // Ctrl+C copies the bar.
    if (logic_->ClickBar(p.x + kArea.left, p.y + kArea.top)) {
        SetFocus();
        if (hooks.selected)
            hooks.selected(*logic_->Selected());
    }
    Invalidate();
}

std::string SchemePanel::ShownAsHexLines() const
{
    if (!logic_)
        return {};
    const SchemeColors shown = logic_->Shown();
    FavoriteScheme scheme;
    // Only the first count colours, clamped to 0..kMaxSchemeColors, are copied; the rest of the
    // favourite is left as it was built.
    scheme.count = std::clamp(scheme_->Get().colorCount, 0, kMaxSchemeColors);
    for (int i = 0; i < scheme.count; ++i) scheme.colors[std::size_t(i)] = shown[std::size_t(i)];
    return ExchangeWriters::HexLines(scheme);
}

bool SchemePanel::ClaimsKey(int vk, ui::Modifiers mods) const
{
    // Only plain Ctrl+C with no Shift or Alt, while the panel has focus and a scheme with at least
    // one colour exists, is taken here.
    return vk == 'C' && mods.ctrl && !mods.shift && !mods.alt && HasFocus() && logic_ && scheme_->Get().colorCount > 0;
}

bool SchemePanel::OnKeyDown(int vk, ui::Modifiers mods)
{
    if (!ClaimsKey(vk, mods))
        return false;
    ui::SetClipboardText(ShownAsHexLines());
    return true;
}

void SchemePanel::OnDoubleClick(ui::Point p, ui::MouseButton b, ui::Modifiers)
{
    if (!logic_ || b != ui::MouseButton::Left || BlackInMusic(p))
        return;
    // The double click's first press may have removed the selection again.
    if (!logic_->SelectionShown()) {
        if (logic_->ClickBar(p.x + kArea.left, p.y + kArea.top) && hooks.selected)
            hooks.selected(*logic_->Selected());
    }
    if (logic_->SelectionShown() && hooks.openEdit)
        hooks.openEdit();
    Invalidate();
}

void SchemePanel::OnMouseMove(ui::Point p, ui::Modifiers)
{
    if (!logic_)
        return;
    // BoxAt gives -1 outside the boxes; the tip is only rebuilt when the hovered box differs from
    // tipBox_. Resetting tipBox_ elsewhere makes the next move show it again.
    const int box = SchemePanelLogic::BoxAt(scheme_->Get().colorCount, p.x + kArea.left, p.y + kArea.top);
    if (box == tipBox_)
        return;
    tip.Hide();
    tip.Activate(box >= 0);
    tipBox_ = box;
    if (box >= 0)
        tip.Show(logic_->TipText(box), p);
}

void SchemePanel::AddToFavourites()
{
    FavoriteList* list = hooks.favourites ? hooks.favourites() : nullptr;
    if (!list || !logic_)
        return;
    const SchemeState& s = scheme_->Get();
    // In music mode a scheme whose colours are all black counts as none. With a colour count of 0,
    // empty stays true, so that is refused too.
    if (logic_->CurrentMode() == ModeMusic) {
        bool empty = true;
        for (int i = 0; i < s.colorCount; ++i) empty = empty && (s.schemeColors[i] & 0xFFFFFF) == 0;
        if (empty) {
            ui::MessageBox(this, "No scheme is selected.", "", ui::MB_OK);
            return;
        }
    }
    std::string proposed = hooks.modeName ? hooks.modeName() : std::string();
    // The loop needs askName; without it nothing is added. Each round passes the last name typed
    // back as the proposal, with the attempt number counting from 0.
    for (int attempt = 0; hooks.askName; ++attempt) {
        const std::optional<std::string> name = hooks.askName(proposed, attempt);
        if (!name)
            return;
        proposed = *name;
        FavoriteList::Status status = logic_->AddToFavourites(*list, *name, false);
        // An empty name or a refused replacement asks again. Any other outcome, added or failed,
        // ends the loop after one message or hook call.
        if (status == FavoriteList::Status::EmptyName) {
            ui::MessageBox(this, "Insert a name of the coloration.", "", ui::MB_OK);
            continue;
        }
        if (status == FavoriteList::Status::NameTaken) {
            const int answer = ui::MessageBox(
                this, "You already have a scheme with this name. Do you want to replace it?", "", ui::MB_YESNO);
            if (answer != ui::IDYES)
                continue;
            // The second call passes true, so the existing favourite of that name is replaced.
            status = logic_->AddToFavourites(*list, *name, true);
        }
        if (status != FavoriteList::Status::Ok)
            ui::MessageBox(this, FavoriteList::MessageText(status), "Warning", ui::MB_OK | ui::MB_ICONEXCLAMATION);
        else if (hooks.favouriteAdded)
            hooks.favouriteAdded();
        return;
    }
}

void SchemePanel::SetLabel(const std::string& text) { label.SetText(text, "MS Sans Serif", kLabelPoints); }

// The bar is painted from Displayed, which may differ from the Shown colours the hooks receive.
void SchemePanel::DrawBar(ui::DeviceContext& dc)
{
    const SchemeState& s = scheme_->Get();
    if (!logic_)
        return;
    const SchemeColors shown = logic_->Displayed();
    const std::vector<ui::Rect> boxes = Boxes(s.colorCount);
    for (size_t i = 0; i < boxes.size(); ++i) dc.FillSolidRect(Local(boxes[i]), shown[i]);
    dc.FillSolidRect(Local(kUpperMix), logic_->UpperMix());
    dc.FillSolidRect(Local(kLowerMix), logic_->LowerMix());
    // A selected index beyond the current boxes is not framed. The frame is two black rectangles,
    // the box's own edge and one pixel outside it.
    if (const std::optional<int> selected = logic_->Selected(); selected && *selected < int(boxes.size())) {
        const ui::Rect r = Local(boxes[*selected]);
        dc.FrameRect(r, 0);
        dc.FrameRect({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, 0);
    }
    DrawConfusedPairs(dc, boxes);
}

// Each drawn pair takes the next level, four pixels above the last. A pair whose second box is not
// in the bar is skipped without using a level.
void SchemePanel::DrawConfusedPairs(ui::DeviceContext& dc, const std::vector<ui::Rect>& boxes)
{
    int level = 0;
    for (const auto& [a, b] : logic_->ConfusablePairs()) {
        if (b >= int(boxes.size()))
            continue;
        const ui::Rect first = Local(boxes[a]), second = Local(boxes[b]);
        const int x0 = (first.left + first.right) / 2, x1 = (second.left + second.right) / 2;
        // In panel pixels the bar runs from 94 to 130, so level 0 sits at y = 127 and level 7 at
        // 99. Level 8 would give 95, with 92 above the top, so at most eight marks are drawn.
        const int y = first.bottom - kPairMarkInset - kPairMarkStep * level++;
        if (y - 3 < first.top)
            break;
        // Black inside a white edge shows on any colour.
        dc.FillSolidRect({x0 - 2, y - 3, x1 + 3, y + 1}, 0xFFFFFF);
        dc.FillSolidRect({x0 - 1, y - 2, x1 + 2, y}, 0);
        dc.FillSolidRect({x0 - 1, y - 6, x0 + 2, y}, 0);
        dc.FillSolidRect({x1 - 1, y - 6, x1 + 2, y}, 0);
    }
}
