#pragma once
// Reading and writing the preview's raster pictures. Reading takes the kind
// from the file's content, after its header has passed CheckPictureHeader,
// and decodes it with the library that reads it right: libpng for PNG,
// libjpeg-turbo for JPEG, libtiff for TIFF, giflib for GIF, the toolkit's
// reader for BMP, DevIL for Targa. Writing takes the kind from the extension,
// in any letter case: PNG and TIFF through libpng and libtiff, GIF through
// giflib, BMP, Targa and JPEG through DevIL.
//
// A picture arrives as a 32-bit image with its alpha byte cleared: where the
// file has transparency, its colours are shown over `background`, and the
// file's own colours with their alpha are kept beside them (`straight`).
// Written without a source, every pixel is opaque; written with the source
// it was read as, into a format that holds alpha (PNG, TIFF, Targa, and GIF
// as see-through below half alpha), the pixels the user has not changed keep
// the file's colour and alpha, changed ones are opaque. A failure names the file and gives the decoder's reason,
// and leaves `out` untouched.
#include <cstdint>
#include <string>

#include "FileResult.h"
#include "geometry/Image.h"

struct RasterFile {
    geo::Image image;
    int depth = 0;         // bytes per pixel of the file; bits per pixel for GIF
    int64_t dataSize = 0;  // bytes of decoded pixel data
    bool gif = false;
    // Only for a picture with transparency: the file's colours, with alpha in
    // the fourth byte, not multiplied by it; and the colour `image` shows
    // them over.
    geo::Image straight;
    geo::Colour background = geo::Rgb(255, 255, 255);
};

// A file's extension in lower case ("" when its name has none).
std::string PictureExtension(const std::string& path);

FileResult LoadRasterPicture(
    const std::string& path, RasterFile& out, geo::Colour background = geo::Rgb(255, 255, 255));
// The same from a file's bytes; `extension` as PictureExtension gives it,
// `name` for messages.
FileResult DecodeRasterPicture(const std::string& bytes, const std::string& extension, const std::string& name,
    RasterFile& out, geo::Colour background = geo::Rgb(255, 255, 255));
FileResult SaveRasterPicture(const std::string& path, const geo::Image& picture);
// `picture` is what `source` shows now (the same size), perhaps recoloured.
FileResult SaveRasterPicture(const std::string& path, const geo::Image& picture, const RasterFile& source);

// `straight` (alpha in the fourth byte) over `background`, alpha cleared.
geo::Image ComposeOver(const geo::Image& straight, geo::Colour background);
