#pragma once
// ShownPicture: the part of a picture the preview's view shows, at the size it
// is shown, with areas painted in their colours. Each shown pixel is the
// area-weighted average of the picture pixels under it: the source rectangle
// is cut into width x height equal boxes, and a picture pixel on a box's edge
// counts with the share of it inside (edges are placed to 1/256 of a pixel).
// The shown size is at most the source's and at least 1/255 of it. Averaging
// is linear, so Prepare sums once, per box, the weighted pixels no area paints
// and the weight of each area's pixels; Compose then only weighs the areas'
// colours into those sums. The result is the full-size composition averaged
// over the boxes, rounded to nearest, at a cost that follows the shown size,
// not the picture's. Colours are 0x00BBGGRR; shown pixels are opaque.
#include <array>
#include <cstdint>
#include <vector>

#include "SchemeSize.h"
#include "geometry/Colour.h"
#include "geometry/Image.h"
#include "geometry/Rect.h"
#include "geometry/Region.h"

class ShownPicture {
public:
    static constexpr int kMaxAreas = kMaxSchemeColors;

    // Sums `source` (clipped to the picture) of `picture` for a width x height
    // view (kept between 1/255 of the source's size and the source's size).
    // Areas are painted as the places are: in order, a later one over an
    // earlier one; at most kMaxAreas, null for none. An empty source or view
    // makes an empty picture.
    void Prepare(const geo::Image& picture, const std::vector<const geo::Region*>& areas, const geo::Rect& source,
        int width, int height);
    // The shown picture with area i painted in colours[i].
    const geo::Image& Compose(const uint32_t* colours);
    const geo::Image& Shown() const { return shown_; }
    void Clear();

    // How one source column (or row) falls into the shown ones: `weight` of it
    // into shown column `first`, the rest of kSubPixels into the next.
    static constexpr uint32_t kSubPixels = 256;
    struct Share {
        int first = 0;
        uint32_t weight = 0;
    };

private:
    void SumRows(const geo::Image& picture, const std::vector<std::vector<geo::Rect>>& rects, int top, int bottom);

    geo::Rect source_;
    int width_ = 0, height_ = 0;
    // Box edges in 1/kSubPixels of a source pixel from the source's left and
    // top (width + 1, height + 1 entries).
    std::vector<int64_t> columnEdges_, rowEdges_;
    std::vector<Share> columns_;  // per source column, from the left
    // Per shown pixel: weighted sums of blue, green and red of the pixels no area paints.
    std::vector<uint64_t> sums_;
    // Per area: the weight of its pixels in each box; empty when it paints nothing shown.
    std::array<std::vector<uint32_t>, kMaxAreas> counts_;
    geo::Image shown_;
};
