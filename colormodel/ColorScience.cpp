/*
 * Computes the shared colour maths declared in its header. Derived matrices are function-local
 * statics built on first use from the constant tables, and some are built from others: LinearToLms
 * multiplies in SrgbToXyz, LmsToLinear inverts LinearToLms, and XyzToSrgb inverts SrgbToXyz. A
 * colour value enters through LinearSrgbOf and then passes through SrgbToXyz and D65ToD50 to Lab,
 * or through the LMS matrix to OKLab. The way back for OKLCH runs through GamutMapOklch and
 * ColourOfLinearSrgb to bytes.
 */
#include "ColorScience.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace colormath {

namespace {

// CIE 15: the exact forms of 0.008856 and 903.3.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

// Bradford cone response (Lam 1985).
constexpr double kBradford[3][3] = {
    {0.8951, 0.2664, -0.1614},
    {-0.7502, 1.7135, 0.0367},
    {0.0389, -0.0685, 1.0296},
};

// OKLab (Ottosson 2020) in the double-precision form of CSS Color 4: XYZ (D65)
// to cone responses, and the cube roots of those to L, a, b.
constexpr double kXyzToLms[3][3] = {
    {0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
    {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
    {0.0481771893596242, 0.2642395317527308, 0.6335478284694309},
};
constexpr double kLmsToOklab[3][3] = {
    {0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
    {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
    {0.0259040424655478, 0.7827717124575296, -0.8086757549230774},
};

// A hue is noise below this chroma (OKLab and Lab alike show it as 0).
constexpr double kNoChroma = 1e-7;

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// NaN and values at or below 0 give 0, and values at or above 1 give 255. The rest round to the
// nearest byte: 0.5 becomes 127.5, which rounds away from zero to 128.
int Byte(double encoded)
{
    if (!(encoded > 0))
        return 0;
    if (encoded >= 1)
        return 255;
    return int(std::lround(encoded * 255.0));
}

// Below kNoChroma the hue is set to 0 and the tiny chroma is kept. A tiny negative angle plus 360
// can round to exactly 360, so that case is folded to 0 to keep hues within 0..360.
Vec3 Polar(const Vec3& lab)
{
    const double c = std::hypot(lab[1], lab[2]);
    if (c < kNoChroma)
        return {lab[0], c, 0.0};
    double h = Degrees(std::atan2(lab[2], lab[1]));
    if (h < 0)
        h += 360.0;
    return {lab[0], c, h >= 360.0 ? 0.0 : h};
}

Vec3 Cartesian(const Vec3& lch)
{
    const double h = Radians(lch[2]);
    return {lch[0], lch[1] * std::cos(h), lch[1] * std::sin(h)};
}

const Mat3& LinearToLms()
{
    static const Mat3 m = Mat3(kXyzToLms) * SrgbToXyz();
    return m;
}

const Mat3& LmsToLinear()
{
    static const Mat3 m = *LinearToLms().Inverse();
    return m;
}

const Mat3& OklabToLms()
{
    static const Mat3 m = *Mat3(kLmsToOklab).Inverse();
    return m;
}

Vec3 Clip(const Vec3& rgb)
{
    return {std::clamp(rgb[0], 0.0, 1.0), std::clamp(rgb[1], 0.0, 1.0), std::clamp(rgb[2], 0.0, 1.0)};
}

// Linear channel to the APCA estimate of screen luminance: a plain 2.4 power.
double ApcaChannel(int byte) { return std::pow(byte / 255.0, 2.4); }

}  // namespace

double SrgbToLinear(double v)
{
    const double a = std::fabs(v);
    const double linear = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
    return std::copysign(linear, v);
}

double LinearToSrgb(double v)
{
    const double a = std::fabs(v);
    const double encoded = a <= 0.0031308 ? 12.92 * a : 1.055 * std::pow(a, 1.0 / 2.4) - 0.055;
    return std::copysign(encoded, v);
}

Vec3 SrgbOf(uint32_t colour)
{
    return {(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0};
}

// The lambda runs once, on first use, and fills one entry per byte value. Each call then costs
// three lookups instead of three pow calls.
Vec3 LinearSrgbOf(uint32_t colour)
{
    // Every colour value passes through here: decode each byte once.
    static const auto table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) t[std::size_t(i)] = SrgbToLinear(i / 255.0);
        return t;
    }();
    return {table[colour & 0xFF], table[(colour >> 8) & 0xFF], table[(colour >> 16) & 0xFF]};
}

uint32_t ColourOfSrgb(const Vec3& e)
{
    return uint32_t(Byte(e[0])) | uint32_t(Byte(e[1])) << 8 | uint32_t(Byte(e[2])) << 16;
}

uint32_t ColourOfLinearSrgb(const Vec3& l)
{
    return ColourOfSrgb({LinearToSrgb(l[0]), LinearToSrgb(l[1]), LinearToSrgb(l[2])});
}

bool InSrgbGamut(const Vec3& linear, double slack)
{
    return std::all_of(linear.begin(), linear.end(), [slack](double v) { return v >= -slack && v <= 1.0 + slack; });
}

// With the primaries as columns, solving for the amounts that make the white gives one scale per
// primary. Multiplying the columns by those scales makes RGB (1, 1, 1) land on the white. Linearly
// dependent primaries have no inverse and give nothing.
std::optional<Mat3> RgbToXyzMatrix(const Vec3 primaries[3], const Vec3& white)
{
    const Mat3 columns = Mat3::FromColumns(primaries[0], primaries[1], primaries[2]);
    const std::optional<Mat3> inverse = columns.Inverse();
    if (!inverse)
        return std::nullopt;
    // Scale each primary so that equal amounts of all three make the white.
    return columns * Mat3::Diagonal(*inverse * white);
}

const Mat3& SrgbToXyz()
{
    static const Mat3 m = [] {
        const Vec3 primaries[3] = {
            WhiteOfChromaticity(0.64, 0.33), WhiteOfChromaticity(0.30, 0.60), WhiteOfChromaticity(0.15, 0.06)};
        return *RgbToXyzMatrix(primaries, kD65);
    }();
    return m;
}

const Mat3& XyzToSrgb()
{
    static const Mat3 m = *SrgbToXyz().Inverse();
    return m;
}

// Maps both whites into cone space, scales each cone channel by its to/from ratio and maps back.
// The cone matrix is rebuilt on every call, while its inverse is a static computed once.
Mat3 BradfordAdaptation(const Vec3& fromWhite, const Vec3& toWhite)
{
    const Mat3 cone(kBradford);
    static const Mat3 coneInverse = *Mat3(kBradford).Inverse();
    const Vec3 from = cone * fromWhite, to = cone * toWhite;
    return coneInverse * Mat3::Diagonal({to[0] / from[0], to[1] / from[1], to[2] / from[2]}) * cone;
}

const Mat3& D65ToD50()
{
    static const Mat3 m = BradfordAdaptation(kD65, kD50);
    return m;
}

const Mat3& D50ToD65()
{
    static const Mat3 m = BradfordAdaptation(kD50, kD65);
    return m;
}

// Ratios above kEpsilon take a cube root, and smaller ones take the linear segment that meets it.
// The white itself gives ratios of 1, so L is 100 and a and b are 0.
Vec3 XyzToLab(const Vec3& xyz, const Vec3& white)
{
    auto f = [](double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0; };
    const double fx = f(xyz[0] / white[0]), fy = f(xyz[1] / white[1]), fz = f(xyz[2] / white[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Vec3 LabToXyz(const Vec3& lab, const Vec3& white)
{
    const double fy = (lab[0] + 16.0) / 116.0, fx = fy + lab[1] / 500.0, fz = fy - lab[2] / 200.0;
    auto inverse = [](double f) { return f * f * f > kEpsilon ? f * f * f : (116.0 * f - 16.0) / kKappa; };
    // Lightness is tested against kKappa * kEpsilon = 216 / 27 = 8 instead of cubing fy. This
    // picks the same segment, because fy cubed exceeds kEpsilon exactly when L exceeds 8.
    const double y = lab[0] > kKappa * kEpsilon ? fy * fy * fy : lab[0] / kKappa;
    return {white[0] * inverse(fx), white[1] * y, white[2] * inverse(fz)};
}

Vec3 LabToLch(const Vec3& lab) { return Polar(lab); }
Vec3 LchToLab(const Vec3& lch) { return Cartesian(lch); }

Vec3 LinearSrgbToOklab(const Vec3& rgb)
{
    const Vec3 lms = LinearToLms() * rgb;
    return Mat3(kLmsToOklab) * Vec3{std::cbrt(lms[0]), std::cbrt(lms[1]), std::cbrt(lms[2])};
}

Vec3 OklabToLinearSrgb(const Vec3& lab)
{
    const Vec3 root = OklabToLms() * lab;
    return LmsToLinear() * Vec3{root[0] * root[0] * root[0], root[1] * root[1] * root[1], root[2] * root[2] * root[2]};
}

double DeltaEOk(const Vec3& a, const Vec3& b)
{
    const double dl = a[0] - b[0], da = a[1] - b[1], db = a[2] - b[2];
    return std::sqrt(dl * dl + da * da + db * db);
}

// Lightness at or above 1 gives white, and lightness at or below 0, or NaN, gives black, both as
// linear RGB. A colour already in gamut only has its slack clipped. Otherwise, if clipping moves
// it by less than kJnd, it is clipped directly; if not, its chroma is bisected between 0 and its
// value at fixed lightness and hue.
Vec3 GamutMapOklch(const Vec3& oklch)
{
    constexpr double kJnd = 0.02, kPrecision = 0.0001;
    if (oklch[0] >= 1.0)
        return {1.0, 1.0, 1.0};
    if (!(oklch[0] > 0.0))
        return {0.0, 0.0, 0.0};
    Vec3 current = oklch;
    Vec3 rgb = OklabToLinearSrgb(Cartesian(current));
    if (InSrgbGamut(rgb))
        return Clip(rgb);
    auto clippedOf = [](const Vec3& lch) { return Clip(OklabToLinearSrgb(Cartesian(lch))); };
    auto distance = [](const Vec3& clipped, const Vec3& lch) {
        return DeltaEOk(LinearSrgbToOklab(clipped), Cartesian(lch));
    };
    Vec3 clipped = clippedOf(current);
    if (distance(clipped, current) < kJnd)
        return clipped;
    double low = 0.0, high = current[1];
    bool lowInGamut = true;
    // While every midpoint so far has been in gamut, an in-gamut midpoint just raises low. A
    // clipped midpoint within kJnd also raises low and stops further gamut tests, and it returns
    // at once when it comes within kPrecision of kJnd. A midpoint farther than kJnd lowers high.
    while (high - low > kPrecision) {
        current[1] = (low + high) / 2.0;
        if (lowInGamut && InSrgbGamut(OklabToLinearSrgb(Cartesian(current)))) {
            low = current[1];
            continue;
        }
        clipped = clippedOf(current);
        const double e = distance(clipped, current);
        if (e < kJnd) {
            if (kJnd - e < kPrecision)
                return clipped;
            lowInGamut = false;
            low = current[1];
        } else {
            high = current[1];
        }
    }
    return clipped;
}

Vec3 XyzD65Of(uint32_t colour) { return SrgbToXyz() * LinearSrgbOf(colour); }
Vec3 LabD50Of(uint32_t colour) { return XyzToLab(D65ToD50() * XyzD65Of(colour), kD50); }
Vec3 LchD50Of(uint32_t colour) { return Polar(LabD50Of(colour)); }
Vec3 OklabOf(uint32_t colour) { return LinearSrgbToOklab(LinearSrgbOf(colour)); }
Vec3 OklchOf(uint32_t colour) { return Polar(OklabOf(colour)); }
uint32_t ColourOfOklch(const Vec3& oklch) { return ColourOfLinearSrgb(GamutMapOklch(oklch)); }

double WcagLuminance(uint32_t colour)
{
    const Vec3 l = LinearSrgbOf(colour);
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

// The order of the arguments does not matter. White against black gives 1.05 / 0.05 = 21, and
// equal colours give 1.
double WcagRatio(uint32_t a, uint32_t b)
{
    const double la = WcagLuminance(a), lb = WcagLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Luminance here comes from a plain 2.4 power per byte rather than the sRGB curve, followed by the
// soft clamp: black's 0 becomes 0.022^1.414, about 0.0045.
double ApcaContrast(uint32_t text, uint32_t background)
{
    // APCA-W3 0.0.98G-4g.
    constexpr double kRed = 0.2126729, kGreen = 0.7151522, kBlue = 0.0721750;
    constexpr double kNormBg = 0.56, kNormText = 0.57, kRevText = 0.62, kRevBg = 0.65;
    constexpr double kBlackThreshold = 0.022, kBlackClamp = 1.414;
    constexpr double kScale = 1.14, kOffset = 0.027, kMinDeltaY = 0.0005, kLowClip = 0.1;
    auto screenY = [&](uint32_t c) {
        const double y = kRed * ApcaChannel(int(c & 0xFF)) + kGreen * ApcaChannel(int((c >> 8) & 0xFF)) +
            kBlue * ApcaChannel(int((c >> 16) & 0xFF));
        // Soft clamp near black, where screens flare.
        return y < kBlackThreshold ? y + std::pow(kBlackThreshold - y, kBlackClamp) : y;
    };
    const double yText = screenY(text), yBg = screenY(background);
    if (std::fabs(yBg - yText) < kMinDeltaY)
        return 0.0;
    double contrast;
    // A lighter background gives a positive result and a darker one a negative result. Magnitudes
    // under kLowClip become 0, and the rest move kOffset toward zero. For black text on white, (1
    // - 0.0045^0.57) * 1.14 is about 1.087; minus 0.027 that gives about 106.
    if (yBg > yText) {
        const double sapc = (std::pow(yBg, kNormBg) - std::pow(yText, kNormText)) * kScale;
        contrast = sapc < kLowClip ? 0.0 : sapc - kOffset;
    } else {
        const double sapc = (std::pow(yBg, kRevBg) - std::pow(yText, kRevText)) * kScale;
        contrast = sapc > -kLowClip ? 0.0 : sapc + kOffset;
    }
    return contrast * 100.0;
}

// a* is scaled by 1 + g, where g falls from 0.5 toward 0 as the mean chroma grows past 25, which
// stretches near-neutral colours. The hue helper gives 0 where a' and b are both 0.
double Ciede2000(const Vec3& x, const Vec3& y)
{
    // Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula:
    // implementation notes" (2005), equations 1 to 22.
    const double c1 = std::hypot(x[1], x[2]), c2 = std::hypot(y[1], y[2]);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * x[1], a2 = (1.0 + g) * y[1];
    const double cp1 = std::hypot(a1, x[2]), cp2 = std::hypot(a2, y[2]);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = Degrees(std::atan2(b, a));
        return h < 0 ? h + 360.0 : h;
    };
    const double h1 = hue(x[2], a1), h2 = hue(y[2], a2);

    const double dL = y[0] - x[0], dC = cp2 - cp1;
    double dh = 0;
    // When either chroma is 0 the hue difference stays 0. Otherwise it is wrapped into -180..180,
    // so hues 350 and 10 differ by 20 rather than -340.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2.0));

    const double lMean = (x[0] + y[0]) / 2.0, cpMean = (cp1 + cp2) / 2.0;
    double hMean = h1 + h2;
    // With a zero chroma the hue sum is not halved, so the mean takes the other colour's hue. With
    // both chromas nonzero, hues more than 180 apart average across 0: 350 and 10 give 0.
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hMean /= 2.0;
        else
            hMean = hMean < 360 ? (hMean + 360.0) / 2.0 : (hMean - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
        0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cpMean7 = std::pow(cpMean, 7.0);
    const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7.0)));
    const double l50 = (lMean - 50.0) * (lMean - 50.0);
    const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
    const double sc = 1.0 + 0.045 * cpMean, sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(Radians(2.0 * dTheta)) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

}  // namespace colormath
