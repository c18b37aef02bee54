/*
 * Builds colour-deficiency matrices and applies them to single colours and to pixel buffers. The
 * constructor does all the matrix work once: a Machado matrix interpolated at up to 90 % severity,
 * and above 90 % a dichromat matrix pair with a blend weight. After that, ApplyLinear only
 * multiplies and mixes. Protan and deutan dichromats replace one LMS cone by a combination of the
 * other two; tritan keeps two plane projections and chooses one per colour by the sign of its dot
 * product with separation_. Apply and ApplyPixels wrap ApplyLinear with sRGB decoding and channel
 * reordering.
 */
#include "VisionSimulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "ColorScience.h"
#include "VisionTables.h"

namespace {

using colormath::Mat3;
using colormath::Vec3;
using Matrix = double[3][3];

// Linear RGB to LMS cone matrix; FromLms and the tritan code both move between the two spaces with
// it.
const Mat3 kRgbToLms(kVienotRgbToLms);

Vec3 Cross(const Vec3& a, const Vec3& b)
{
    // Ordinary 3-D cross product, used to get plane normals in LMS space.
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec3 FromArray(const double v[3]) { return {v[0], v[1], v[2]}; }

// The RGB matrix that replaces the lost cone by the LMS rule `lms`.
Mat3 FromLms(const Mat3& lms)
{
    // The cone matrix is a published invertible table.
    return *kRgbToLms.Inverse() * lms * kRgbToLms;
}

// The lost S cone moved onto the plane through black, white and the anchor.
Mat3 TritanPlane(const double anchorXyz[3], const Vec3& white)
{
    // The anchor is given in XYZ, so it goes XYZ to linear sRGB to LMS before it is used as a
    // direction.
    const Vec3 anchor = kRgbToLms * (colormath::XyzToSrgb() * FromArray(anchorXyz));
    // The normal of the plane through black (the origin), white and the anchor.
    const Vec3 normal = Cross(white, anchor);
    // Solving n0*L + n1*M + n2*S = 0 for S gives the third row, so every result lands on that
    // plane with L and M kept.
    return FromLms(Mat3({{1, 0, 0}, {0, 1, 0}, {-normal[0] / normal[2], -normal[1] / normal[2], 0}}));
}

// Selects the published Machado step table for v; null for None, which MachadoMatrix turns into
// identity.
const Matrix* MachadoTable(VisionDeficiency v)
{
    switch (v) {
    case VisionDeficiency::Protanopia: return kMachadoProtan;
    case VisionDeficiency::Deuteranopia: return kMachadoDeutan;
    case VisionDeficiency::Tritanopia: return kMachadoTritan;
    default: return nullptr;
    }
}

// Both name lists are indexed by the enum value, so their order must follow VisionDeficiency.
constexpr const char* kNames[] = {"none", "protan", "deutan", "tritan"};
constexpr const char* kOldNames[] = {"none", "protanopia", "deuteranopia", "tritanopia"};

}  // namespace

const char* VisionDeficiencyName(VisionDeficiency v) { return kNames[static_cast<int>(v)]; }

// Each index is tried in enum order, accepting the short or the older word; out is left untouched
// when nothing matches.
bool ParseVisionDeficiency(const std::string& name, VisionDeficiency& out)
{
    for (int i = 0; i < 4; ++i) {
        if (name == kNames[i] || name == kOldNames[i]) {
            out = static_cast<VisionDeficiency>(i);
            return true;
        }
    }
    return false;
}

void MachadoMatrix(VisionDeficiency v, double severity, double out[3][3])
{
    const Matrix* table = MachadoTable(v);
    if (!table) {
        std::memcpy(out, kIdentityMatrix, sizeof kIdentityMatrix);
        return;
    }
    // Severity 0..1 is mapped onto the table steps 0..10. For example 0.45 gives s = 4.5, low = 4
    // and t = 0.5, half-way between steps 4 and 5.
    const double s = std::clamp(severity, 0.0, 1.0) * 10.0;
    // Capping low at 9 keeps low + 1 at most 10; severity 1.0 gives low 9 and t 1, which is
    // exactly step 10.
    const int low = std::min(static_cast<int>(std::floor(s)), 9);
    const double t = s - low;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = table[low][i][j] + (table[low + 1][i][j] - table[low][i][j]) * t;
}

VisionSimulator::VisionSimulator(VisionDeficiency v, int severityPercent)
    : v_(v),
      severity_(std::clamp(severityPercent, 0, 100))
{
    dichromat_[0] = dichromat_[1] = Mat3::Identity();
    // The Machado part never goes past 90 %; anything above that is reached by blending toward the
    // dichromat.
    MachadoMatrix(v, std::min(severity_, 90) / 100.0, machado_.m);
    if (v == VisionDeficiency::None || severity_ <= 90)
        return;
    // For example 95 % gives weight 0.5 and 100 % gives 1; ApplyLinear mixes with this weight.
    dichromatWeight_ = (severity_ - 90) / 10.0;
    if (v == VisionDeficiency::Protanopia) {
        // Protanopia: L is rebuilt from M and S; one matrix serves both half-planes.
        dichromat_[0] = dichromat_[1] =
            FromLms(Mat3({{0, kVienotProtanL[0], kVienotProtanL[1]}, {0, 1, 0}, {0, 0, 1}}));
    } else if (v == VisionDeficiency::Deuteranopia) {
        // Deuteranopia: M is rebuilt from L and S.
        dichromat_[0] = dichromat_[1] =
            FromLms(Mat3({{1, 0, 0}, {kVienotDeuteranM[0], 0, kVienotDeuteranM[1]}, {0, 0, 1}}));
    } else {
        const Vec3 white = kRgbToLms * Vec3{1, 1, 1};
        dichromat_[0] = TritanPlane(kTritanAnchor485Xyz, white);
        dichromat_[1] = TritanPlane(kTritanAnchor660Xyz, white);
        // A colour lies on the 485 nm side when it is on the same side as the
        // anchor of the plane through white and the S axis.
        const Vec3 anchor = kRgbToLms * (colormath::XyzToSrgb() * FromArray(kTritanAnchor485Xyz));
        // white × (0, 0, 1) in LMS: the normal of the plane through white and the S axis.
        const double lms[3] = {white[1], -white[0], 0};
        const double side = anchor[0] * lms[0] + anchor[1] * lms[1];
        // The sign is chosen so that the 485 nm anchor gives a non-negative side, which
        // ApplyLinear maps to dichromat_[0].
        const double sign = side >= 0 ? 1.0 : -1.0;
        // The LMS normal is pulled back through the cone matrix, so a dot product with linear RGB
        // gives the same side without converting to LMS.
        for (int j = 0; j < 3; ++j)
            separation_[j] = sign * (lms[0] * kVienotRgbToLms[0][j] + lms[1] * kVienotRgbToLms[1][j]);
    }
}

void VisionSimulator::ApplyLinear(const double in[3], double out[3]) const
{
    const Vec3 rgb = FromArray(in);
    const Vec3 a = machado_ * rgb;
    // Weight 0 covers every severity up to 90 %, so the result is the Machado matrix alone.
    if (dichromatWeight_ == 0) {
        std::copy(a.begin(), a.end(), out);
        return;
    }
    const double side = separation_[0] * in[0] + separation_[1] * in[1] + separation_[2] * in[2];
    // Only tritan has two different matrices here; for protan and deutan both entries are equal
    // and separation_ stays zero.
    const Vec3 b = dichromat_[side >= 0 ? 0 : 1] * rgb;
    // Linear mix: weight 0.5 gives the point midway between the Machado and dichromat results.
    for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * dichromatWeight_;
}

uint32_t VisionSimulator::Apply(uint32_t color) const
{
    // Without a deficiency the colour is returned bit for bit, with no sRGB round trip that could
    // shift it.
    if (IsIdentity())
        return color & 0xFFFFFF;
    const Vec3 in = colormath::LinearSrgbOf(color);
    Vec3 out;
    ApplyLinear(in.data(), out.data());
    return colormath::ColourOfLinearSrgb(out);
}

// Pixels are 0xAARRGGBB while Apply takes 0x00BBGGRR, so red and blue are swapped before and
// after; alpha comes from the input pixel.
void VisionSimulator::ApplyPixels(uint32_t* pixels, size_t count) const
{
    if (IsIdentity())
        return;
    // Pictures coloured by a scheme are mostly runs of one colour.
    uint32_t lastIn = 0, lastOut = 0;
    // The have flag forces the first pixel to be computed even when it equals the initial lastIn
    // of 0.
    bool have = false;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t px = pixels[i];
        // A run of equal pixels reuses the last result. For example 0x80FF0000 becomes 0x000000FF
        // for Apply.
        if (!have || px != lastIn) {
            const uint32_t bgr = ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
            const uint32_t s = Apply(bgr);
            lastOut = (px & 0xFF000000u) | ((s & 0xFF) << 16) | (s & 0xFF00) | ((s >> 16) & 0xFF);
            lastIn = px;
            have = true;
        }
        pixels[i] = lastOut;
    }
}

// The default severity of 100 % makes these full-strength dichromat simulations.
uint32_t SimulateVision(VisionDeficiency v, uint32_t color) { return VisionSimulator(v).Apply(color); }

void SimulateVision(VisionDeficiency v, const uint32_t* in, uint32_t* out, int count)
{
    const VisionSimulator sim(v);
    for (int i = 0; i < count; ++i) out[i] = sim.Apply(in[i]);
}
