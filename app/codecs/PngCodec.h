#pragma once
// PNG pictures through libpng's simplified interface: every colour type and
// depth, palettes with transparency (tRNS), interlacing. Pixels cross as
// 0xAARRGGBB, colours not multiplied by alpha. The caller has checked the
// chunk structure (CheckPictureHeader); libpng still bounds every read.
#include <cstdint>
#include <string>
#include <string_view>

#include "FileResult.h"
#include "geometry/Image.h"

// `bytesPerPixel`: of the file's own pixels (1 for a palette).
FileResult ReadPng(std::string_view bytes, geo::Image& out, int& bytesPerPixel);
// Writes four channels when `withAlpha`, else three.
FileResult EncodePng(const geo::Image& picture, bool withAlpha, std::string& out);
