#include "CsColorFields.h"

using namespace colorfields;

namespace {

// Two columns (HSV and RGB left, Lab and CMYK right) and hex under RGB, as
// offsets from the H field; the OKLCH fields in a row, as offsets from its
// first field, which sits under hex unless the owner places the row. The
// fields are wide enough for "-100", "359" and six hexadecimal digits in the
// field font, the OKLCH ones for "0.123" and "359.9".
constexpr ui::Point kOffsets[kFieldCount] = {{0, 0}, {0, 21}, {0, 42}, {77, 0}, {77, 21}, {77, 42}, {0, 67}, {0, 88},
    {0, 109}, {77, 67}, {77, 88}, {77, 109}, {77, 130}, {0, 134}, {0, 0}, {39, 0}, {86, 0}};
constexpr ui::Point kOklchUnderHex{-24, 155};
constexpr int kFieldWidth = 32, kHexWidth = 56, kFieldHeight = 14;
constexpr int kOklchWidths[3] = {36, 44, 44};  // for "53.2", "0.168" and "262.3"
constexpr int kLetterWidth = 14, kLetterGap = 3;
// The OKLCH row has one caption, "OKLCH", left of its first field; its three
// fields go in CSS's order L, C, H, each with its tip.
constexpr int kCaptionWidth = 44;

}  // namespace

ui::Rect CsColorFields::FieldRect(ui::Point origin, int field, ui::Point oklchRow)
{
    ui::Point base = origin;
    if (InfoOf(field).group == kOklch)
        base = oklchRow.x == kUnderHex.x && oklchRow.y == kUnderHex.y
            ? ui::Point{origin.x + kOklchUnderHex.x, origin.y + kOklchUnderHex.y}
            : oklchRow;
    const ui::Point o = kOffsets[field];
    const int width = field == Hex      ? kHexWidth
        : InfoOf(field).group == kOklch ? kOklchWidths[field - OkL]
                                        : kFieldWidth;
    return {base.x + o.x, base.y + o.y, base.x + o.x + width, base.y + o.y + kFieldHeight};
}

bool CsColorFields::Create(ui::Window* parent, ui::Point origin, bool readOnly, ui::Point oklchRow)
{
    origin_ = origin;
    oklchRow_ = oklchRow;
    for (int f = 0; f < kFieldCount; ++f) {
        const FieldInfo& info = InfoOf(f);
        const bool hex = f == Hex, last = f == kFieldCount - 1;
        const int kind = (hex ? CsEditCtrl::kHex : CsEditCtrl::kNumeric) | CsEditCtrl::kTabMember |
            (last ? CsEditCtrl::kTabEnd : 0) | (info.decimal ? CsEditCtrl::kDecimal : 0);
        if (!fields_[f].Create(FieldRect(origin, f, oklchRow), parent, ui::WS_CHILD | ui::WS_VISIBLE, kind, info.chars))
            return false;
        if (!hex)
            fields_[f].SetMax(info.max);
        fields_[f].SetReadOnly(readOnly);
        fields_[f].SetTip(info.tip);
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

ui::Rect CsColorFields::LabelRect(ui::Point origin, int field, ui::Point oklchRow)
{
    const ui::Rect r = FieldRect(origin, field, oklchRow);
    if (InfoOf(field).name[0] == '\0')
        return {r.left, r.top, r.left, r.bottom};
    const int width = field == OkL ? kCaptionWidth : kLetterWidth;
    return {r.left - width - kLetterGap, r.top, r.left - kLetterGap, r.bottom};
}

void CsColorFields::PaintLabels(ui::DeviceContext& dc, ui::Colour ink) const
{
    dc.SetFont("Arial", 9);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ink);
    for (int f = 0; f < kFieldCount; ++f) {
        dc.DrawText(
            InfoOf(f).name, LabelRect(origin_, f, oklchRow_), ui::DT_RIGHT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
}
