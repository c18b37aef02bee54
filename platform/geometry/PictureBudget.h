#pragma once
// The one limit on the pixels of any picture the program decodes or draws:
// raster files, rendered drawings, the command line's renders. A header can
// claim any size in a few bytes; a size is checked against this budget before
// anything is allocated for it, and each side first, so that the product
// cannot overflow.
#include <cstdint>
#include <string>

namespace geo {

// 100 megapixels, four times a large camera's photo, 400 MB as a 32-bit image.
inline constexpr int64_t kPicturePixelBudget = 100'000'000;

constexpr bool WithinPictureBudget(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= kPicturePixelBudget && height <= kPicturePixelBudget &&
        width * height <= kPicturePixelBudget;
}

// "20000 x 20000 pixels is more than the 100-megapixel limit"
inline std::string PictureBudgetRefusal(int64_t width, int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels is more than the " +
        std::to_string(kPicturePixelBudget / 1'000'000) + "-megapixel limit";
}

}  // namespace geo
