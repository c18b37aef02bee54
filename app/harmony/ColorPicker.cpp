/*
 * Builds and drives the colour picker popup. Open creates the window and its children, then routes
 * the starting colour through SetColour, the one place that pushes a colour into the circle, the
 * value fields and the new-colour swatch. The circle's CSN_SPACE_CHANGED comes back through
 * SetColour, and so does an edited field, via Typed with the edited group passed as keepGroup. OK
 * only posts the current colour to the owner.
 */
#include "ColorPicker.h"

#include "ColorSystem.h"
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
constexpr ui::Point kFieldsOrigin{224, 76};

}  // namespace

CColorPicker::~CColorPicker() { Destroy(); }

bool CColorPicker::Open(const ui::Rect& rect, ui::Window* owner, uint32_t colour)
{
    owner_ = owner;
    // If the popup cannot be created, no children are built and Open reports false.
    if (!Create(rect, nullptr, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, "CColorPicker"))
        return false;
    SetWindowText("ColorPicker");
    SetOwner(owner);
    circle_.Create(kCircle, this, kChildVisible, "CColorSpace");
    hlsRadio_.Create(kHlsRadio, this, kChildVisible, CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember);
    hsvRadio_.Create(
        kHsvRadio, this, kChildVisible, CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | CsCheckCtrl::kGroupEnd);
    CsCheckCtrl* radios[2] = {&hlsRadio_, &hsvRadio_};
    const char* radioNames[2] = {"HLS", "HSV"};
    for (int i = 0; i < 2; ++i) {
        MakeLabelledRadio(radioImages_[i], "Back_ColorPicker", i ? kHsvRadio : kHlsRadio, radioNames[i]);
        radios[i]->SetImages(&radioImages_[i][0], &radioImages_[i][1], nullptr);
    }
    // The HLS radio starts selected.
    hlsRadio_.SetState(1, true);
    ok_.Create(kOk, this, kChildVisible);
    ok_.SetImages(&ControlImage("OK_ON"), &ControlImage("OK_OFF"), nullptr);
    fields_.Create(this, kFieldsOrigin);
    // initial_ is set only here, while SetColour changes colour_, so the two swatches compare the
    // chosen colour with the starting one.
    initial_ = colour;
    ColorSystem* colors = Shell().colors.get();
    // The first note hue is the colour's own HLS hue, or 0 when there is no colour system.
    SetColour(colour, colors ? colors->RgbToHHls(colour, 255).hue : 0, colorfields::kNoGroup);
    Show(true);
    Activate();
    return true;
}

void CColorPicker::SetColour(uint32_t colour, float noteHue, int keepGroup)
{
    ColorSystem* colors = Shell().colors.get();
    // Without the colour system or the setup nothing changes, not even colour_.
    if (!colors || !Shell().setup)
        return;
    colour_ = colour;
    const HLSINFO hls = colors->RgbToHHls(colour, 255);
    ChordDef state;
    // A single note, so the circle draws only the main marker at baseHue.
    state.noteCount = 1;
    // Hues of 360 and above wrap once; for example, 365 becomes 5.
    state.baseHue = noteHue >= 360 ? noteHue - 360 : noteHue;
    state.lightness = hls.lightness;
    state.saturation = hls.saturation;
    circle_.SetState(state);
    circle_.SetShownColour(colour);
    const colorfields::ColorFieldRules rules(*colors, Shell().setup->monitor);
    fields_.Show(rules.TextsOf(colour, state.baseHue), keepGroup);
    Invalidate();
}

void CColorPicker::Typed(int group)
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors || !Shell().setup)
        return;
    const colorfields::ColorFieldRules rules(*colors, Shell().setup->monitor);
    // The edited group's texts are turned back into a colour and a hue, and the group is passed on
    // as keepGroup.
    const colorfields::Typed typed = rules.ColourOf(group, fields_.CurrentTexts());
    SetColour(typed.colour, typed.hue, group);
}

void CColorPicker::OnPaint(ui::DeviceContext& dc)
{
    dc.FillSolidRect(ClientRect(), ui::Palette::kPanel);
    if (const SkinImage* back = HarmonyPicture("Back_ColorPicker"))
        back->Draw(dc, 0, 0);
    dc.FillSolidRect(kNewSwatch, colour_);
    dc.FillSolidRect(kInitialSwatch, initial_);
    fields_.PaintLabels(dc, ui::Palette::kTextMuted);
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
            // The circle keeps HLS values, so the colour is rebuilt from them and every field is
            // refreshed with no group kept.
            SetColour(colors->HHlsToRgb(s.baseHue, s.lightness, s.saturation, 255), s.baseHue, colorfields::kNoGroup);
        }
        return 0;
    case CSN_EDIT_CHANGED:
        // Only edits that GroupOf maps to a group (≥ 0) trigger Typed.
        if (const int group = fields_.GroupOf(wParam); group >= 0)
            Typed(group);
        return 0;
    case CSN_BUTTON_CLICKED:
        if (wParam == ok_.AsWParam() && owner_)
            owner_->Post(WM_PREVIEW_PICKED, AsWParam(), ui::LPARAM(colour_));
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}
