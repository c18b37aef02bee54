// Fuzz target for the picture readers: the input is a picture file's bytes,
// decoded as the preview opens a file (header check, then the decoder the
// content names: PNG, JPEG, TIFF, GIF, BMP; as Targa when the last byte is
// odd, since Targa has no signature). A picture read must be whole and
// consistent, and small ones must survive writing as PNG and TIFF and
// reading back with the same pixels.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PictureFiles.h"
#include "PictureHeader.h"
#include "PngCodec.h"
#include "TiffCodec.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void RoundTrip(const RasterFile& file)
{
    const geo::Image& pixels = file.straight.IsValid() ? file.straight : file.image;
    const bool alpha = file.straight.IsValid();
    for (int kind = 0; kind < 2; ++kind) {
        std::string bytes;
        const FileResult written = kind == 0 ? EncodePng(pixels, alpha, bytes) : EncodeTiff(pixels, alpha, bytes);
        Check(bool(written));
        RasterFile back;
        Check(bool(DecodeRasterPicture(bytes, kind == 0 ? "png" : "tif", "round trip", back, file.background)));
        Check(back.image.Width() == file.image.Width() && back.image.Height() == file.image.Height());
        const size_t n = size_t(file.image.Width()) * size_t(file.image.Height());
        for (size_t i = 0; i < n; ++i) {
            const uint32_t was = alpha ? file.straight.Bits()[i] : file.image.Bits()[i];
            const uint32_t now = alpha ? back.straight.Bits()[i] : back.image.Bits()[i];
            // Under alpha 0 the colour is nobody's.
            Check(was == now || (alpha && (was >> 24) == 0 && (now >> 24) == 0));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string extension = size > 0 && (data[size - 1] & 1) ? "tga" : "png";
    // Pictures within the budget but of many megapixels take a second each
    // to decode; the tests open those, the fuzzer keeps to small ones.
    PictureHeader header;
    if (CheckPictureHeader(data, size, extension, header) && header.width * header.height > (int64_t(1) << 22))
        return 0;
    RasterFile file;
    if (!DecodeRasterPicture(bytes, extension, "fuzz", file, geo::Rgb(236, 236, 236)))
        return 0;
    Check(file.image.IsValid());
    Check(!file.straight.IsValid() ||
        (file.straight.Width() == file.image.Width() && file.straight.Height() == file.image.Height()));
    if (int64_t(file.image.Width()) * file.image.Height() <= 4096)
        RoundTrip(file);
    return 0;
}
