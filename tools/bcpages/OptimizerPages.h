#pragma once
// The seven test pages of the brightness and contrast optimiser, drawn as
// placeable Windows metafiles of kPageWidth x kPageHeight units: black level,
// white level, grey ramp, gamma per channel, colour bars, sharpness, and what
// to do with the monitor's buttons. The lower right corner of every page is
// left to the optimiser's buttons.
#include <vector>

#include "MetaBytes.h"

namespace bcpages {

constexpr int kPageWidth = 1920, kPageHeight = 1080;
constexpr int kPageCount = 7;

// Page 1..7 as metafile bytes.
std::vector<meta::Bytes> DrawPages();

// Grey level (0..255) whose light matches a half-lit pattern on a monitor of
// this gamma: 255 x 0.5^(1/gamma), rounded.
int HalfLightLevel(double gamma);

}  // namespace bcpages
