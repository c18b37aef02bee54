#pragma once
// JPEG pictures through libjpeg-turbo: grey, YCbCr and RGB, and CMYK/YCCK
// as Adobe applications write them (the four channels stored inverted),
// turned into RGB the way libjpeg's and ImageMagick's readers do:
// R = C'K'/255 with C' and K' the stored bytes. Data damaged or cut short is
// decoded as far as it goes, with a note; a broken header is refused with
// libjpeg's reason. A picture whose Exif block gives an orientation is turned
// and mirrored as it says, so that it reads as its camera meant it.
#include <string>
#include <string_view>

#include "FileResult.h"
#include "geometry/Image.h"

// Opaque pixels (alpha 255); `bytesPerPixel`: the file's channels.
FileResult ReadJpeg(std::string_view bytes, geo::Image& out, int& bytesPerPixel);
