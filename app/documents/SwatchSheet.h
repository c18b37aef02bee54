#pragma once
#include "FavoriteScheme.h"

#include <string>
#include <vector>

// The layout of a swatch sheet, the same for the SVG and the PNG: one row per
// scheme, its name above, its colours as squares with their hex value under
// each. Sizes are pixels (SVG user units).
namespace SwatchSheet {

constexpr int kMargin = 16;
constexpr int kSwatch = 72;
constexpr int kGap = 8;
constexpr int kTitle = 22;  // the scheme name's band above the swatches
constexpr int kLabel = 20;  // the hex value's band under each swatch
constexpr int kRowGap = 14;

struct Text {
    int x = 0, y = 0;  // baseline start (SVG) / top-left of the band (raster)
    int width = 0, height = 0;
    std::string text;
    bool heading = false;
};

struct Square {
    int x = 0, y = 0, size = 0;
    uint32_t color = 0;
};

struct Layout {
    int width = 0, height = 0;
    std::vector<Square> squares;
    std::vector<Text> texts;
};

Layout Arrange(const std::vector<FavoriteScheme>& schemes);
// "#RRGGBB" of a colour value.
std::string Hex(uint32_t color);

// A PNG file of 8-bit RGB pixels, rows top-down, 0x00BBGGRR each.
std::string EncodePng(int width, int height, const std::vector<uint32_t>& pixels);

}  // namespace SwatchSheet
