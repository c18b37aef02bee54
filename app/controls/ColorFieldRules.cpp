#include "ColorFieldRules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "ColorSystem.h"
#include "MonitorState.h"

namespace colorfields {

namespace {

constexpr FieldInfo kInfos[kFieldCount] = {
    {"H", kHsv, 3, 0, 359},
    {"S", kHsv, 3, 0, 100},
    {"V", kHsv, 3, 0, 100},
    {"L", kLab, 3, 0, 100},
    {"a", kLab, 4, -100, 100},
    {"b", kLab, 4, -100, 100},
    {"R", kRgb, 3, 0, 255},
    {"G", kRgb, 3, 0, 255},
    {"B", kRgb, 3, 0, 255},
    {"C", kCmyk, 3, 0, 100},
    {"M", kCmyk, 3, 0, 100},
    {"Y", kCmyk, 3, 0, 100},
    {"K", kCmyk, 3, 0, 100},
    {"#", kHex, 6, 0, 0xFFFFFF},
};

// Halves round up, also below zero, as the fields have always shown them.
int Round(double v) { return int(std::floor(v + 0.5)); }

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

}  // namespace

const FieldInfo& InfoOf(int field) { return kInfos[std::clamp(field, 0, kFieldCount - 1)]; }

Texts ColorFieldRules::TextsOf(uint32_t colour, float noteHue) const
{
    colour &= 0xFFFFFF;
    const HSVINFO hsv = colors_.RgbToHHsv(colour, 100);
    const auto lab = LabOf(colour);
    const CMYKINFO cmyk = colors_.RgbToCmyk(colour);
    int hue = Round(noteHue);
    hue = ((hue % 360) + 360) % 360;
    const int numbers[kFieldCount - 1] = {hue, Round(hsv.saturation), Round(hsv.value), Round(lab[0]), Round(lab[1]),
        Round(lab[2]), int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF), Round(cmyk.cyan),
        Round(cmyk.magenta), Round(cmyk.yellow), Round(cmyk.black)};
    Texts texts;
    for (int f = 0; f < Hex; ++f) texts[std::size_t(f)] = std::to_string(numbers[f]);
    texts[Hex] = HexOf(colour);
    return texts;
}

Typed ColorFieldRules::ColourOf(int group, const Texts& texts) const
{
    Typed typed;
    switch (group) {
    case kHsv:
        typed.colour =
            colors_.HHsvToRgb(float(NumberOf(texts, H)), float(NumberOf(texts, S)), float(NumberOf(texts, V)), 100);
        typed.hue = float(NumberOf(texts, H));
        return typed;
    case kLab: typed.colour = ColourOfLab(NumberOf(texts, L), NumberOf(texts, A), NumberOf(texts, B)); break;
    case kRgb:
        typed.colour =
            uint32_t(NumberOf(texts, R)) | (uint32_t(NumberOf(texts, G)) << 8) | (uint32_t(NumberOf(texts, Bl)) << 16);
        break;
    case kCmyk:
        typed.colour = colors_.CmykToRgb(NumberOf(texts, C) * 0.01f, NumberOf(texts, M) * 0.01f,
            NumberOf(texts, Y) * 0.01f, NumberOf(texts, K) * 0.01f);
        break;
    default: typed.colour = ColourOfHex(texts[Hex]); break;
    }
    const float hue = colors_.RgbToHHls(typed.colour, 255).hue;
    typed.hue = hue >= 360 ? hue - 360 : hue;
    return typed;
}

std::array<double, 3> ColorFieldRules::LabOf(uint32_t colour) const { return monitor_.Lab(colour); }

uint32_t ColorFieldRules::ColourOfLab(double l, double a, double b) const
{
    return monitor_.ColourOfLab(std::clamp(l, 0.0, 100.0), std::clamp(a, -100.0, 100.0), std::clamp(b, -100.0, 100.0));
}

uint32_t ColorFieldRules::ColourOfHex(const std::string& text)
{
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
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

}  // namespace colorfields
