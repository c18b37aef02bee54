#include "SchemePanel.h"

#include "ColorSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "DrawListItem.h"
#include "SchemeState.h"
#include "ShellObjects.h"

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
constexpr int kBarTop = 375, kBarBottom = 411;
constexpr ui::Rect kUpperMix{262, 375, 298, 393}, kLowerMix{262, 393, 298, 411};

// Where the controls go, in the main window's client pixels.
constexpr ui::Rect kAutoContrast{10, 304, 50, 319}, kContrastLabel{41, 324, 92, 338};
constexpr ui::Rect kMinus{11, 322, 36, 339}, kPlus{98, 322, 123, 339};
constexpr ui::Rect kLuminance{130, 283, 340, 297}, kSaturation{130, 315, 340, 329};
constexpr ui::Rect kLuminanceValue{211, 298, 227, 310}, kSaturationValue{216, 330, 232, 342};
constexpr ui::Rect kSchemeLabel{15, 412, 115, 424};
constexpr ui::Rect kQuantize[5] = {
    {9, 355, 54, 370}, {64, 355, 109, 370}, {118, 355, 163, 370}, {173, 355, 213, 370}, {213, 355, 253, 370}};
constexpr int kQuantizeNone = 4;
constexpr ui::Rect kNamedSystem{269, 352, 339, 652};  // with its open list
constexpr int kListItemHeight = 14, kNamedSystemListWidth = 70;
constexpr ui::Rect kToFavourites{305, 374, 333, 400};
constexpr int kBarLeft = 11;
constexpr int kLabelPoints = 9, kTipWidth = 100;
// Static text formats: vertically centred and left, centred or right aligned.
constexpr unsigned kLeft = 4, kCentred = 5, kRight = 6;

// A rectangle of the main window's client in the panel's own pixels.
constexpr ui::Rect Local(const ui::Rect& r)
{
    return {r.left - SchemePanel::kArea.left, r.top - SchemePanel::kArea.top, r.right - SchemePanel::kArea.left,
        r.bottom - SchemePanel::kArea.top};
}

// Right edges of the boxes of each row; every row starts at 11.
constexpr int kBoxRight[7][7] = {
    {252},
    {161, 252},
    {114, 183, 252},
    {93, 146, 199, 252},
    {76, 120, 164, 208, 252},
    {67, 104, 141, 178, 215, 252},
    {60, 92, 124, 156, 188, 220, 252},
};

void SetupSlider(CsSlideCtrl& slider, const ui::Rect& rect, ui::Window* parent)
{
    slider.Create(Local(rect), parent, kChildVisible);
    slider.SetImages(&ControlImage("SLIDE_CONT"), &ControlImage("THUMB_ON"), &ControlImage("THUMB_OFF"));
    slider.ShowLimitMarks();
    slider.SetMargins(5, 3);
    slider.SetRange(100);
}

void SetupStatic(
    CsStaticCtrl& s, const ui::Rect& rect, ui::Window* parent, unsigned format, const char* text, const char* face)
{
    s.Create(Local(rect), parent, kChildVisible, format);
    s.SetText(text, face, kLabelPoints);
}

}  // namespace

std::vector<ui::Rect> SchemePanel::Boxes(int count)
{
    std::vector<ui::Rect> boxes;
    if (count < 1 || count > 7)
        return boxes;
    int left = kBarLeft;
    for (int i = 0; i < count; ++i) {
        const int right = kBoxRight[count - 1][i];
        boxes.push_back({left, kBarTop, right, kBarBottom});
        left = right;
    }
    return boxes;
}

bool SchemePanel::Create(ui::Window* mainWindow)
{
    if (!ui::Window::Create(kArea, mainWindow, kChildVisible, "SchemePanel"))
        return false;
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
        const int kind = CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | (i == 4 ? CsCheckCtrl::kGroupEnd : 0);
        quantize[i].Create(Local(kQuantize[i]), parent, kChildVisible, kind);
        quantize[i].SetImages(&ControlImage("RADIO_ON"), &ControlImage("RADIO_OFF"), nullptr);
    }
    quantize[kQuantizeNone].SetState(1, true);
    namedSystem.Create(ui::ListControl::Kind::DropDown, Local(kNamedSystem), parent, kChildVisible, kNamedSystemId);
    namedSystem.SetItemHeight(kListItemHeight);
    namedSystem.SetDroppedWidth(kNamedSystemListWidth);
    namedSystem.SetDrawer(
        [this](const ui::ListItemDraw& item) { DrawListItem(item, namedSystem, item.selected, kLabelPoints); });
    for (const char* name : {"System", "Pantone", "Ncs", "Dic", "Cos", "Toyo"}) namedSystem.AddString(name);
    namedSystem.SetCurSel(0);
    toFavourites.Create(Local(kToFavourites), parent, kChildVisible);
    toFavourites.SetImages(&ControlImage("TOFAVORITE_ON"), &ControlImage("TOFAVORITE_OFF"), nullptr);
    tip.Create(parent);
    tip.SetMaxTipWidth(kTipWidth);
    return true;
}

void SchemePanel::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    DrawSkinBackground(dc, "Back_Main", client.Width(), client.Height(), kArea.left, kArea.top);
    DrawBar(dc, Scheme().colorCount);
}

ui::LRESULT SchemePanel::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    // The panel's own controls report here. The contrast steps, sliders,
    // quantisation and naming act on the scheme once the contrast engine is
    // in; until then their notifications end with the panel.
    case CSN_BUTTON_PRESSED:
    case CSN_BUTTON_CLICKED:
    case CSN_BUTTON_RELEASED:
    case CSN_CHECK_CHANGED:
    case CSN_SLIDER_MOVED:
    case ui::CSN_LIST_CHANGED: return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}

void SchemePanel::SetLabel(const std::string& text) { label.SetText(text, "MS Sans Serif", kLabelPoints); }

void SchemePanel::DrawBar(ui::DeviceContext& dc, int count) const
{
    const SchemeState& s = Scheme();
    const std::vector<ui::Rect> boxes = Boxes(count);
    for (size_t i = 0; i < boxes.size(); ++i) dc.FillSolidRect(Local(boxes[i]), s.schemeColors[i]);
    const ColorSystem* colors = Shell().colors.get();
    if (!colors || count < 1)
        return;
    dc.FillSolidRect(Local(kUpperMix), colors->CalculMix(s.schemeColors.data(), count));
    uint32_t hues[7] = {};
    uint32_t lower = 0;
    if (s.referenceColors[0] != 0) {
        ColorSystem work(*colors);
        for (int i = 0; i < count; ++i) {
            const float hue = work.OutColorData(&s.referenceColors[i], ColorSystem::cmNoteHue);
            hues[i] = work.HHlsToRgb(hue, 127.5f, 255, 255);
        }
        lower = colors->CalculMix(hues, count);
    }
    dc.FillSolidRect(Local(kLowerMix), lower);
}
