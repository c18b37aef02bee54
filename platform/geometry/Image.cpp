/*
 * Creates, clears and reads the pixel buffer, converting colours through ToPixel and ToColour and
 * ignoring coordinates outside the image.
 */
#include "geometry/Image.h"

#include <algorithm>

namespace geo {

bool Image::Create(int width, int height)
{
    // Released first, so a refused size leaves an empty, invalid image.
    Release();
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return false;
    // The product is formed in size_t, since 32768 * 32768 overflows int.
    pixels_.assign(size_t(width) * size_t(height), 0u);
    width_ = width;
    height_ = height;
    return true;
}

void Image::Release()
{
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
}

Colour Image::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kInvalidColour;
    return ToColour(Row(y)[x]);
}

void Image::SetPixel(int x, int y, Colour c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    Row(y)[x] = ToPixel(c);
}

void Image::Fill(Colour c) { std::fill(pixels_.begin(), pixels_.end(), ToPixel(c)); }

}  // namespace geo
