/*
 * The colour edit window builds its child controls in OnCreate and keeps a ColorAdjustment that
 * holds the edit colour, the start colour, the mode and the bar markers. That object is made on
 * first use from the shell's colour system. SetColor, ApplyDocument, ChooseMode and typed field
 * values change it, and Refresh then redraws the values row, the two numeric fields and the
 * picture. The created_ flag lets all of these run before the controls exist, in which case they
 * touch only the rules. Child notifications come in through OnMessage: the radios pick the mode,
 * the picture and the fields update the rules, and OK hands the current colour to onOk.
 */
#include "ConsonaChord.h"

#include <cmath>
#include <cstdio>

#include "ColorSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "HarmonySkin.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "ui/Palette.h"

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
// The mode radios carry short names; the title under the swatches says the
// whole of the chosen mode. "Current" and "Start" sit above the swatches,
// clear of the radios.
constexpr ui::Rect kModeRadios[4] = {{8, 4, 70, 19}, {70, 4, 132, 19}, {132, 4, 194, 19}, {194, 4, 256, 19}};
constexpr const char* kModeNames[4] = {"L / S", "S / V", "Tint", "Shade"};
constexpr ui::Rect kTitle{11, 68, 200, 82};
constexpr ui::Rect kPicture{4, 85, 204, 205};
// Wide enough for "Saturation" and for three digits in the field font.
constexpr ui::Rect kLabel1{8, 213, 62, 227}, kField1{64, 213, 96, 227};
constexpr ui::Rect kLabel2{104, 213, 162, 227}, kField2{164, 213, 196, 227};
constexpr ui::Point kValuesOrigin{224, 72};
// The OKLCH row between the mode radios and the swatches, between the names
// "Current" and "Start" (under the values there is the OK button).
constexpr ui::Point kOklchRow{120, 21};
constexpr ui::Rect kOk{290, 231, 341, 258};
constexpr ui::Rect kCurrentSwatch{11, 37, 196, 62}, kStartSwatch{196, 37, 335, 62};
constexpr ui::Point kColorBand{11, 233};
constexpr ui::Rect kHueStrip{6, 242, 201, 249};
constexpr int kHueMarkerY = 242;
constexpr int kPoints = 9;
constexpr unsigned kLeft = 4;

}  // namespace

CConsonaChord::CConsonaChord() = default;
CConsonaChord::~CConsonaChord() = default;

// The rules are made on the first call, so SetColor, ApplyDocument or Reset can run before
// OnCreate; Shell().colors must already be set, since it is dereferenced here.
ColorAdjustment& CConsonaChord::R()
{
    if (!rules_)
        rules_ = std::make_unique<ColorAdjustment>(*Shell().colors);
    return *rules_;
}

void CConsonaChord::OnCreate()
{
    ColorAdjustment& r = R();
    ui::Window* parent = this;
    for (int i = 0; i < 4; ++i) {
        // Only the fourth radio carries kGroupEnd, which closes the four radios into one group.
        const int kind = CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | (i == 3 ? CsCheckCtrl::kGroupEnd : 0);
        modes[i].Create(kModeRadios[i], parent, kChildVisible, kind);
        MakeLabelledRadio(modeImages_[i], "Back_Mode_Edit", kModeRadios[i], kModeNames[i]);
        modes[i].SetImages(&modeImages_[i][0], &modeImages_[i][1], nullptr);
    }
    modes[0].SetState(1, true);
    title.Create(kTitle, parent, kChildVisible, kLeft);
    picture.SetRules(&r);
    picture.Create(kPicture, parent, kChildVisible, "CAdjustColor");
    label1.Create(kLabel1, parent, kChildVisible, kLeft);
    label2.Create(kLabel2, parent, kChildVisible, kLeft);
    const int fieldKind = CsEditCtrl::kNumeric | CsEditCtrl::kTabMember;
    field1.Create(kField1, parent, kChildVisible, fieldKind, 3);
    field2.Create(kField2, parent, kChildVisible, fieldKind | CsEditCtrl::kTabEnd, 3);
    // Both fields hold at most three digits, and values are capped at 255.
    field1.SetMax(255);
    field2.SetMax(255);
    values.Create(parent, kValuesOrigin, true, kOklchRow);
    ok.Create(kOk, parent, kChildVisible);
    ok.SetImages(&ControlImage("OK_ON"), &ControlImage("OK_OFF"), nullptr);
    // created_ is set before ChooseMode so that its radio, title and label updates and the Refresh
    // run instead of returning early.
    created_ = true;
    ChooseMode(r.adjustMode);
}

void CConsonaChord::SetColor(uint32_t color, uint32_t reference)
{
    R().SetEditColor(color, reference);
    Refresh(true);
}

uint32_t CConsonaChord::GetColor(int which) const
{
    // Until the rules exist, both the adjusted and the starting colour read as 255.
    if (!rules_)
        return 255;
    return which == 1 ? rules_->startColor : rules_->currentColor;
}

void CConsonaChord::Reset()
{
    R().Reset();
    name_ = "noname";
    if (created_)
        modes[0].SetState(1, true);
    ChooseMode(1);
}

int32_t CConsonaChord::EditWordBytes() const
{
    // This is the word used before any rules exist: mode 1 in byte 0 and 7 for both bar markers in
    // bytes 2 and 3, which gives 0x07070001; byte 1 is left for the count.
    if (!rules_)
        return 1 | 7 << 16 | 7 << 24;
    // The packing is the mode in byte 0, bar marker 1 in byte 2 and bar marker 2 in byte 3; for
    // example mode 2 with markers 3 and 5 gives 0x05030002.
    return static_cast<int32_t>(static_cast<uint32_t>(rules_->adjustMode) |
        static_cast<uint32_t>(rules_->bar1Marker) << 16 | static_cast<uint32_t>(rules_->bar2Marker) << 24);
}

void CConsonaChord::ApplyDocument(int32_t word, uint32_t current, uint32_t start)
{
    const uint32_t w = static_cast<uint32_t>(word);
    // This is the layout EditWordBytes writes, and byte 1 (the count) is skipped: 0x05030002
    // restores mode 2 with markers 3 and 5.
    R().Restore(
        current, start, static_cast<int>(w & 0xFF), static_cast<int>((w >> 16) & 0xFF), static_cast<int>(w >> 24));
    if (!created_)
        return;
    const int mode = R().adjustMode;
    // The radios are indexed with mode - 1, so the mode read back from the rules is taken to be 1
    // to 4.
    modes[mode - 1].SetState(1, true);
    title.SetText(ColorAdjustment::Title(mode), "Arial", kPoints);
    const auto [first, second] = ColorAdjustment::Labels(mode);
    label1.SetText(first, "MS Sans Serif", kPoints);
    label2.SetText(second, "MS Sans Serif", kPoints);
    Refresh(true);
}

void CConsonaChord::ChooseMode(int mode)
{
    ColorAdjustment& r = R();
    r.ChooseMode(mode);
    if (!created_)
        return;
    modes[r.adjustMode - 1].SetState(1, true);
    title.SetText(ColorAdjustment::Title(r.adjustMode), "Arial", kPoints);
    const auto [first, second] = ColorAdjustment::Labels(r.adjustMode);
    label1.SetText(first, "MS Sans Serif", kPoints);
    label2.SetText(second, "MS Sans Serif", kPoints);
    Refresh(true);
}

void CConsonaChord::Refresh(bool fields)
{
    if (!created_)
        return;
    ColorAdjustment& r = R();
    ShellObjects& shell = Shell();
    const colorfields::ColorFieldRules fieldRules(*shell.colors, shell.setup->monitor);
    values.Show(fieldRules.TextsOf(r.currentColor, r.referenceHue));
    // With fields false, both edit texts are left as they are, which callers use while one of the
    // fields is being typed in.
    if (fields) {
        const auto [a, b] = r.Fields();
        field1.SetText(std::to_string(a));
        field2.SetText(std::to_string(b));
    }
    picture.Invalidate();
    Invalidate();
}

void CConsonaChord::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    DrawSkinBackground(dc, "Back_Mode_Edit", client.Width(), client.Height());
    // The background is always drawn; the swatches, the value labels and the hue marker are drawn
    // only once the rules exist.
    if (!rules_)
        return;
    dc.FillSolidRect(kCurrentSwatch, rules_->currentColor);
    dc.FillSolidRect(kStartSwatch, rules_->startColor);
    values.PaintLabels(dc, ui::Palette::kTextMuted);
    ControlImage("COLORBAND").Draw(dc, kColorBand.x, kColorBand.y);
    dc.FillSolidRect(kHueStrip, ui::Rgb(223, 223, 223));
    uint32_t current = rules_->currentColor;
    // OutColorData takes the colour by pointer, so a local copy is passed; the note hue it returns
    // is turned into the marker's x by HueMarkerX.
    const float hue = Shell().colors->OutColorData(&current, ColorSystem::cmNoteHue);
    ControlImage("THUMB_OFF").Draw(dc, ColorAdjustment::HueMarkerX(hue), kHueMarkerY);
}

ui::LRESULT CConsonaChord::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    case CSN_CHECK_CHANGED:
        // A radio reports its new state in lParam, so only the radio becoming checked (non-zero)
        // chooses a mode, and radio i stands for mode i + 1.
        for (int i = 0; i < 4; ++i)
            if (wParam == modes[i].AsWParam() && lParam != 0)
                ChooseMode(i + 1);
        return 0;
    case CSN_ADJUST_CHANGED: Refresh(true); return 0;
    case CSN_EDIT_CHANGED: {
        // Notifications from edit controls other than the two fields are ignored.
        const bool first = wParam == field1.AsWParam();
        if (!first && wParam != field2.AsWParam())
            return 0;
        // lParam carries the typed number, and the index says which field it is (0 for field1, 1
        // for field2).
        R().TypeField(first ? 0 : 1, static_cast<double>(lParam));
        // The typed field keeps its text; only the other field is rewritten from the rules,
        // because typing one value can change its partner.
        Refresh(false);
        const auto [a, b] = R().Fields();
        (first ? field2 : field1).SetText(std::to_string(first ? b : a));
        return 0;
    }
    case CSN_BUTTON_CLICKED:
        // OK does nothing unless an onOk callback is set.
        if (wParam == ok.AsWParam() && onOk)
            onOk(R().currentColor);
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}
