#include "VisionSimulation.h"

#include <algorithm>
#include <cmath>

#include "VisionTables.h"

namespace {

double ToLinear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int ToChannel(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(c * 255.0));
}

constexpr const char* kNames[] = {"none", "protanopia", "deuteranopia", "tritanopia"};

}  // namespace

const char* VisionDeficiencyName(VisionDeficiency v) { return kNames[static_cast<int>(v)]; }

bool ParseVisionDeficiency(const std::string& name, VisionDeficiency& out)
{
    for (int i = 0; i < 4; ++i) {
        if (name == kNames[i]) {
            out = static_cast<VisionDeficiency>(i);
            return true;
        }
    }
    return false;
}

const double (&VisionMatrix(VisionDeficiency v))[3][3]
{
    switch (v) {
    case VisionDeficiency::Protanopia: return kProtanopiaMatrix;
    case VisionDeficiency::Deuteranopia: return kDeuteranopiaMatrix;
    case VisionDeficiency::Tritanopia: return kTritanopiaMatrix;
    default: return kIdentityMatrix;
    }
}

uint32_t SimulateVision(VisionDeficiency v, uint32_t color)
{
    if (v == VisionDeficiency::None)
        return color & 0xFFFFFF;
    const double rgb[3] = {ToLinear(color & 0xFF), ToLinear((color >> 8) & 0xFF), ToLinear((color >> 16) & 0xFF)};
    const auto& m = VisionMatrix(v);
    uint32_t out = 0;
    for (int row = 0; row < 3; ++row) {
        const double value = m[row][0] * rgb[0] + m[row][1] * rgb[1] + m[row][2] * rgb[2];
        out |= static_cast<uint32_t>(ToChannel(value)) << (8 * row);
    }
    return out;
}

void SimulateVision(VisionDeficiency v, const uint32_t* in, uint32_t* out, int count)
{
    for (int i = 0; i < count; ++i) out[i] = SimulateVision(v, in[i]);
}
