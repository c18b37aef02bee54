/*
 * Converts colour names of two notations into 8-bit sRGB: NCS-style "S sscc-hue" strings and
 * COS-style codes made of a hue family, a value and a chroma. Both parsers reduce a name to CIELAB
 * lightness, chroma and hue angle. They then pass it through LchToSrgb to LabToSrgb. If that
 * colour falls outside sRGB, LabToSrgb keeps L* and the hue and bisects a scale on the chroma,
 * instead of clipping channels. The fixed tables of elementary hues and family angles are shared
 * by the parsers.
 */
#include "ColorModels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ColorScience.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Linear sRGB of a CIELAB colour relative to D65.
colormath::Vec3 LabToLinear(double L, double a, double b)
{
    return colormath::XyzToSrgb() * colormath::LabToXyz({L, a, b}, colormath::kD65);
}

Rgb8 LchToSrgb(double L, double C, double hDegrees)
{
    const double h = hDegrees * kPi / 180;
    return LabToSrgb(L, C * std::cos(h), C * std::sin(h));
}

// Angle interpolation along the shorter arc.
double MixAngle(double from, double to, double t)
{
    // d is the signed difference wrapped into -180..180, so the mix takes the shorter way; from
    // 350 to 10 gives d = fmod(200, 360) - 180 = 20, and t = 0.5 gives fmod(360, 360) = 0.
    double d = std::fmod(to - from + 540.0, 360.0) - 180.0;
    return std::fmod(from + t * d + 360.0, 360.0);
}

// Reads exactly count decimal digits starting at pos, with no sign. It returns false if the string
// is too short or any character is not a digit, and value may then hold a partial number.
bool ParseDigits(const std::string& s, size_t pos, size_t count, int& value)
{
    if (pos + count > s.size())
        return false;
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// Idealised full colours (chromaticness 100) of the four elementary hues, in
// CIELAB LCh, extrapolated from the published appearance of the NCS
// elementary colours.
struct Lch {
    double L, C, h;
};
// Indexed in the order Y, R, B, G, the same order as kLetters in NcsToSrgb, which uses find()
// results as indexes here.
constexpr Lch kElementary[4] = {
    {86, 100, 92},  // Y
    {44, 82, 28},   // R
    {38, 62, 252},  // B
    {50, 66, 163},  // G
};

// Munsell Y (percent) of value V, ASTM D1535.
double MunsellY(double v) { return v * (1.1914 + v * (-0.22533 + v * (0.23352 + v * (-0.020484 + v * 0.00081939)))); }

double LightnessOfY(double yPercent)
{
    const double t = yPercent / 100;
    // With a white of (1, 1, 1) only the ratio Y/Yn matters, so t alone sets L*.
    return colormath::XyzToLab({t, t, t}, {1, 1, 1})[0];
}

// CIELAB hue angle of Munsell hue 5 of each family, R to RP; hues between
// are interpolated.
constexpr const char* kFamilies[10] = {"R", "YR", "Y", "GY", "G", "BG", "B", "PB", "P", "RP"};
constexpr double kFamilyAngles[10] = {25, 60, 92, 118, 160, 195, 232, 278, 312, 350};

int FamilyIndex(const std::string& f)
{
    for (int i = 0; i < 10; ++i)
        if (f == kFamilies[i])
            return i;
    return -1;
}

// Munsell hue number 0..100 (R 0..10, YR 10..20, ...) to a CIELAB angle.
double HueAngle(double munsell)
{
    // Munsell 25 (5Y) gives position 2.0, i = 2 and angle 92. Munsell 0 gives position -0.5, lower
    // -1, t = 0.5, i = 9, mixing 350 and 25 to 7.5.
    const double position = munsell / 10 - 0.5;  // 0 at 5R, 1 at 5YR, ...
    const int lower = static_cast<int>(std::floor(position));
    const double t = position - lower;
    // The double modulo maps a negative lower, such as -1, to 9 instead of a negative index.
    const int i = ((lower % 10) + 10) % 10;
    return MixAngle(kFamilyAngles[i], kFamilyAngles[(i + 1) % 10], t);
}

}  // namespace

Rgb8 LabToSrgb(double L, double a, double b)
{
    constexpr double kSlack = 1e-9;
    colormath::Vec3 rgb = LabToLinear(L, a, b);
    if (!colormath::InSrgbGamut(rgb, kSlack)) {
        double lo = 0, hi = 1;
        // lo only ever moves to scales that tested inside the gamut with the slack; after 40
        // halvings the interval is under 1e-12 wide.
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2;
            (colormath::InSrgbGamut(LabToLinear(L, a * mid, b * mid), kSlack) ? lo : hi) = mid;
        }
        rgb = LabToLinear(L, a * lo, b * lo);
    }
    const uint32_t c = colormath::ColourOfLinearSrgb(rgb);
    // The packed colour is read with red in the low byte, green next and blue in bits 16..23.
    return {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)};
}

// For "S 2050-Y90R": s = 20, c = 50, so w = 0.30, k = 0.20 and chroma = 0.5. Y90R mixes Y into R
// at t = 0.9, giving L 48.2, C 83.8 and h 34.4. The final L is 30 + 2 + 24.1 = 56.1 with C 41.9.
bool NcsToSrgb(const std::string& name, Rgb8& out)
{
    int s = 0, c = 0;
    if (name.size() < 8 || name.compare(0, 2, "S ") != 0 || name[6] != '-' || !ParseDigits(name, 2, 2, s) ||
        !ParseDigits(name, 4, 2, c) || s + c > 100)
        return false;
    const std::string hue = name.substr(7);
    // Greys: whiteness and blackness mixed in CIELAB lightness, black at L* 10.
    const double w = (100.0 - s - c) / 100, k = s / 100.0, chroma = c / 100.0;
    // Greys must have zero chromaticness; "S 5000-N" gives L = 50 + 5 = 55.
    if (hue == "N") {
        if (c != 0)
            return false;
        out = LabToSrgb(100 * w + 10 * k, 0, 0);
        return true;
    }
    static const std::string kLetters = "YRBG";
    const size_t first = kLetters.find(hue[0]);
    if (first == std::string::npos)
        return false;
    Lch full = kElementary[first];
    if (hue.size() > 1) {
        int percent = 0;
        const size_t next = kLetters.find(hue.back());
        // A compound hue must be letter, two digits, letter, with the second letter next in the
        // cycle Y-R-B-G-Y and a non-zero percent. A single letter is taken as the pure elementary
        // hue.
        if (hue.size() != 4 || !ParseDigits(hue, 1, 2, percent) || next != (first + 1) % 4 || percent == 0)
            return false;
        const Lch& to = kElementary[next];
        const double t = percent / 100.0;
        full = {full.L + t * (to.L - full.L), full.C + t * (to.C - full.C), MixAngle(full.h, to.h, t)};
    }
    // White at L 100, black at L 10 and the full colour at its own L are weighted by w, k and
    // chroma, which add up to 1.
    const double L = 100 * w + 10 * k + full.L * chroma;
    out = LchToSrgb(L, full.C * chroma, full.h);
    return true;
}

// Accepts "N-vv" greys with vv 05..95, and "head-vvccc" colours. Here vv is the value in tenths
// and ccc is three chroma digits. The head is either N plus a family, meaning hue 5 of it, or a
// family plus a digit 1..4 in steps of 2.5. Step 4 lands on the next family's 0.
bool CosToSrgb(const std::string& name, Rgb8& out)
{
    const size_t dash = name.find('-');
    if (dash == std::string::npos || dash == 0)
        return false;
    const std::string head = name.substr(0, dash), code = name.substr(dash + 1);
    int value = 0;
    if (head == "N") {
        if (code.size() != 2 || !ParseDigits(code, 0, 2, value) || value < 5 || value > 95)
            return false;
        // value / 10 gives Munsell value 0.5..9.5, which goes through the Y polynomial and then to
        // L*.
        out = LabToSrgb(LightnessOfY(MunsellY(value / 10.0)), 0, 0);
        return true;
    }
    int chroma = 0;
    if (code.size() != 5 || !ParseDigits(code, 0, 2, value) || !ParseDigits(code, 2, 3, chroma) || value < 5 ||
        value > 95)
        return false;
    double munsellHue = 0;
    if (head[0] == 'N') {
        const int family = FamilyIndex(head.substr(1));
        if (family < 0)
            return false;
        munsellHue = 10.0 * family + 5;
    } else {
        const int family = FamilyIndex(head.substr(0, head.size() - 1));
        const int step = head.back() - '0';
        if (family < 0 || step < 1 || step > 4)
            return false;
        // "Y3" gives family 2 and hue 27.5, which HueAngle turns into 92 + 0.25 * 26 = 98.5
        // degrees.
        munsellHue = 10.0 * family + 2.5 * step;
    }
    // About five CIELAB chroma units per Munsell chroma step at middle values.
    out = LchToSrgb(LightnessOfY(MunsellY(value / 10.0)), 5.0 * chroma / 10.0, HueAngle(munsellHue));
    return true;
}
