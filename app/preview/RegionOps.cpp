/*
 * Builds regions from 32-bit pictures and paints regions back into them: flooding and colour
 * matching collect one-row runs that geo::Region::FromRects merges, and the remaining functions
 * combine, measure or paint such regions. Colours are compared on their low 24 bits, channel by
 * channel within a tolerance. PartAt and Outline reuse the picture functions by drawing a region
 * white into a scratch image and then flooding or matching it.
 */
#include "RegionOps.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The pixel's top byte is dropped here, but the seed must arrive already masked, as Flood and
// ColourRegion pass it. With tolerance 10 a channel differing by exactly 10 passes and one
// differing by 11 fails.
bool Near(uint32_t px, uint32_t seed, int tolerance)
{
    px &= 0x00FFFFFF;
    if (tolerance == 0)
        return px == seed;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((px >> shift) & 0xFF), b = int((seed >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// Runs of marked pixels, row by row, as rectangles.
geo::Region RegionOfMask(const std::vector<uint8_t>& mask, int width, int top, int bottom)
{
    std::vector<geo::Rect> rects;
    // Rows top to bottom are inclusive; each run becomes the half-open span [start, x) of one row.
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* row = mask.data() + size_t(y) * size_t(width);
        int x = 0;
        while (x < width) {
            while (x < width && !row[x]) ++x;
            if (x == width)
                break;
            const int start = x;
            while (x < width && row[x]) ++x;
            rects.push_back({start, y, x, y + 1});
        }
    }
    return geo::Region::FromRects(rects);
}

}  // namespace

geo::Region RegionOps::Flood(const geo::Image& picture, int x, int y, int tolerance)
{
    const int w = picture.Width(), h = picture.Height();
    if (!picture.IsValid() || x < 0 || y < 0 || x >= w || y >= h)
        return {};
    // Every pixel is compared with this seed, not with its neighbour, so a gradual shade stops the
    // fill once it drifts past the tolerance.
    const uint32_t seed = picture.Row(y)[x] & 0x00FFFFFF;
    std::vector<uint8_t> mask(size_t(w) * size_t(h), 0);
    // Marked pixels never match again, so each pixel is marked once and the loop ends.
    auto matches = [&](int px, int py) {
        return !mask[size_t(py) * size_t(w) + size_t(px)] && Near(picture.Row(py)[px], seed, tolerance);
    };
    // Span fill: each stack entry is one point; its whole row span is marked,
    // then the rows above and below are scanned for new spans.
    std::vector<geo::Point> stack{{x, y}};
    int top = y, bottom = y;
    while (!stack.empty()) {
        const geo::Point p = stack.back();
        stack.pop_back();
        // A point can be covered by another span after it was pushed, so it is checked again when
        // popped.
        if (!matches(p.x, p.y))
            continue;
        int left = p.x, right = p.x;
        while (left > 0 && matches(left - 1, p.y)) --left;
        while (right + 1 < w && matches(right + 1, p.y)) ++right;
        std::fill(mask.begin() + size_t(p.y) * w + left, mask.begin() + size_t(p.y) * w + right + 1, uint8_t(1));
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        // Only pixels directly above and below the span are scanned, so the fill is 4-connected;
        // one point is pushed per run of matching pixels, and top and bottom limit the final scan
        // to the rows reached.
        for (int ny : {p.y - 1, p.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            bool inSpan = false;
            for (int nx = left; nx <= right; ++nx) {
                const bool m = matches(nx, ny);
                if (m && !inSpan)
                    stack.push_back({nx, ny});
                inSpan = m;
            }
        }
    }
    return RegionOfMask(mask, w, top, bottom);
}

geo::Region RegionOps::PartAt(const geo::Region& region, int x, int y, int width, int height)
{
    // The result is the 4-connected piece of the region holding the point, clipped to width by
    // height; empty when the point is outside the region.
    if (width <= 0 || height <= 0 || !region.Contains({x, y}))
        return {};
    // The region drawn white on black, flooded from the point.
    geo::Image mask(width, height);
    mask.Fill(0);
    Fill(mask, region, 0x00FFFFFF);
    return Flood(mask, x, y);
}

geo::Region RegionOps::ColourRegion(const geo::Image& picture, uint32_t colour, bool boundaryOnly, int tolerance)
{
    const int w = picture.Width(), h = picture.Height();
    if (!picture.IsValid())
        return {};
    const uint32_t want = geo::Image::ToPixel(colour) & 0x00FFFFFF;
    auto is = [&](int px, int py) { return Near(picture.Row(py)[px], want, tolerance); };
    std::vector<geo::Rect> rects;
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < w) {
            auto takes = [&](int px) {
                if (!is(px, y))
                    return false;
                if (!boundaryOnly)
                    return true;
                // Pixels on the picture's edge always count as boundary; inside, a pixel is left
                // out only when all four neighbours match too, so a solid 3x3 block yields its 8
                // outer pixels.
                const bool inside = px > 0 && px < w - 1 && y > 0 && y < h - 1 && is(px - 1, y) && is(px + 1, y) &&
                    is(px, y - 1) && is(px, y + 1);
                return !inside;
            };
            while (x < w && !takes(x)) ++x;
            if (x == w)
                break;
            const int start = x;
            while (x < w && takes(x)) ++x;
            rects.push_back({start, y, x, y + 1});
        }
    }
    return geo::Region::FromRects(rects);
}

geo::Region RegionOps::Outline(const geo::Region& region, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    geo::Image mask(width, height);
    Fill(mask, region, 0xFFFFFF);
    return ColourRegion(mask, 0xFFFFFF, true);
}

int64_t RegionOps::Area(const geo::Region& region)
{
    int64_t area = 0;
    // Rectangle areas are summed in 64 bits.
    for (const geo::Rect& r : region.Rects()) area += int64_t(r.Width()) * r.Height();
    return area;
}

geo::Region& RegionOps::Subtract(geo::Region& a, const geo::Region& b)
{
    // a is both source and target of Combine, so it is copied first, as in Unite.
    const geo::Region left = a;
    return a.Combine(left, b, geo::CombineMode::Diff);
}

geo::Region& RegionOps::Unite(geo::Region& a, const geo::Region& b)
{
    // Combine into a fresh copy: the source and the target must not be the same region.
    const geo::Region left = a;
    return a.Combine(left, b, geo::CombineMode::Or);
}

bool RegionOps::Overlaps(const geo::Region& a, const geo::Region& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    return !(a & b).IsEmpty();
}

void RegionOps::Fill(geo::Image& picture, const geo::Region& region, uint32_t colour)
{
    const uint32_t px = geo::Image::ToPixel(colour);
    const int w = picture.Width(), h = picture.Height();
    for (const geo::Rect& r : region.Rects()) {
        // Each rectangle is clipped to the picture, so a region reaching outside it paints only
        // the part within.
        const int left = std::max(r.left, 0), right = std::min(r.right, w);
        if (left >= right)
            continue;
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, h); ++y)
            std::fill(picture.Row(y) + left, picture.Row(y) + right, px);
    }
}

void RegionOps::FillRows(geo::Image& picture, const std::vector<geo::Rect>& rects, uint32_t colour, int top, int bottom)
{
    const uint32_t px = geo::Image::ToPixel(colour);
    top = std::max(top, 0);
    bottom = std::min(bottom, picture.Height());
    // Needs the rects ordered so that all those ending at or above top come first, as a row-by-row
    // region gives; the loop then stops at the first rect starting at or below bottom. With top 10
    // and bottom 20 only rows 10 to 19 are painted.
    const auto first =
        std::partition_point(rects.begin(), rects.end(), [&](const geo::Rect& r) { return r.bottom <= top; });
    for (auto r = first; r != rects.end() && r->top < bottom; ++r) {
        const int left = std::max(r->left, 0), right = std::min(r->right, picture.Width());
        if (left >= right)
            continue;
        for (int y = std::max(r->top, top); y < std::min(r->bottom, bottom); ++y)
            std::fill(picture.Row(y) + left, picture.Row(y) + right, px);
    }
}
