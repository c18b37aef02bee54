#pragma once
// The pixel runs of a filled polygon, row by row: the scan conversion behind
// Region::FromPolygon. A pixel (x, y) is inside when the point (x, y) is, with
// points on an edge inside when the polygon lies to their right or below them.
#include <vector>

#include "geometry/Rect.h"

namespace geo {

// One-pixel-high rectangles, top to bottom and left to right within a row, that
// neither overlap nor touch. Even-odd filling unless winding is set.
std::vector<Rect> PolygonRows(const std::vector<Point>& points, bool winding);

}  // namespace geo
