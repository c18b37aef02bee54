#include "PngCodec.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace {

std::string Reason(const png_image& image)
{
    // libpng's own words for the most common damage, in ours.
    const std::string text = image.message;
    if (text.find("Not enough image data") != std::string::npos || text.find("Read Error") != std::string::npos)
        return "file ends inside the image data";
    return text.empty() ? "damaged image data" : text;
}

}  // namespace

FileResult ReadPng(std::string_view bytes, geo::Image& out, int& bytesPerPixel)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return FileResult::Failure("PNG: " + Reason(image));
    const png_uint_32 fileFormat = image.format;
    image.format = PNG_FORMAT_BGRA;
    geo::Image result;
    if (!result.Create(int(image.width), int(image.height))) {
        png_image_free(&image);
        return FileResult::Failure("PNG: picture size " + std::to_string(image.width) + " x " +
            std::to_string(image.height) + " not supported");
    }
    // Our rows are bottom up, which libpng takes as a negative stride (in bytes
    // for 8-bit samples).
    const png_int_32 stride = -png_int_32(image.width * 4);
    if (!png_image_finish_read(&image, nullptr, result.Bits(), stride, nullptr)) {
        const std::string why = Reason(image);
        png_image_free(&image);
        return FileResult::Failure("PNG: " + why);
    }
    bytesPerPixel = (fileFormat & PNG_FORMAT_FLAG_COLORMAP)
        ? 1
        : int(PNG_IMAGE_SAMPLE_CHANNELS(fileFormat) * PNG_IMAGE_SAMPLE_COMPONENT_SIZE(fileFormat));
    out = std::move(result);
    return FileResult::Success();
}

FileResult EncodePng(const geo::Image& picture, bool withAlpha, std::string& out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.Width());
    image.height = png_uint_32(picture.Height());
    image.format = withAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    const int channels = withAlpha ? 4 : 3;
    // Top row first, packed as the format says.
    std::vector<uint8_t> rows(size_t(picture.Width()) * picture.Height() * channels);
    uint8_t* to = rows.data();
    for (int y = 0; y < picture.Height(); ++y) {
        const uint32_t* row = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x) {
            *to++ = uint8_t(row[x]);
            *to++ = uint8_t(row[x] >> 8);
            *to++ = uint8_t(row[x] >> 16);
            if (withAlpha)
                *to++ = uint8_t(row[x] >> 24);
        }
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr))
        return FileResult::Failure(std::string("PNG: ") + image.message);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rows.data(), 0, nullptr))
        return FileResult::Failure(std::string("PNG: ") + image.message);
    bytes.resize(size);
    out = std::move(bytes);
    return FileResult::Success();
}
