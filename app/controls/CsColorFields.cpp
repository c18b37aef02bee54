#include "CsColorFields.h"

using namespace colorfields;

namespace {

// Two columns (HSV and RGB left, Lab and CMYK right) and hex under RGB, as
// offsets from the H field. The fields are wide enough for "-100", "359" and
// six hexadecimal digits in the field font.
constexpr ui::Point kOffsets[kFieldCount] = {{0, 0}, {0, 21}, {0, 42}, {77, 0}, {77, 21}, {77, 42}, {0, 67}, {0, 88},
    {0, 109}, {77, 67}, {77, 88}, {77, 109}, {77, 130}, {0, 134}};
constexpr int kFieldWidth = 32, kHexWidth = 56, kFieldHeight = 14;
constexpr int kLetterWidth = 14, kLetterGap = 3;

}  // namespace

ui::Rect CsColorFields::FieldRect(ui::Point origin, int field)
{
    const ui::Point o = kOffsets[field];
    const int width = field == Hex ? kHexWidth : kFieldWidth;
    return {origin.x + o.x, origin.y + o.y, origin.x + o.x + width, origin.y + o.y + kFieldHeight};
}

bool CsColorFields::Create(ui::Window* parent, ui::Point origin, bool readOnly)
{
    origin_ = origin;
    for (int f = 0; f < kFieldCount; ++f) {
        const FieldInfo& info = InfoOf(f);
        const bool hex = f == Hex;
        const int kind = (hex ? CsEditCtrl::kHex | CsEditCtrl::kTabEnd : CsEditCtrl::kNumeric) | CsEditCtrl::kTabMember;
        if (!fields_[f].Create(FieldRect(origin, f), parent, ui::WS_CHILD | ui::WS_VISIBLE, kind, info.chars))
            return false;
        if (!hex)
            fields_[f].SetMax(info.max);
        fields_[f].SetReadOnly(readOnly);
    }
    return true;
}

void CsColorFields::Show(const colorfields::Texts& texts, int keepGroup)
{
    for (int f = 0; f < kFieldCount; ++f)
        if (InfoOf(f).group != keepGroup)
            fields_[f].SetText(texts[std::size_t(f)]);
}

colorfields::Texts CsColorFields::CurrentTexts() const
{
    colorfields::Texts texts;
    for (int f = 0; f < kFieldCount; ++f) texts[std::size_t(f)] = fields_[f].GetText();
    return texts;
}

int CsColorFields::GroupOf(ui::WPARAM sender) const
{
    for (int f = 0; f < kFieldCount; ++f)
        if (fields_[f].AsWParam() == sender)
            return InfoOf(f).group;
    return -1;
}

void CsColorFields::PaintLabels(ui::DeviceContext& dc, ui::Colour ink) const
{
    dc.SetFont("Arial", 9);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ink);
    for (int f = 0; f < kFieldCount; ++f) {
        const ui::Rect r = FieldRect(origin_, f);
        dc.DrawText(InfoOf(f).name, {r.left - kLetterWidth - kLetterGap, r.top, r.left - kLetterGap, r.bottom},
            ui::DT_RIGHT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
}
