#pragma once
// GIF pictures through giflib. Reading takes the first image of the file (of
// an animation, its first frame, with a note saying so) onto a canvas of the
// logical screen's size. Writing counts the distinct colours (n = at most 256), picks
// 1, 2, 4 or 8 bits per pixel for n <= 2, <= 4, <= 16 or more, builds an
// octree palette of n colours and maps the pixels with error diffusion.
#include <string>
#include <string_view>

#include "FileResult.h"
#include "geometry/Image.h"

// Bits per pixel a GIF of `colourCount` distinct colours is written with.
int GifBitDepth(int colourCount);

// Reads a GIF file's bytes; `path` names it in messages. Pixels come as
// 0xAARRGGBB: the transparent colour and the screen around the frame of a
// picture that has one have alpha 0, everything else 255.
FileResult ReadGif(std::string_view bytes, const std::string& path, geo::Image& out, int& bitsPerPixel);
// With `withAlpha`, the fourth byte of each pixel is its alpha: pixels below
// half are written see-through, with the palette's last entry.
FileResult WriteGif(const std::string& path, const geo::Image& picture, bool withAlpha = false);
