#pragma once
// Colour-vision-deficiency simulation of a displayed colour, in linear light
// (sRGB is decoded, simulated and encoded again, clamped to 0..1).
//
// Severity runs from 0 (normal vision) to 100 % (dichromacy). Below 90 % the
// anomalous trichromat of Machado, Oliveira and Fernandes (2009) is used, its
// published matrices interpolated between their 0.1 steps. The dichromat at
// 100 % is Viénot, Brettel and Mollon (1999) for protanopes and deuteranopes
// and the two half-planes of Brettel, Viénot and Mollon (1997) for
// tritanopes, which the comparisons of these models recommend over a single
// matrix for tritanopia. Between 90 and 100 % the Machado result at 90 % is
// blended into the dichromat's, so that the severity control has no jump.
// Only what is shown is simulated, never the stored scheme.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Mat3.h"

enum class VisionDeficiency { None = 0, Protanopia, Deuteranopia, Tritanopia };

// "none", "protan", "deutan", "tritan"; parsing also takes the older words
// "protanopia", "deuteranopia" and "tritanopia" (false for an unknown name).
const char* VisionDeficiencyName(VisionDeficiency v);
bool ParseVisionDeficiency(const std::string& name, VisionDeficiency& out);

// The Machado matrix of v at severity 0..1, interpolated between the
// published steps; identity for None.
void MachadoMatrix(VisionDeficiency v, double severity, double out[3][3]);

class VisionSimulator {
public:
    // severityPercent is clamped to 0..100.
    explicit VisionSimulator(VisionDeficiency v = VisionDeficiency::None, int severityPercent = 100);

    VisionDeficiency Deficiency() const { return v_; }
    int Severity() const { return severity_; }
    bool IsIdentity() const { return v_ == VisionDeficiency::None || severity_ == 0; }

    // Linear RGB in, linear RGB out, not clamped.
    void ApplyLinear(const double in[3], double out[3]) const;
    // A colour 0x00BBGGRR.
    uint32_t Apply(uint32_t color) const;
    // Image pixels 0xAARRGGBB in place; alpha is kept.
    void ApplyPixels(uint32_t* pixels, size_t count) const;

private:
    VisionDeficiency v_;
    int severity_;
    colormath::Mat3 machado_;
    double dichromatWeight_ = 0;  // 0 below 90 %, 1 at 100 %
    // The dichromat: one matrix per half-plane and the normal that tells the
    // half-planes apart (both matrices the same for protan and deutan).
    colormath::Mat3 dichromat_[2];
    colormath::Vec3 separation_{0, 0, 0};
};

// Full-strength shortcuts kept for callers that have no severity.
uint32_t SimulateVision(VisionDeficiency v, uint32_t color);
void SimulateVision(VisionDeficiency v, const uint32_t* in, uint32_t* out, int count);
