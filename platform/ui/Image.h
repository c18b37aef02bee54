#pragma once
// The window layer's name for the geometry library's 32-bit picture.
#include "geometry/Image.h"
#include "ui/UiTypes.h"

namespace ui {

using geo::Image;

}  // namespace ui
