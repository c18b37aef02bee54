#include "ColorPicker.h"

#include <cmath>

#include "ChordRules.h"
#include "ColorSystem.h"
#include "ConsonaSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "HarmonySkin.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "ui/Palette.h"

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
constexpr ui::Rect kCircle{11, 44, 195, 228};
constexpr ui::Rect kNewSwatch{88, 12, 150, 32}, kInitialSwatch{150, 12, 196, 32};
constexpr ui::Rect kHlsRadio{199, 45, 236, 60}, kHsvRadio{236, 45, 273, 60}, kOk{283, 10, 334, 37};
constexpr int kNoGroup = 5;
// Fields widened like the harmony window's, so their numbers show whole.
constexpr struct {
    ui::Rect rect;
    int limit, max, group;
    const char* name;
} kFields[CColorPicker::kFieldCount] = {
    {{224, 76, 252, 90}, 3, 359, 0, "H"},
    {{224, 97, 252, 111}, 3, 100, 0, "S"},
    {{224, 118, 252, 132}, 3, 100, 0, "V"},
    {{301, 76, 329, 90}, 3, 100, 1, "L"},
    {{301, 97, 329, 111}, 4, 100, 1, "a"},
    {{301, 118, 329, 132}, 4, 100, 1, "b"},
    {{224, 143, 252, 157}, 3, 255, 2, "R"},
    {{224, 164, 252, 178}, 3, 255, 2, "G"},
    {{224, 185, 252, 199}, 3, 255, 2, "B"},
    {{301, 143, 329, 157}, 3, 100, 3, "C"},
    {{301, 164, 329, 178}, 3, 100, 3, "M"},
    {{301, 185, 329, 199}, 3, 100, 3, "Y"},
    {{301, 206, 329, 220}, 3, 100, 3, "K"},
    {{224, 210, 276, 224}, 6, 0, 4, "#"},
};

}  // namespace

CColorPicker::~CColorPicker() { Destroy(); }

bool CColorPicker::Open(const ui::Rect& rect, ui::Window* owner, uint32_t colour)
{
    owner_ = owner;
    if (!Create(rect, nullptr, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, "CColorPicker"))
        return false;
    SetWindowText("ColorPicker");
    SetOwner(owner);
    circle_.Create(kCircle, this, kChildVisible, "CColorSpace");
    hlsRadio_.Create(kHlsRadio, this, kChildVisible, CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember);
    hsvRadio_.Create(
        kHsvRadio, this, kChildVisible, CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | CsCheckCtrl::kGroupEnd);
    for (CsCheckCtrl* radio : {&hlsRadio_, &hsvRadio_})
        radio->SetImages(&ControlImage("RADIO_ON"), &ControlImage("RADIO_OFF"), nullptr);
    hlsRadio_.SetState(1, true);
    ok_.Create(kOk, this, kChildVisible);
    ok_.SetImages(&ControlImage("OK_ON"), &ControlImage("OK_OFF"), nullptr);
    for (int f = 0; f < kFieldCount; ++f) {
        const bool hex = f == Hex;
        const int kind = (hex ? CsEditCtrl::kHex | CsEditCtrl::kTabEnd : CsEditCtrl::kNumeric) | CsEditCtrl::kTabMember;
        fields_[f].Create(kFields[f].rect, this, kChildVisible, kind, kFields[f].limit);
        if (!hex)
            fields_[f].SetMax(kFields[f].max);
    }
    initial_ = colour;
    ColorSystem* colors = Shell().colors.get();
    SetColour(colour, colors ? colors->RgbToHHls(colour, 255).hue : 0, kNoGroup);
    Show(true);
    Activate();
    return true;
}

void CColorPicker::SetColour(uint32_t colour, float noteHue, int keepGroup)
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors || !Shell().setup)
        return;
    colour_ = colour;
    const HLSINFO hls = colors->RgbToHHls(colour, 255);
    ChordDef state;
    state.noteCount = 1;
    state.baseHue = noteHue >= 360 ? noteHue - 360 : noteHue;
    state.lightness = hls.lightness;
    state.saturation = hls.saturation;
    circle_.SetState(state);
    circle_.SetShownColour(colour);
    const auto f = chordrules::FieldsOf(*colors, Shell().setup->monitor, colour, state.baseHue, 0);
    const int values[kFieldCount - 1] = {f.h, f.s, f.v, f.l, f.a, f.b, f.red, f.green, f.blue, f.c, f.m, f.y, f.k};
    for (int i = 0; i < kFieldCount; ++i)
        if (kFields[i].group != keepGroup)
            fields_[i].SetText(i == Hex ? f.hex : std::to_string(values[i]));
    Invalidate();
}

void CColorPicker::Typed(int group)
{
    ColorSystem* colors = Shell().colors.get();
    ConsonaSystem* consona = Shell().consona.get();
    if (!colors || !consona || !Shell().setup)
        return;
    auto n = [&](Field f) { return CsEditCtrl::LeadingInteger(fields_[f].GetText()); };
    uint32_t colour = 0;
    switch (group) {
    case 0: {
        // The typed hue is a note hue on the wheel of the program's colours.
        const uint32_t wheel = consona->ToConsonaColor(n(H) / 30.0 + 0.00005, 50);
        const float hue = colors->OutColorData(&wheel, ColorSystem::cmNoteHue);
        colour = colors->HHsvToRgb(hue, n(S) * 2.55f, n(V) * 2.55f, 255);
        SetColour(colour, hue, group);
        return;
    }
    case 1: colour = chordrules::ColourOfLab(Shell().setup->monitor, n(L), n(A), n(B)); break;
    case 2: colour = uint32_t(n(R) & 0xFF) | (uint32_t(n(G) & 0xFF) << 8) | (uint32_t(n(Bl) & 0xFF) << 16); break;
    case 3: colour = colors->CmykToRgb(n(C) * 0.01f, n(M) * 0.01f, n(Y) * 0.01f, n(K) * 0.01f); break;
    default: colour = chordrules::ColourOfHex(fields_[Hex].GetText()); break;
    }
    SetColour(colour, colors->RgbToHHls(colour, 255).hue, group);
}

void CColorPicker::OnPaint(ui::DeviceContext& dc)
{
    dc.FillSolidRect(ClientRect(), ui::Palette::kPanel);
    if (const SkinImage* back = HarmonyPicture("Back_ColorPicker"))
        back->Draw(dc, 0, 0);
    dc.FillSolidRect(kNewSwatch, colour_);
    dc.FillSolidRect(kInitialSwatch, initial_);
    dc.SetFont("Arial", 9);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ui::Palette::kTextMuted);
    for (const auto& f : kFields)
        dc.DrawText(f.name, {f.rect.left - 16, f.rect.top, f.rect.left - 3, f.rect.bottom},
            ui::DT_RIGHT | ui::DT_VCENTER | ui::DT_SINGLELINE);
}

ui::LRESULT CColorPicker::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    case CSN_CHECK_CHANGED:
        if (wParam == hlsRadio_.AsWParam() || wParam == hsvRadio_.AsWParam())
            circle_.SetSpaceMode(wParam == hsvRadio_.AsWParam() ? 1 : 0);
        return 0;
    case CSN_SPACE_CHANGED:
        if (ColorSystem* colors = Shell().colors.get()) {
            const ChordDef& s = circle_.GetState();
            SetColour(colors->HHlsToRgb(s.baseHue, s.lightness, s.saturation, 255), s.baseHue, kNoGroup);
        }
        return 0;
    case CSN_EDIT_CHANGED:
        for (int f = 0; f < kFieldCount; ++f)
            if (fields_[f].AsWParam() == wParam) {
                Typed(kFields[f].group);
                break;
            }
        return 0;
    case CSN_BUTTON_CLICKED:
        if (wParam == ok_.AsWParam() && owner_)
            owner_->Post(WM_PREVIEW_PICKED, AsWParam(), ui::LPARAM(colour_));
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}
