#pragma once
// ColorScience: the standard colour maths every part of the program shares.
// Colour values are 0x00BBGGRR bytes of sRGB. Linear and encoded RGB are
// fractions 0..1 (outside that range for colours outside sRGB); XYZ is
// relative to Y = 1 of its white. Lab and LCh are CIE 1976 with the exact CIE
// constants; hues are degrees 0..360, 0 for a colour with no chroma. Nothing
// here fails: NaN in gives NaN out, and the colour-value results clamp.
#include <cstdint>

#include "Mat3.h"

namespace colormath {

// The IEC 61966-2-1 transfer curve (the sRGB "gamma"), extended to negative
// values by odd symmetry so that colours outside the gamut survive a round trip.
double SrgbToLinear(double encoded);
double LinearToSrgb(double linear);

Vec3 SrgbOf(uint32_t colour);        // encoded channels 0..1
Vec3 LinearSrgbOf(uint32_t colour);  // decoded through the curve
// Channels clamped to 0..1 and rounded to the nearest byte; NaN gives 0.
uint32_t ColourOfSrgb(const Vec3& encoded);
uint32_t ColourOfLinearSrgb(const Vec3& linear);
// Whether linear RGB lies inside the sRGB cube, allowing `slack` either side.
bool InSrgbGamut(const Vec3& linear, double slack = 1e-7);

// XYZ (Y = 1) of a chromaticity (x, y).
constexpr Vec3 WhiteOfChromaticity(double x, double y) { return {x / y, 1.0, (1.0 - x - y) / y}; }
// The D65 white of sRGB (0.3127, 0.3290) and the D50 white of ICC profiles
// and CSS lab() (0.3457, 0.3585).
constexpr Vec3 kD65 = WhiteOfChromaticity(0.3127, 0.3290);
constexpr Vec3 kD50 = WhiteOfChromaticity(0.3457, 0.3585);

// The matrix taking linear RGB (white = 1, 1, 1) to XYZ (white Y = 1) for
// the given primaries and white, each as XYZ in any common scale; nothing
// when the primaries are linearly dependent.
std::optional<Mat3> RgbToXyzMatrix(const Vec3 primaries[3], const Vec3& white);
// Linear sRGB to XYZ relative to D65, and back.
const Mat3& SrgbToXyz();
const Mat3& XyzToSrgb();

// Bradford chromatic adaptation of XYZ from one white to another.
Mat3 BradfordAdaptation(const Vec3& fromWhite, const Vec3& toWhite);
const Mat3& D65ToD50();
const Mat3& D50ToD65();

Vec3 XyzToLab(const Vec3& xyz, const Vec3& white);
Vec3 LabToXyz(const Vec3& lab, const Vec3& white);
Vec3 LabToLch(const Vec3& lab);
Vec3 LchToLab(const Vec3& lch);

// OKLab (L 0..1) of linear sRGB, and back; OKLCH is its polar form.
Vec3 LinearSrgbToOklab(const Vec3& rgb);
Vec3 OklabToLinearSrgb(const Vec3& lab);
// The Euclidean distance in OKLab, the measure of the gamut mapping below.
double DeltaEOk(const Vec3& a, const Vec3& b);
// Linear sRGB of an OKLCH colour, brought inside the sRGB cube by lowering
// its chroma at the same lightness and hue until clipping the rest changes
// the colour by less than a just-noticeable step (CSS Color 4 gamut mapping).
Vec3 GamutMapOklch(const Vec3& oklch);

// Of a colour value: XYZ (D65), Lab relative to D50 through Bradford (as ICC
// profiles and CSS lab() give it), its LCh, OKLab and OKLCH.
Vec3 XyzD65Of(uint32_t colour);
Vec3 LabD50Of(uint32_t colour);
Vec3 LchD50Of(uint32_t colour);
Vec3 OklabOf(uint32_t colour);
Vec3 OklchOf(uint32_t colour);
// The colour value of an OKLCH colour, gamut-mapped and rounded to bytes.
uint32_t ColourOfOklch(const Vec3& oklch);

// WCAG 2.x relative luminance 0..1 and contrast ratio 1..21.
double WcagLuminance(uint32_t colour);
double WcagRatio(uint32_t a, uint32_t b);
// APCA lightness contrast Lc (W3 0.0.98G-4g) of text on a background:
// positive for dark text on a light background, negative the other way, 0
// below the contrast that counts. About -108 .. 106.
double ApcaContrast(uint32_t text, uint32_t background);

// CIEDE2000 difference of two CIE Lab colours (kL = kC = kH = 1).
double Ciede2000(const Vec3& lab1, const Vec3& lab2);

}  // namespace colormath
