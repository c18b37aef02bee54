#pragma once
// RegionOps: turns pixels of a 32-bit picture into regions and combines them.
// A region built here is a union of one-pixel-high rectangles, one per
// horizontal run, rows from top to bottom; coordinates are picture pixels
// counted from the top-left corner. Colours are 0x00BBGGRR. Points outside the
// picture and empty pictures give an empty region; nothing here fails otherwise.
#include <cstdint>
#include <vector>

#include "geometry/Image.h"
#include "geometry/Region.h"

class RegionOps {
public:
    // The 4-connected pixels around (x, y) whose every channel differs from
    // the seed pixel's by at most `tolerance` (0: exactly its colour). The seed
    // itself always belongs to the region.
    static geo::Region Flood(const geo::Image& picture, int x, int y, int tolerance = 0);
    // The 4-connected part of `region` that holds (x, y), within a width x
    // height picture; empty when the point is not in the region.
    static geo::Region PartAt(const geo::Region& region, int x, int y, int width, int height);
    // All pixels of `colour` (every channel within `tolerance` of it, as for
    // Flood); with `boundaryOnly` only those on the border of their area (a
    // pixel is inside when all four neighbours have the colour and it does not
    // touch the picture's edge).
    static geo::Region ColourRegion(const geo::Image& picture, uint32_t colour, bool boundaryOnly, int tolerance = 0);
    // The one-pixel border of `region` inside a width x height picture.
    static geo::Region Outline(const geo::Region& region, int width, int height);
    static int64_t Area(const geo::Region& region);
    // a = a - b; returns a.
    static geo::Region& Subtract(geo::Region& a, const geo::Region& b);
    // a = a | b; returns a.
    static geo::Region& Unite(geo::Region& a, const geo::Region& b);
    static bool Overlaps(const geo::Region& a, const geo::Region& b);
    // Fills `region` with `colour` on `picture`, clipped to it.
    static void Fill(geo::Image& picture, const geo::Region& region, uint32_t colour);
    // Fills the parts of `rects` (a region's rectangles, top to bottom) within
    // rows top..bottom, clipped to the picture.
    static void FillRows(
        geo::Image& picture, const std::vector<geo::Rect>& rects, uint32_t colour, int top, int bottom);
};
