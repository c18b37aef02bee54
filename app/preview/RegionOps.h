#pragma once
// RegionOps: turns pixels of a 32-bit picture into regions and combines them.
// A region built here is a union of one-pixel-high rectangles, one per
// horizontal run, rows from top to bottom; coordinates are picture pixels
// counted from the top-left corner. Colours are 0x00BBGGRR. Points outside the
// picture and empty pictures give an empty region; nothing here fails otherwise.
#include <cstdint>
#include <vector>

#include "ui/Image.h"
#include "ui/Region.h"

class RegionOps {
public:
    // The 4-connected pixels around (x, y) whose every channel differs from
    // the seed pixel's by at most `tolerance` (0: exactly its colour). The seed
    // itself always belongs to the region.
    static ui::Region Flood(const ui::Image& picture, int x, int y, int tolerance = 0);
    // All pixels of `colour` (every channel within `tolerance` of it, as for
    // Flood); with `boundaryOnly` only those on the border of their area (a
    // pixel is inside when all four neighbours have the colour and it does not
    // touch the picture's edge).
    static ui::Region ColourRegion(const ui::Image& picture, uint32_t colour, bool boundaryOnly, int tolerance = 0);
    // The one-pixel border of `region` inside a width x height picture.
    static ui::Region Outline(const ui::Region& region, int width, int height);
    static int64_t Area(const ui::Region& region);
    // a = a - b; returns a.
    static ui::Region& Subtract(ui::Region& a, const ui::Region& b);
    // a = a | b; returns a.
    static ui::Region& Unite(ui::Region& a, const ui::Region& b);
    static bool Overlaps(const ui::Region& a, const ui::Region& b);
    // Fills `region` with `colour` on `picture`, clipped to it.
    static void Fill(ui::Image& picture, const ui::Region& region, uint32_t colour);
    // Fills the parts of `rects` (a region's rectangles, top to bottom) within
    // rows top..bottom, clipped to the picture.
    static void FillRows(ui::Image& picture, const std::vector<ui::Rect>& rects, uint32_t colour, int top, int bottom);
};
