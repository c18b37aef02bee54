#include "ui/RegionQt.h"

#include <vector>

namespace ui {

QRegion ToQRegion(const Region& region)
{
    QRegion out;
    std::vector<QRect> rects;
    for (const Rect& r : region.Rects()) rects.emplace_back(r.left, r.top, r.Width(), r.Height());
    // The rectangles come in bands, top to bottom and left to right, apart from
    // each other: the order QRegion takes without sorting.
    if (!rects.empty())
        out.setRects(rects.data(), int(rects.size()));
    return out;
}

Region FromQRegion(const QRegion& region)
{
    std::vector<Rect> rects;
    for (const QRect& r : region) rects.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return Region::FromRects(rects);
}

}  // namespace ui
