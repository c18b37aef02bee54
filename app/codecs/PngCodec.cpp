#include "PngCodec.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "ByteOrder.h"
#include "geometry/PictureBudget.h"

namespace {

std::string Reason(const png_image& image)
{
    // libpng's own words for the most common damage, in ours.
    const std::string text = image.message;
    if (text.find("Not enough image data") != std::string::npos || text.find("Read Error") != std::string::npos)
        return "file ends inside the image data";
    return text.empty() ? "damaged image data" : text;
}

using bytes::Be32;

uint32_t Crc32(const unsigned char* p, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// libpng takes a 16-bit file that says nothing of its gamma to hold linear
// light, and so brightens every colour it turns into 8-bit sRGB. Such files
// are sRGB, as every viewer shows them and as image tools write them once
// their metadata is stripped. Returns the bytes with an sRGB chunk after the
// header for such a file, an empty string for any other. The header check
// has seen every chunk inside the file.
std::string MarkedAsSrgb(std::string_view bytes)
{
    const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
    constexpr size_t kHeaderEnd = 8 + 8 + 13 + 4;
    if (bytes.size() < kHeaderEnd || d[8 + 8 + 8] != 16)  // IHDR's bit depth
        return {};
    for (size_t at = kHeaderEnd; at + 8 <= bytes.size();) {
        const std::string_view type = bytes.substr(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "gAMA" || type == "sRGB" || type == "iCCP")
            return {};
        const uint32_t length = Be32(d + at);
        if (length > bytes.size() - at - 8)
            return {};
        at += 12 + size_t(length);
    }
    unsigned char chunk[13] = {0, 0, 0, 1, 's', 'R', 'G', 'B', 0};  // perceptual intent
    const uint32_t crc = Crc32(chunk + 4, 5);
    for (int i = 0; i < 4; ++i) chunk[9 + i] = (unsigned char)(crc >> (24 - 8 * i));
    std::string marked(bytes.substr(0, kHeaderEnd));
    marked.append(reinterpret_cast<const char*>(chunk), sizeof chunk);
    marked.append(bytes.substr(kHeaderEnd));
    return marked;
}

}  // namespace

FileResult ReadPng(std::string_view bytes, geo::Image& out, int& bytesPerPixel)
{
    const std::string marked = MarkedAsSrgb(bytes);
    if (!marked.empty())
        bytes = marked;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return FileResult::Failure("PNG: " + Reason(image));
    const png_uint_32 fileFormat = image.format;
    image.format = PNG_FORMAT_BGRA;
    geo::Image result;
    if (!geo::WithinPictureBudget(image.width, image.height)) {
        png_image_free(&image);
        return FileResult::Failure("PNG: " + geo::PictureBudgetRefusal(image.width, image.height));
    }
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
