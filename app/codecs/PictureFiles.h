#pragma once
// Reading and writing the preview's raster pictures. Reading takes the kind
// from the file's content, after its header has passed CheckPictureHeader;
// writing from the extension, in any letter case. GIF goes through giflib,
// everything else through DevIL (BMP, TGA, TIFF, JPEG, PNG). A picture arrives as a 32-bit image with
// its alpha byte cleared; on writing, alpha is 255. A failure names the file
// and gives the decoder's reason, and leaves `out` untouched.
#include <cstdint>
#include <string>

#include "FileResult.h"
#include "ui/Image.h"

struct RasterFile {
    ui::Image image;
    int depth = 0;         // bytes per pixel of the file; bits per pixel for GIF
    int64_t dataSize = 0;  // bytes of decoded pixel data
    bool gif = false;
};

// A file's extension in lower case ("" when its name has none).
std::string PictureExtension(const std::string& path);

FileResult LoadRasterPicture(const std::string& path, RasterFile& out);
FileResult SaveRasterPicture(const std::string& path, const ui::Image& picture);
