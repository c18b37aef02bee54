#pragma once
// The window layer's name for the geometry library's region.
#include "geometry/Region.h"
#include "ui/UiTypes.h"

namespace ui {

using geo::CombineMode;
using geo::Region;

}  // namespace ui
