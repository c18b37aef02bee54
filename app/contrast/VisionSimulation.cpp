#include "VisionSimulation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "VisionTables.h"

namespace {

using Matrix = double[3][3];

const std::array<double, 256>& DecodeTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

uint32_t Encode(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<uint32_t>(std::lround(c * 255.0));
}

void Multiply(const Matrix& a, const Matrix& b, Matrix& out)
{
    Matrix r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    std::memcpy(out, r, sizeof r);
}

void Invert(const Matrix& m, Matrix& out)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
        m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cofactor of (j, i), cyclic indices keep the signs.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            out[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
}

void MatrixApply(const Matrix& m, const double in[3], double out[3])
{
    for (int row = 0; row < 3; ++row) out[row] = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The RGB matrix that replaces the lost cone by the LMS rule `lms`.
void FromLms(const Matrix& lms, Matrix& out)
{
    Matrix inverse, tmp;
    Invert(kVienotRgbToLms, inverse);
    Multiply(lms, kVienotRgbToLms, tmp);
    Multiply(inverse, tmp, out);
}

// The lost S cone moved onto the plane through black, white and the anchor.
void TritanPlane(const double anchorXyz[3], const double white[3], Matrix& out)
{
    double rgb[3], anchor[3], normal[3];
    MatrixApply(kXyzToLinearSrgb, anchorXyz, rgb);
    MatrixApply(kVienotRgbToLms, rgb, anchor);
    Cross(white, anchor, normal);
    const Matrix lms = {{1, 0, 0}, {0, 1, 0}, {-normal[0] / normal[2], -normal[1] / normal[2], 0}};
    FromLms(lms, out);
}

const Matrix* MachadoTable(VisionDeficiency v)
{
    switch (v) {
    case VisionDeficiency::Protanopia: return kMachadoProtan;
    case VisionDeficiency::Deuteranopia: return kMachadoDeutan;
    case VisionDeficiency::Tritanopia: return kMachadoTritan;
    default: return nullptr;
    }
}

constexpr const char* kNames[] = {"none", "protan", "deutan", "tritan"};
constexpr const char* kOldNames[] = {"none", "protanopia", "deuteranopia", "tritanopia"};

}  // namespace

const char* VisionDeficiencyName(VisionDeficiency v) { return kNames[static_cast<int>(v)]; }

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
    const double s = std::clamp(severity, 0.0, 1.0) * 10.0;
    const int low = std::min(static_cast<int>(std::floor(s)), 9);
    const double t = s - low;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = table[low][i][j] + (table[low + 1][i][j] - table[low][i][j]) * t;
}

VisionSimulator::VisionSimulator(VisionDeficiency v, int severityPercent)
    : v_(v),
      severity_(std::clamp(severityPercent, 0, 100))
{
    std::memcpy(dichromat_[0], kIdentityMatrix, sizeof kIdentityMatrix);
    std::memcpy(dichromat_[1], kIdentityMatrix, sizeof kIdentityMatrix);
    MachadoMatrix(v, std::min(severity_, 90) / 100.0, machado_);
    if (v == VisionDeficiency::None || severity_ <= 90)
        return;
    dichromatWeight_ = (severity_ - 90) / 10.0;
    if (v == VisionDeficiency::Protanopia) {
        const Matrix lms = {{0, kVienotProtanL[0], kVienotProtanL[1]}, {0, 1, 0}, {0, 0, 1}};
        FromLms(lms, dichromat_[0]);
        std::memcpy(dichromat_[1], dichromat_[0], sizeof(Matrix));
    } else if (v == VisionDeficiency::Deuteranopia) {
        const Matrix lms = {{1, 0, 0}, {kVienotDeuteranM[0], 0, kVienotDeuteranM[1]}, {0, 0, 1}};
        FromLms(lms, dichromat_[0]);
        std::memcpy(dichromat_[1], dichromat_[0], sizeof(Matrix));
    } else {
        const double one[3] = {1, 1, 1};
        double white[3], rgb[3], anchor[3];
        MatrixApply(kVienotRgbToLms, one, white);
        TritanPlane(kTritanAnchor485Xyz, white, dichromat_[0]);
        TritanPlane(kTritanAnchor660Xyz, white, dichromat_[1]);
        // A colour lies on the 485 nm side when it is on the same side as the
        // anchor of the plane through white and the S axis.
        MatrixApply(kXyzToLinearSrgb, kTritanAnchor485Xyz, rgb);
        MatrixApply(kVienotRgbToLms, rgb, anchor);
        const double lms[3] = {white[1], -white[0], 0};
        const double side = anchor[0] * lms[0] + anchor[1] * lms[1];
        const double sign = side >= 0 ? 1.0 : -1.0;
        for (int j = 0; j < 3; ++j)
            separation_[j] = sign * (lms[0] * kVienotRgbToLms[0][j] + lms[1] * kVienotRgbToLms[1][j]);
    }
}

void VisionSimulator::ApplyLinear(const double in[3], double out[3]) const
{
    double a[3];
    MatrixApply(machado_, in, a);
    if (dichromatWeight_ == 0) {
        std::copy(a, a + 3, out);
        return;
    }
    const double side = separation_[0] * in[0] + separation_[1] * in[1] + separation_[2] * in[2];
    double b[3];
    MatrixApply(dichromat_[side >= 0 ? 0 : 1], in, b);
    for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * dichromatWeight_;
}

uint32_t VisionSimulator::Apply(uint32_t color) const
{
    if (IsIdentity())
        return color & 0xFFFFFF;
    const auto& decode = DecodeTable();
    const double in[3] = {decode[color & 0xFF], decode[(color >> 8) & 0xFF], decode[(color >> 16) & 0xFF]};
    double out[3];
    ApplyLinear(in, out);
    return Encode(out[0]) | Encode(out[1]) << 8 | Encode(out[2]) << 16;
}

void VisionSimulator::ApplyPixels(uint32_t* pixels, size_t count) const
{
    if (IsIdentity())
        return;
    // Pictures coloured by a scheme are mostly runs of one colour.
    uint32_t lastIn = 0, lastOut = 0;
    bool have = false;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t px = pixels[i];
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

uint32_t SimulateVision(VisionDeficiency v, uint32_t color) { return VisionSimulator(v).Apply(color); }

void SimulateVision(VisionDeficiency v, const uint32_t* in, uint32_t* out, int count)
{
    const VisionSimulator sim(v);
    for (int i = 0; i < count; ++i) out[i] = sim.Apply(in[i]);
}
