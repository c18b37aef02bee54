#pragma once
// ColorFieldRules: the seventeen colour fields of the colour windows (HSV,
// CIE Lab, RGB, CMYK, hexadecimal and OKLCH), without windows. One rule per field: the
// text that shows a colour, and the colour a group of typed fields stands for.
// Colours are 0x00BBGGRR. H is a note hue in whole degrees (the hue the owner
// keeps, so that a grey keeps its hue), S and V whole percent, L, a, b whole
// CIE L*a*b* units relative to D50 (the monitor's colour adapted by Bradford,
// as ICC profiles and CSS lab() give it), C, M, Y, K whole percent. OKLCH is
// that of the sRGB colour as CSS oklch() writes it, with decimals: lightness
// in percent (one decimal), chroma 0..0.4 (three) and hue in degrees (one); a
// typed OKLCH colour outside sRGB loses chroma at its lightness and hue until
// it fits, and the other fields show the colour taken. RGB and hex are
// exact both ways; the others hold a colour to their own whole numbers.
#include <array>
#include <cstdint>
#include <string>

class ColorSystem;
class MonitorState;

namespace colorfields {

enum Field { H, S, V, L, A, B, R, G, Bl, C, M, Y, K, Hex, OkL, OkC, OkH, kFieldCount };
enum Group { kHsv, kLab, kRgb, kCmyk, kHex, kOklch, kNoGroup };

// The OKLCH chroma the fields accept: sRGB needs at most 0.33.
constexpr double kOklchMaxChroma = 0.4;

struct FieldInfo {
    const char* name;  // the letters shown left of the field (none after "OKLCH")
    const char* tip;   // what the number means, shown over the field
    Group group;
    int chars;     // characters it takes (4 where a minus sign fits)
    int min, max;  // the numbers it accepts (hex: its six digits; OKLCH:
                   // the whole part, the value itself is limited below)
    bool decimal;  // takes a decimal point (the OKLCH fields)
};
const FieldInfo& InfoOf(int field);

using Texts = std::array<std::string, kFieldCount>;

// A typed colour and the note hue it keeps (the typed H for the HSV group).
struct Typed {
    uint32_t colour = 0;
    float hue = 0;
};

class ColorFieldRules {
public:
    ColorFieldRules(ColorSystem& colors, const MonitorState& monitor) : colors_(colors), monitor_(monitor) { }

    Texts TextsOf(uint32_t colour, float noteHue) const;
    // The colour of a group's fields as the texts hold them; a field's number
    // is its leading integer, clamped to its range.
    Typed ColourOf(int group, const Texts& texts) const;

    // CIE Lab (D50) of a colour on the monitor, and the colour of a Lab
    // triple (clamped to L 0..100, a and b -100..100; a result outside the
    // monitor's gamut is clamped to its channel range).
    std::array<double, 3> LabOf(uint32_t colour) const;
    uint32_t ColourOfLab(double l, double a, double b) const;
    // Up to six hexadecimal digits read right-aligned; other characters count 0.
    static uint32_t ColourOfHex(const std::string& text);
    static std::string HexOf(uint32_t colour);

private:
    ColorSystem& colors_;
    const MonitorState& monitor_;
};

}  // namespace colorfields
