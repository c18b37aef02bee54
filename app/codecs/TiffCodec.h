#pragma once
// TIFF pictures through libtiff, reading from and writing to memory. Reading
// takes the first directory. Grey or RGB in strips, of 8-bit integers or
// 32-bit floats (clamped to 0..1 and scaled to 0..255 as ImageMagick's reader
// does), with or without an unassociated alpha, are read row by row; every
// other layout libtiff's RGBA reader knows (palette, CMYK, YCbCr, 16-bit,
// tiles, associated alpha) through that reader. Pixels cross as
// 0xAARRGGBB, colours not multiplied by alpha. A refusal gives libtiff's
// first error.
#include <string>
#include <string_view>

#include "FileResult.h"
#include "geometry/Image.h"

// `bytesPerPixel`: of the file's own pixels (samples x bytes per sample).
FileResult ReadTiff(std::string_view bytes, geo::Image& out, int& bytesPerPixel);
// 8-bit RGB, or RGBA with unassociated alpha when `withAlpha`; LZW compressed.
FileResult EncodeTiff(const geo::Image& picture, bool withAlpha, std::string& out);
