#pragma once
// Colour-vision-deficiency simulation of a displayed colour: protanopia,
// deuteranopia and tritanopia at full severity, by the matrices of Machado,
// Oliveira and Fernandes, "A Physiologically-based Model for Simulation of
// Color Vision Deficiency", IEEE TVCG 15(6), 2009 (their Table 1, severity
// 1.0), applied to linear sRGB; the result is clamped to 0..1 and encoded as
// sRGB again. Only what is shown is simulated, never the stored scheme.
#include <cstdint>
#include <string>

enum class VisionDeficiency { None = 0, Protanopia, Deuteranopia, Tritanopia };

// "none", "protanopia", "deuteranopia", "tritanopia" (and back; false for an
// unknown name).
const char* VisionDeficiencyName(VisionDeficiency v);
bool ParseVisionDeficiency(const std::string& name, VisionDeficiency& out);

// The 3 x 3 matrix of v (rows give linear R', G', B'); identity for None.
const double (&VisionMatrix(VisionDeficiency v))[3][3];

uint32_t SimulateVision(VisionDeficiency v, uint32_t color);
void SimulateVision(VisionDeficiency v, const uint32_t* in, uint32_t* out, int count);
