#pragma once
// The header check every raster picture passes before a decoder sees it. The
// decoders trust what a header claims: a BMP that claims 50000 x 50000 pixels
// in 54 bytes makes them allocate gigabytes, a negative or huge dimension
// overruns their buffers, a PNG cut inside its data can keep one reading
// forever. The check reads the format from the file's content (not its name),
// the picture's size from the header, and walks the structure far enough to
// see that what the header declares fits in the file. It refuses, with the
// reason and where, any picture that is not whole or is larger than the pixel
// budget; it never allocates from a value in the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FileResult.h"
#include "geometry/PictureBudget.h"

enum class PictureFormat { Unknown, Bmp, Gif, Jpeg, Png, Tga, Tiff };

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    int64_t width = 0;
    int64_t height = 0;
};

using geo::kPicturePixelBudget;

// Checks the bytes of a whole picture file. `extension` (lower case, no dot)
// is used only for Targa, which has no signature of its own.
FileResult CheckPictureHeader(const uint8_t* data, size_t size, const std::string& extension, PictureHeader& out);

// The format's name as messages give it ("PNG").
const char* PictureFormatName(PictureFormat format);
