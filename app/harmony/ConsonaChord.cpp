#include "ConsonaChord.h"

#include <cmath>
#include <cstdio>

#include "ColorSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "ProgramReportSource.h"
#include "SetupData.h"
#include "ShellObjects.h"

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
constexpr ui::Rect kModeRadios[4] = {{8, 5, 45, 20}, {45, 5, 82, 20}, {81, 5, 118, 20}, {118, 5, 155, 20}};
constexpr ui::Rect kTitle{11, 68, 176, 82};
constexpr ui::Rect kPicture{4, 85, 204, 205};
constexpr ui::Rect kLabel1{14, 213, 71, 227}, kField1{74, 213, 96, 227};
constexpr ui::Rect kLabel2{109, 213, 166, 227}, kField2{171, 213, 193, 227};
// H S V, L a b, R G B, C M Y K: top-left corners of 20 x 12 statics.
constexpr ui::Point kValueCorners[13] = {{227, 80}, {227, 100}, {227, 121}, {296, 80}, {296, 100}, {296, 121},
    {227, 146}, {227, 167}, {227, 188}, {296, 146}, {296, 167}, {296, 188}, {296, 209}};
constexpr int kValueWidth = 20, kValueHeight = 12;
// The letter drawn left of each value (the hex value's "#" left of its field).
constexpr const char* kValueLetters[14] = {"H", "S", "V", "L", "a", "b", "R", "G", "B", "C", "M", "Y", "K", "#"};
constexpr int kLetterWidth = 12;
constexpr ui::Rect kHex{226, 214, 271, 226};
constexpr ui::Rect kOk{290, 231, 341, 258};
constexpr ui::Rect kCurrentSwatch{11, 26, 196, 62}, kStartSwatch{196, 26, 335, 62};
constexpr ui::Point kColorBand{11, 233};
constexpr ui::Rect kHueStrip{6, 242, 201, 249};
constexpr int kHueMarkerY = 242;
constexpr int kPoints = 9;
constexpr unsigned kLeft = 4, kRight = 6;

int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

CConsonaChord::CConsonaChord() = default;
CConsonaChord::~CConsonaChord() = default;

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
        const int kind = CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | (i == 3 ? CsCheckCtrl::kGroupEnd : 0);
        modes[i].Create(kModeRadios[i], parent, kChildVisible, kind);
        modes[i].SetImages(&ControlImage("RADIO_ON"), &ControlImage("RADIO_OFF"), nullptr);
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
    field1.SetMax(255);
    field2.SetMax(255);
    for (int i = 0; i < 13; ++i) {
        const ui::Point p = kValueCorners[i];
        values[i].Create({p.x, p.y, p.x + kValueWidth, p.y + kValueHeight}, parent, kChildVisible, kRight);
    }
    values[13].Create(kHex, parent, kChildVisible, kLeft);
    ok.Create(kOk, parent, kChildVisible);
    ok.SetImages(&ControlImage("OK_ON"), &ControlImage("OK_OFF"), nullptr);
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
    if (!rules_)
        return 1 | 7 << 16 | 7 << 24;
    return static_cast<int32_t>(static_cast<uint32_t>(rules_->adjustMode) |
        static_cast<uint32_t>(rules_->bar1Marker) << 16 | static_cast<uint32_t>(rules_->bar2Marker) << 24);
}

void CConsonaChord::ApplyDocument(int32_t word, uint32_t current, uint32_t start)
{
    const uint32_t w = static_cast<uint32_t>(word);
    R().Restore(
        current, start, static_cast<int>(w & 0xFF), static_cast<int>((w >> 16) & 0xFF), static_cast<int>(w >> 24));
    if (!created_)
        return;
    const int mode = R().adjustMode;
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
    ColorSystem& colors = *shell.colors;
    const uint32_t c = r.currentColor;
    const HSVINFO hsv = colors.RgbToHHsv(c, 255);
    const ProgramReportSource lab(colors, shell.setup->colorTables, shell.setup->monitor);
    const std::array<double, 3> l = lab.Lab(c);
    const CMYKINFO cmyk = colors.RgbToCmyk(c);
    const int numbers[13] = {Round(r.referenceHue), Round(hsv.saturation * 100 / 255), Round(hsv.value * 100 / 255),
        Round(l[0]), Round(l[1]), Round(l[2]), static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
        static_cast<int>((c >> 16) & 0xFF), Round(cmyk.cyan), Round(cmyk.magenta), Round(cmyk.yellow),
        Round(cmyk.black)};
    for (int i = 0; i < 13; ++i) values[i].SetText(std::to_string(numbers[i]), "MS Sans Serif", kPoints);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", static_cast<unsigned>(c & 0xFF),
        static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
    values[13].SetText(hex, "MS Sans Serif", kPoints);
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
    if (!rules_)
        return;
    dc.FillSolidRect(kCurrentSwatch, rules_->currentColor);
    dc.FillSolidRect(kStartSwatch, rules_->startColor);
    dc.SetFont("MS Sans Serif", kPoints);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ui::Rgb(0, 0, 0));
    for (int i = 0; i < 14; ++i) {
        const ui::Point p = i < 13 ? kValueCorners[i] : ui::Point{kHex.left - 2, kHex.top};
        dc.DrawText(kValueLetters[i], {p.x - kLetterWidth - 2, p.y, p.x - 2, p.y + kValueHeight},
            ui::DT_RIGHT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
    ControlImage("COLORBAND").Draw(dc, kColorBand.x, kColorBand.y);
    dc.FillSolidRect(kHueStrip, ui::Rgb(223, 223, 223));
    uint32_t current = rules_->currentColor;
    const float hue = Shell().colors->OutColorData(&current, ColorSystem::cmNoteHue);
    ControlImage("THUMB_OFF").Draw(dc, ColorAdjustment::HueMarkerX(hue), kHueMarkerY);
}

ui::LRESULT CConsonaChord::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    case CSN_CHECK_CHANGED:
        for (int i = 0; i < 4; ++i)
            if (wParam == modes[i].AsWParam() && lParam != 0)
                ChooseMode(i + 1);
        return 0;
    case CSN_ADJUST_CHANGED: Refresh(true); return 0;
    case CSN_EDIT_CHANGED: {
        const bool first = wParam == field1.AsWParam();
        if (!first && wParam != field2.AsWParam())
            return 0;
        R().TypeField(first ? 0 : 1, static_cast<double>(lParam));
        Refresh(false);
        const auto [a, b] = R().Fields();
        (first ? field2 : field1).SetText(std::to_string(first ? b : a));
        return 0;
    }
    case CSN_BUTTON_CLICKED:
        if (wParam == ok.AsWParam() && onOk)
            onOk(R().currentColor);
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}
