#include "geometry/PolygonFill.h"

#include <algorithm>
#include <cstdint>

namespace geo {

namespace {

// An edge from its upper to its lower end, active on rows top <= y < bottom;
// direction +1 when the polygon runs downward along it, -1 upward.
struct Edge {
    int64_t x0, y0, dx, dy;
    int top, bottom;
    int direction;
};

// The first whole x at or right of the edge on row y: points from there on
// have the edge at their left or under them.
int64_t CrossingAt(const Edge& e, int y)
{
    const int64_t num = (int64_t(y) - e.y0) * e.dx;
    // Division truncates toward zero, which already rounds a negative quotient up.
    int64_t q = num / e.dy;
    if (num % e.dy != 0 && num > 0)
        ++q;
    return e.x0 + q;
}

}  // namespace

std::vector<Rect> PolygonRows(const std::vector<Point>& points, bool winding)
{
    std::vector<Rect> rows;
    if (points.size() < 3)
        return rows;
    std::vector<Edge> edges;
    edges.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        Point a = points[i], b = points[(i + 1) % points.size()];
        if (a.y == b.y)
            continue;
        int direction = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            direction = -1;
        }
        edges.push_back({a.x, a.y, int64_t(b.x) - a.x, int64_t(b.y) - a.y, a.y, b.y, direction});
    }
    if (edges.empty())
        return rows;
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.top < r.top; });
    int bottom = edges.front().bottom;
    for (const Edge& e : edges) bottom = std::max(bottom, e.bottom);

    std::vector<const Edge*> active;
    std::vector<std::pair<int64_t, int>> crossings;  // x, direction
    size_t next = 0;
    for (int y = edges.front().top; y < bottom; ++y) {
        while (next < edges.size() && edges[next].top <= y) active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->bottom <= y; }),
            active.end());
        if (active.empty()) {
            // Jump over a gap between parts of the polygon.
            if (next < edges.size())
                y = edges[next].top - 1;
            continue;
        }
        crossings.clear();
        for (const Edge* e : active) crossings.emplace_back(CrossingAt(*e, y), e->direction);
        std::sort(crossings.begin(), crossings.end());
        int count = 0;
        int64_t runStart = 0;
        bool inside = false;
        for (size_t k = 0; k < crossings.size();) {
            const int64_t x = crossings[k].first;
            for (; k < crossings.size() && crossings[k].first == x; ++k)
                count += winding ? crossings[k].second : 1;
            const bool now = winding ? count != 0 : (count & 1) != 0;
            if (now == inside)
                continue;
            if (now) {
                runStart = x;
            } else {
                rows.push_back({int(runStart), y, int(x), y + 1});
            }
            inside = now;
        }
    }
    return rows;
}

}  // namespace geo
