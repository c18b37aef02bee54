/*
 * Converts between a colour and the texts of the seventeen colour fields. TextsOf derives every
 * field's text from one colour and the note hue. ColourOf reads back a single group's fields,
 * parsing each text by that field's FieldInfo range, and rebuilds the colour. HSV, CMYK and note
 * hue go through ColorSystem, Lab through MonitorState, and OKLCH through colormath; RGB and hex
 * are converted by bit operations here.
 */
#include "ColorFieldRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "ColorScience.h"
#include "ColorSystem.h"
#include "MonitorState.h"

namespace colorfields {

namespace {

// One tip shared by the L, a and b fields.
constexpr const char* kLabTip = "CIE L*a*b* relative to D50 (Bradford), as CSS lab() gives it";
// Indexed by Field, so the order must follow that enum; NumberOf clamps to these min and max
// values.
constexpr FieldInfo kInfos[kFieldCount] = {
    {"H",
        "Hue on the note circle, degrees: C is red at 0\xC2\xB0 and each note lies 30\xC2\xB0 on (not the usual HSV "
        "hue)",
        kHsv, 3, 0, 359, false},
    {"S", "HSV saturation, %", kHsv, 3, 0, 100, false},
    {"V", "HSV value, %", kHsv, 3, 0, 100, false},
    {"L", kLabTip, kLab, 3, 0, 100, false},
    {"a", kLabTip, kLab, 4, -100, 100, false},
    {"b", kLabTip, kLab, 4, -100, 100, false},
    {"R", "Red, 0..255", kRgb, 3, 0, 255, false},
    {"G", "Green, 0..255", kRgb, 3, 0, 255, false},
    {"B", "Blue, 0..255", kRgb, 3, 0, 255, false},
    {"C", "Cyan ink, %", kCmyk, 3, 0, 100, false},
    {"M", "Magenta ink, %", kCmyk, 3, 0, 100, false},
    {"Y", "Yellow ink, %", kCmyk, 3, 0, 100, false},
    {"K", "Black ink, %", kCmyk, 3, 0, 100, false},
    {"#", "sRGB as hexadecimal RRGGBB", kHex, 6, 0, 0xFFFFFF, false},
    {"OKLCH", "OKLCH lightness, % (CSS oklch())", kOklch, 5, 0, 100, true},
    {"",
        "OKLCH chroma, 0 .. 0.4 (CSS oklch()); lowered at the same lightness and hue when the colour lies "
        "outside sRGB",
        kOklch, 5, 0, 0, true},
    {"", "OKLCH hue, degrees (CSS oklch())", kOklch, 5, 0, 359, true},
};

// Halves round up, also below zero, as the fields have always shown them.
int Round(double v) { return int(std::floor(v + 0.5)); }

// Reads an optional minus and then digits up to the first other character; for example "-12x"
// gives -12. Capping at 100000 keeps the long from overflowing on long input, and the result is
// clamped to the field's range, so empty text gives 0 clamped into range.
int NumberOf(const Texts& texts, int field)
{
    const std::string& text = texts[std::size_t(field)];
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 100000L);
    const FieldInfo& info = kInfos[field];
    return int(std::clamp(negative ? -value : value, long(info.min), long(info.max)));
}

// A decimal field's number: its leading digits and decimals, clamped.
double DecimalOf(const Texts& texts, int field, double high)
{
    const std::string& text = texts[std::size_t(field)];
    std::size_t i = 0;
    double value = 0, scale = 0;
    // Only one decimal point is taken; a second one or any other character ends the number. There
    // is no sign, so "-5" reads as 0.
    for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (text[i] == '.' && scale == 0)); ++i) {
        if (text[i] == '.') {
            scale = 1;
        } else if (scale == 0) {
            value = std::min(value * 10 + (text[i] - '0'), 1e6);
        } else {
            // scale goes 0.1, 0.01 and so on, so "12.34" builds 12, then 12.3, then 12.34.
            scale /= 10;
            value += (text[i] - '0') * scale;
        }
    }
    return std::clamp(value, 0.0, high);
}

std::string Fixed(double v, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

}  // namespace

// Out-of-range field numbers get the first or the last field's info instead of reading past the
// table.
const FieldInfo& InfoOf(int field) { return kInfos[std::clamp(field, 0, kFieldCount - 1)]; }

Texts ColorFieldRules::TextsOf(uint32_t colour, float noteHue) const
{
    // Only the 24 colour bits are kept, so RGB and hex never show a stray top byte.
    colour &= 0xFFFFFF;
    const HSVINFO hsv = colors_.RgbToHHsv(colour, 100);
    const auto lab = LabOf(colour);
    const CMYKINFO cmyk = colors_.RgbToCmyk(colour);
    int hue = Round(noteHue);
    // The note hue is wrapped into 0..359: -30.4 rounds to -30 and becomes 330, and 359.6 rounds
    // to 360 and becomes 0.
    hue = ((hue % 360) + 360) % 360;
    const colormath::Vec3 oklch = colormath::OklchOf(colour);
    // Hex (13) entries fill fields H to K in enum order; red is the low byte of 0x00BBGGRR.
    const int numbers[Hex] = {hue, Round(hsv.saturation), Round(hsv.value), Round(lab[0]), Round(lab[1]), Round(lab[2]),
        int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF), Round(cmyk.cyan),
        Round(cmyk.magenta), Round(cmyk.yellow), Round(cmyk.black)};
    Texts texts;
    for (int f = 0; f < Hex; ++f) texts[std::size_t(f)] = std::to_string(numbers[f]);
    texts[Hex] = HexOf(colour);
    // Hues that round to 360.0 show as 0.0.
    const double okHue = std::floor(oklch[2] * 10 + 0.5) >= 3600 ? 0.0 : oklch[2];
    texts[OkL] = Fixed(oklch[0] * 100, 1);
    texts[OkC] = Fixed(oklch[1], 3);
    texts[OkH] = Fixed(okHue, 1);
    return texts;
}

Typed ColorFieldRules::ColourOf(int group, const Texts& texts) const
{
    Typed typed;
    switch (group) {
    case kHsv:
        // HSV returns early with the typed H as its hue, so a grey keeps the note hue it was
        // given.
        typed.colour =
            colors_.HHsvToRgb(float(NumberOf(texts, H)), float(NumberOf(texts, S)), float(NumberOf(texts, V)), 100);
        typed.hue = float(NumberOf(texts, H));
        return typed;
    case kLab: typed.colour = ColourOfLab(NumberOf(texts, L), NumberOf(texts, A), NumberOf(texts, B)); break;
    case kOklch:
        // Lightness is typed in percent and passed as 0..1; chroma is clamped to kOklchMaxChroma
        // and hue to 0..360.
        typed.colour = colormath::ColourOfOklch({DecimalOf(texts, OkL, 100.0) / 100.0,
            DecimalOf(texts, OkC, kOklchMaxChroma), DecimalOf(texts, OkH, 360.0)});
        break;
    case kRgb:
        // Blue comes from field Bl, because B is the Lab b field.
        typed.colour =
            uint32_t(NumberOf(texts, R)) | (uint32_t(NumberOf(texts, G)) << 8) | (uint32_t(NumberOf(texts, Bl)) << 16);
        break;
    case kCmyk:
        typed.colour = colors_.CmykToRgb(NumberOf(texts, C) * 0.01f, NumberOf(texts, M) * 0.01f,
            NumberOf(texts, Y) * 0.01f, NumberOf(texts, K) * 0.01f);
        break;
    case kHex: typed.colour = ColourOfHex(texts[Hex]); break;
    default: break;
    }
    // Every group except HSV takes its hue from the resulting colour's HLS hue, with 360 wrapped
    // to 0; an unknown group gives colour 0.
    const float hue = colors_.RgbToHHls(typed.colour, 255).hue;
    typed.hue = hue >= 360 ? hue - 360 : hue;
    return typed;
}

std::array<double, 3> ColorFieldRules::LabOf(uint32_t colour) const { return monitor_.Lab(colour); }

uint32_t ColorFieldRules::ColourOfLab(double l, double a, double b) const
{
    // Clamping here keeps callers with unclamped Lab values inside the same ranges the fields use.
    return monitor_.ColourOfLab(std::clamp(l, 0.0, 100.0), std::clamp(a, -100.0, 100.0), std::clamp(b, -100.0, 100.0));
}

uint32_t ColorFieldRules::ColourOfHex(const std::string& text)
{
    // Only the last six characters count, and shorter text is left-padded with '0'; "F0A" becomes
    // "000F0A", that is 0x0A0F00 as 0x00BBGGRR.
    std::string digits = text.size() > 6 ? text.substr(text.size() - 6) : text;
    digits.insert(0, 6 - digits.size(), '0');
    auto digit = [](char c) -> uint32_t {
        if (c >= '0' && c <= '9')
            return uint32_t(c - '0');
        if (c >= 'A' && c <= 'F')
            return uint32_t(c - 'A' + 10);
        if (c >= 'a' && c <= 'f')
            return uint32_t(c - 'a' + 10);
        return 0;
    };
    const uint32_t r = digit(digits[0]) * 16 + digit(digits[1]);
    const uint32_t g = digit(digits[2]) * 16 + digit(digits[3]);
    const uint32_t b = digit(digits[4]) * 16 + digit(digits[5]);
    return r | (g << 8) | (b << 16);
}

std::string ColorFieldRules::HexOf(uint32_t colour)
{
    // The digits are written as RRGGBB, red first; eight bytes hold the six digits and the
    // terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

}  // namespace colorfields
