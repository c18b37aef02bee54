#include "geometry/Region.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "geometry/PolygonFill.h"

namespace geo {

// Appends bands top to bottom, joining a band to the one above when they meet
// with the same runs, so the region keeps its one form.
class Region::Builder {
public:
    explicit Builder(Region& out) : out_(out)
    {
        out_.bands_.clear();
        out_.xs_.clear();
    }

    // Runs are given as sorted edges x0, x1, x0, x1, ... that neither overlap nor
    // touch; a band without runs or rows adds nothing.
    void Add(int top, int bottom, const int* xs, int count)
    {
        if (count == 0 || bottom <= top)
            return;
        if (!out_.bands_.empty()) {
            Band& last = out_.bands_.back();
            if (last.bottom == top && last.count == count
                && std::equal(xs, xs + count, out_.xs_.begin() + last.first)) {
                last.bottom = bottom;
                return;
            }
        }
        out_.bands_.push_back({top, bottom, int(out_.xs_.size()), count});
        out_.xs_.insert(out_.xs_.end(), xs, xs + count);
    }

private:
    Region& out_;
};

namespace {

bool Keeps(CombineMode mode, bool inA, bool inB)
{
    switch (mode) {
    case CombineMode::And: return inA && inB;
    case CombineMode::Or: return inA || inB;
    case CombineMode::Xor: return inA != inB;
    case CombineMode::Diff: return inA && !inB;
    case CombineMode::Copy: return inA;
    }
    return false;
}

// Combines two sorted lists of run edges into out, edge by edge.
void CombineRuns(const int* a, int na, const int* b, int nb, CombineMode mode, std::vector<int>& out)
{
    out.clear();
    int i = 0, j = 0;
    bool inA = false, inB = false, inside = false;
    while (i < na || j < nb) {
        const int x = std::min(i < na ? a[i] : INT_MAX, j < nb ? b[j] : INT_MAX);
        // Edges at the same x are taken together, so a run that ends where the
        // next begins joins it instead of leaving a zero-width gap.
        while (i < na && a[i] == x) {
            inA = !inA;
            ++i;
        }
        while (j < nb && b[j] == x) {
            inB = !inB;
            ++j;
        }
        const bool now = Keeps(mode, inA, inB);
        if (now != inside) {
            out.push_back(x);
            inside = now;
        }
    }
}

// Rounds as the edges of scaled rectangles are rounded: halves away from zero,
// held inside the range of pixel coordinates.
int RoundEdge(double v)
{
    v = std::clamp(v, -1073741824.0, 1073741824.0);
    return v >= 0.0 ? int(v + 0.5) : int(v - 0.5);
}

}  // namespace

Region::Region(const Rect& rect)
{
    if (!rect.IsEmpty()) {
        bands_.push_back({rect.top, rect.bottom, 0, 2});
        xs_ = {rect.left, rect.right};
    }
}

Region Region::FromPolygon(const std::vector<Point>& points, bool winding)
{
    return FromRects(PolygonRows(points, winding));
}

Region Region::FromRects(const std::vector<Rect>& rects)
{
    Region out;
    Builder builder(out);
    std::vector<int> xs;
    size_t i = 0;
    bool ordered = true;
    while (i < rects.size() && ordered) {
        if (rects[i].IsEmpty()) {
            ++i;
            continue;
        }
        const int top = rects[i].top, bottom = rects[i].bottom;
        if (!out.bands_.empty() && top < out.bands_.back().bottom) {
            ordered = false;
            break;
        }
        xs.clear();
        for (; i < rects.size() && (rects[i].IsEmpty() || (rects[i].top == top && rects[i].bottom == bottom)); ++i) {
            if (rects[i].IsEmpty())
                continue;
            if (!xs.empty() && rects[i].left < xs.back()) {
                ordered = false;
                break;
            }
            if (!xs.empty() && rects[i].left == xs.back())
                xs.back() = rects[i].right;
            else
                xs.insert(xs.end(), {rects[i].left, rects[i].right});
        }
        if (!ordered)
            break;
        builder.Add(top, bottom, xs.data(), int(xs.size()));
    }
    if (ordered)
        return out;

    // Overlapping or unordered rectangles: unite them pairwise, so a long list
    // costs about log2(n) passes over the pixels' runs.
    std::vector<Region> parts;
    for (const Rect& r : rects) {
        if (!r.IsEmpty())
            parts.emplace_back(r);
    }
    while (parts.size() > 1) {
        std::vector<Region> next;
        next.reserve(parts.size() / 2 + 1);
        for (size_t k = 0; k + 1 < parts.size(); k += 2) next.push_back(parts[k] | parts[k + 1]);
        if (parts.size() % 2)
            next.push_back(std::move(parts.back()));
        parts = std::move(next);
    }
    return parts.empty() ? Region() : std::move(parts[0]);
}

Region& Region::Combine(const Region& a, const Region& b, CombineMode mode)
{
    if (mode == CombineMode::Copy) {
        if (this != &a)
            *this = a;
        return *this;
    }
    Region out;
    Builder builder(out);
    std::vector<int> runs;
    const size_t na = a.bands_.size(), nb = b.bands_.size();
    size_t ia = 0, ib = 0;
    int y = INT_MIN;
    while (ia < na || ib < nb) {
        const int topA = ia < na ? std::max(y, a.bands_[ia].top) : INT_MAX;
        const int topB = ib < nb ? std::max(y, b.bands_[ib].top) : INT_MAX;
        y = std::min(topA, topB);
        const bool inA = topA == y, inB = topB == y;
        const int bottom = std::min(inA ? a.bands_[ia].bottom : topA, inB ? b.bands_[ib].bottom : topB);
        const Band* bandA = inA ? &a.bands_[ia] : nullptr;
        const Band* bandB = inB ? &b.bands_[ib] : nullptr;
        CombineRuns(bandA ? a.xs_.data() + bandA->first : nullptr, bandA ? bandA->count : 0,
            bandB ? b.xs_.data() + bandB->first : nullptr, bandB ? bandB->count : 0, mode, runs);
        builder.Add(y, bottom, runs.data(), int(runs.size()));
        y = bottom;
        if (inA && a.bands_[ia].bottom == bottom)
            ++ia;
        if (inB && b.bands_[ib].bottom == bottom)
            ++ib;
    }
    *this = std::move(out);
    return *this;
}

bool Region::Contains(Point p) const
{
    const auto band = std::upper_bound(
        bands_.begin(), bands_.end(), p.y, [](int y, const Band& b) { return y < b.bottom; });
    if (band == bands_.end() || p.y < band->top)
        return false;
    const auto first = xs_.begin() + band->first, last = first + band->count;
    // Inside when an odd number of edges lie at or left of x.
    return (std::upper_bound(first, last, p.x) - first) % 2 == 1;
}

Rect Region::Bounds() const
{
    if (bands_.empty())
        return {};
    Rect r{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
    for (const Band& b : bands_) {
        r.left = std::min(r.left, xs_[size_t(b.first)]);
        r.right = std::max(r.right, xs_[size_t(b.first + b.count - 1)]);
    }
    return r;
}

std::vector<Rect> Region::Rects() const
{
    std::vector<Rect> out;
    out.reserve(xs_.size() / 2);
    for (const Band& b : bands_) {
        for (int k = b.first; k < b.first + b.count; k += 2)
            out.push_back({xs_[size_t(k)], b.top, xs_[size_t(k + 1)], b.bottom});
    }
    return out;
}

void Region::Offset(int dx, int dy)
{
    for (Band& b : bands_) {
        b.top += dy;
        b.bottom += dy;
    }
    for (int& x : xs_) x += dx;
}

Region Region::Scaled(double sx, double sy) const
{
    // Rounding keeps the order of edges, so scaled bands stay apart and runs
    // at most come to touch: only the order has to be turned for a negative
    // factor and touching runs joined.
    Region out;
    Builder builder(out);
    std::vector<int> runs;
    const int n = int(bands_.size());
    for (int k = 0; k < n; ++k) {
        const Band& b = bands_[size_t(sy < 0 ? n - 1 - k : k)];
        int top = RoundEdge(b.top * sy), bottom = RoundEdge(b.bottom * sy);
        if (sy < 0)
            std::swap(top, bottom);
        runs.clear();
        for (int e = 0; e < b.count; e += 2) {
            const int first = b.first + (sx < 0 ? b.count - 2 - e : e);
            int left = RoundEdge(xs_[size_t(first)] * sx), right = RoundEdge(xs_[size_t(first + 1)] * sx);
            if (sx < 0)
                std::swap(left, right);
            if (right <= left)
                continue;
            if (!runs.empty() && runs.back() == left)
                runs.back() = right;
            else
                runs.insert(runs.end(), {left, right});
        }
        builder.Add(top, bottom, runs.data(), int(runs.size()));
    }
    return out;
}

}  // namespace geo
