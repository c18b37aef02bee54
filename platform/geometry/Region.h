#pragma once
// Region: a set of pixels made of rectangles and polygons, combined by union,
// intersection, difference and exclusive or. Used for shaped windows and for
// picture areas. Coordinates are pixels; polygon filling follows the
// alternate (even-odd) rule unless winding is asked for.
//
// The set is kept as bands of rows, top to bottom; each band holds the sorted
// runs [x0, x1) its rows share. Runs in a band neither overlap nor touch, and
// two bands that meet with the same runs are one band, so every set has exactly
// one form: two regions are equal when they hold the same pixels.
#include <vector>

#include "geometry/Rect.h"

namespace geo {

enum class CombineMode { And, Or, Xor, Diff, Copy };

class Region {
public:
    Region() = default;
    explicit Region(const Rect& rect);

    // A pixel (x, y) belongs to the polygon when the point (x, y) lies inside it,
    // points on a left or top edge counting as inside and on a right or bottom
    // edge as outside. Fewer than three points make an empty region.
    static Region FromPolygon(const std::vector<Point>& points, bool winding = false);
    // The union of the rectangles; quickest when they do not overlap and come top
    // to bottom and, within one row band, left to right (pixel runs row by row).
    static Region FromRects(const std::vector<Rect>& rects);

    // this = a (mode) b; returns this. this may be a or b.
    Region& Combine(const Region& a, const Region& b, CombineMode mode);
    Region operator|(const Region& o) const { return Region().Combine(*this, o, CombineMode::Or); }
    Region operator&(const Region& o) const { return Region().Combine(*this, o, CombineMode::And); }
    Region operator-(const Region& o) const { return Region().Combine(*this, o, CombineMode::Diff); }
    Region operator^(const Region& o) const { return Region().Combine(*this, o, CombineMode::Xor); }

    bool IsEmpty() const { return bands_.empty(); }
    bool Contains(Point p) const;
    Rect Bounds() const;
    // Non-overlapping rectangles covering the region, top to bottom and, within
    // one band, left to right.
    std::vector<Rect> Rects() const;
    void Offset(int dx, int dy);
    // Scales coordinates about the origin: each rectangle's edges are multiplied
    // and rounded to the nearest whole pixel, halves away from zero; rectangles
    // that shrink to nothing vanish.
    Region Scaled(double sx, double sy) const;
    bool operator==(const Region& other) const = default;

private:
    struct Band {
        int top = 0;
        int bottom = 0;
        int first = 0;  // index of the band's first run edge in xs_
        int count = 0;  // run edges: two per run
        friend bool operator==(const Band&, const Band&) = default;
    };
    class Builder;

    std::vector<Band> bands_;
    std::vector<int> xs_;
};

}  // namespace geo
