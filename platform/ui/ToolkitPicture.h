#pragma once
// Decoding a picture file's bytes with the toolkit's own image readers, for
// the formats the codec layer hands to them (BMP with any of its header
// versions and bit-field layouts). The caller has checked the header; the
// reader is still bounded by the bytes it is given. The result has the
// picture's alpha in the fourth byte of each pixel (255: opaque), colours not
// multiplied by it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/Image.h"

namespace ui {

// `format` is the toolkit's name of the format ("BMP"). On failure `error`
// holds the reader's reason and `out` is untouched.
bool DecodeWithToolkit(const uint8_t* data, size_t size, const char* format, Image& out, std::string& error);

}  // namespace ui
