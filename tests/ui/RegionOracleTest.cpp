// The geometry library's Region against QRegion, which held the program's
// regions before: every shape is built both ways and must cover the same
// pixels, so places files, hit tests and picture areas stay as they were.
#include <gtest/gtest.h>

#include <QPolygon>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ui/RegionQt.h"

using geo::Point;
using geo::Rect;
using geo::Region;

namespace {

// One shape made both ways.
struct Both {
    // The same input built as a geo::Region and as a QRegion.
    Region ours;
    QRegion qt;
};

// Rect takes right and bottom, while QRegion takes width and height. An empty or inverted
// rectangle is handed to Qt as an empty QRegion, so both sides start with no pixels.
Both MakeRect(int left, int top, int right, int bottom)
{
    const Rect r{left, top, right, bottom};
    return {Region(r), r.IsEmpty() ? QRegion() : QRegion(left, top, right - left, bottom - top)};
}

// The flag picks the winding rule for both sides, and Qt::OddEvenFill otherwise.
Both MakePolygon(const std::vector<Point>& points, bool winding)
{
    QPolygon polygon;
    for (const Point& p : points) polygon << QPoint(p.x, p.y);
    return {Region::FromPolygon(points, winding), QRegion(polygon, winding ? Qt::WindingFill : Qt::OddEvenFill)};
}

// Any operator other than '|', '&' or '-' means xor.
Both Apply(const Both& a, const Both& b, char op)
{
    switch (op) {
    case '|': return {a.ours | b.ours, a.qt.united(b.qt)};
    case '&': return {a.ours & b.ours, a.qt.intersected(b.qt)};
    case '-': return {a.ours - b.ours, a.qt.subtracted(b.qt)};
    default: return {a.ours ^ b.ours, a.qt.xored(b.qt)};
    }
}

// Qt's side is scaled by mapping through QTransform::fromScale; a negative factor mirrors the
// shape around the origin on both sides.
Both Scale(const Both& a, double sx, double sy)
{
    return {a.ours.Scaled(sx, sy), QTransform::fromScale(sx, sy).map(a.qt)};
}

// Takes the pair by value, so the caller's shape stays unmoved.
Both Move(Both a, int dx, int dy)
{
    a.ours.Offset(dx, dy);
    a.qt.translate(dx, dy);
    return a;
}

// Empty when both cover the same pixels and our rectangles are in order;
// otherwise what differs first.
std::string Mismatch(const Both& b)
{
    // The first check is the rectangle list's form. It must hold no empty rectangles. Within a
    // band (same top and bottom), each rectangle must start strictly right of the previous one;
    // for example, {0, 0, 10, 5} followed by {10, 0, 20, 5} is rejected as touching, because they
    // should have been merged. A new band must not start above the previous band's bottom.
    const std::vector<Rect> rects = b.ours.Rects();
    for (size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].IsEmpty())
            return "empty rectangle in the list";
        if (i > 0) {
            const Rect& p = rects[i - 1];
            const bool sameBand = p.top == rects[i].top && p.bottom == rects[i].bottom;
            if (sameBand ? p.right >= rects[i].left : p.bottom > rects[i].top)
                return "rectangles out of order or touching at " + std::to_string(i);
        }
    }
    const Rect box = b.ours.Bounds();
    const QRect qbox = b.qt.boundingRect();
    // Emptiness is compared before the bounds, and two empty regions count as a match.
    if (box.IsEmpty() != b.qt.isEmpty())
        return "one is empty";
    if (box.IsEmpty())
        return {};
    // Qt's box is turned from width and height into right and bottom before comparing.
    if (box != Rect{qbox.left(), qbox.top(), qbox.left() + qbox.width(), qbox.top() + qbox.height()})
        return "bounds differ";
    // The pixels of our rectangles, counted, against both Contains.
    std::vector<int> cover(size_t(box.Width()) * size_t(box.Height()), 0);
    for (const Rect& r : rects) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) ++cover[size_t(y - box.top) * size_t(box.Width()) + size_t(x - box.left)];
    }
    // The scan runs one pixel past the box on every side, so pixels just outside must be absent
    // from both regions.
    for (int y = box.top - 1; y <= box.bottom; ++y) {
        for (int x = box.left - 1; x <= box.right; ++x) {
            const bool inBox = box.Contains({x, y});
            const int n = inBox ? cover[size_t(y - box.top) * size_t(box.Width()) + size_t(x - box.left)] : 0;
            const bool qt = b.qt.contains(QPoint(x, y));
            // A pixel fails when our rectangles overlap there, or when the rectangle count, our
            // Contains and Qt's contains do not all agree.
            if (n > 1 || (n == 1) != qt || b.ours.Contains({x, y}) != qt)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
        }
    }
    return {};
}

// Compares the exact cut into rectangles. It only feeds a count, because equal pixel sets may be
// cut differently.
bool SameRectList(const Both& b)
{
    const std::vector<Rect> ours = b.ours.Rects();
    std::vector<Rect> qt;
    for (const QRect& r : b.qt) qt.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return ours == qt;
}

TEST(RegionOracle, TableOfShapes)
{
    const Both square = MakeRect(0, 0, 10, 10);
    const Both beside = MakeRect(10, 0, 20, 10);
    const Both below = MakeRect(0, 10, 10, 20);
    const Both overlap = MakeRect(5, 5, 15, 15);
    const Both inner = MakeRect(3, 3, 7, 7);
    // A five-pointed star whose edges cross: even-odd leaves its centre pentagon empty, and
    // winding fills it.
    const Both star = MakePolygon({{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}}, false);
    const Both starWinding = MakePolygon({{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}}, true);
    const Both bowtie = MakePolygon({{0, 0}, {20, 20}, {20, 0}, {0, 20}}, false);
    // The square is traversed twice, so every inner point has winding number 2. Winding fills it;
    // even-odd sees an even count and leaves it empty.
    const Both twiceRound = MakePolygon({{0, 0}, {12, 0}, {12, 12}, {0, 12}, {0, 0}, {12, 0}, {12, 12}, {0, 12}}, true);
    const struct {
        const char* name;
        Both shape;
    } cases[] = {
        {"empty rect", MakeRect(4, 4, 4, 9)},
        {"inverted rect", MakeRect(9, 9, 2, 2)},
        {"rect", square},
        {"rect at negative coordinates", MakeRect(-30, -7, -2, 5)},
        {"union side by side", Apply(square, beside, '|')},
        {"union one above the other", Apply(square, below, '|')},
        {"union overlapping", Apply(square, overlap, '|')},
        {"intersection", Apply(square, overlap, '&')},
        {"difference leaving a hole", Apply(square, inner, '-')},
        {"xor", Apply(square, overlap, '^')},
        {"xor with itself", Apply(square, square, '^')},
        {"intersection of apart rects", Apply(square, MakeRect(50, 50, 60, 60), '&')},
        {"triangle", MakePolygon({{0, 0}, {20, 0}, {0, 20}}, false)},
        {"triangle point down", MakePolygon({{0, 0}, {21, 0}, {10, 17}}, false)},
        {"polygon with a rect's corners", MakePolygon({{2, 3}, {12, 3}, {12, 9}, {2, 9}}, false)},
        {"rect polygon closed twice", MakePolygon({{2, 3}, {12, 3}, {12, 9}, {2, 9}, {2, 3}}, false)},
        {"rect polygon given backwards", MakePolygon({{2, 9}, {12, 9}, {12, 3}, {2, 3}}, true)},
        {"two points", MakePolygon({{0, 0}, {10, 10}}, false)},
        {"flat polygon", MakePolygon({{0, 5}, {10, 5}, {20, 5}}, false)},
        {"steep thin sliver", MakePolygon({{0, 0}, {1, 40}, {2, 0}}, false)},
        {"star even-odd", star},
        {"star winding", starWinding},
        {"bow tie", bowtie},
        {"square wound twice, winding", twiceRound},
        {"square wound twice, even-odd", MakePolygon({{0, 0}, {12, 0}, {12, 12}, {0, 12}, {0, 0}, {12, 0}, {12, 12}, {0, 12}}, false)},
        {"star minus its winding fill", Apply(starWinding, star, '-')},
        {"bow tie in a rect", Apply(bowtie, inner, '&')},
        {"scaled by halves", Scale(Apply(square, overlap, '|'), 0.5, 0.5)},
        {"scaled by 1.5", Scale(star, 1.5, 1.5)},
        {"scaled by a third", Scale(Apply(square, inner, '-'), 1.0 / 3, 0.7)},
        {"scaled by -1.25 across", Scale(Move(bowtie, -7, 3), -1.25, 0.8)},
        {"scaled by -0.5 down", Scale(starWinding, 1.1, -0.5)},
        {"scaled to nothing", Scale(square, 0.01, 0.01)},
        {"scaled by zero", Scale(square, 0.0, 1.0)},
        {"offset", Move(Apply(square, inner, '-'), -13, 21)},
    };
    // The case name is printed with any mismatch.
    for (const auto& c : cases) EXPECT_EQ(Mismatch(c.shape), "") << c.name;
}

// Random shapes from a fixed seed: rectangles and polygons (self-crossing ones
// among them, both fill rules) combined, moved and scaled.
TEST(RegionOracle, RandomShapes)
{
    // A fixed seed gives the same 400 shapes on every run, so a failing case number can be
    // reproduced.
    std::mt19937 random(20261213);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto randomRect = [&] {
        const int x = between(-40, 40), y = between(-40, 40);
        // Width and height may be 0, so some rectangles come out empty.
        return MakeRect(x, y, x + between(0, 30), y + between(0, 30));
    };
    auto randomPolygon = [&] {
        std::vector<Point> points(size_t(between(3, 9)));
        for (Point& p : points) p = {between(-30, 50), between(-30, 50)};
        // Three to nine random points may cross themselves, and the fill rule is chosen at random.
        return MakePolygon(points, between(0, 1) == 1);
    };
    const double factors[] = {0.1, 0.25, 1.0 / 3, 0.5, 0.7, 0.75, 1.25, 1.5, 2.0, 2.5, 3.0, -0.5, -1.5};
    const char ops[] = {'|', '&', '-', '^'};
    int sameRectLists = 0;
    const int kCases = 400;
    for (int i = 0; i < kCases; ++i) {
        // One shape in three starts as a rectangle.
        Both shape = between(0, 2) == 0 ? randomRect() : randomPolygon();
        for (int steps = between(0, 4); steps > 0; --steps) {
            // Of the six outcomes, 0 scales, 1 moves, 2 combines with a polygon, and 3 to 5
            // combine with a rectangle.
            switch (between(0, 5)) {
            // The indices 0..12 reach all 13 factors, negative ones included.
            case 0: shape = Scale(shape, factors[between(0, 12)], factors[between(0, 12)]); break;
            case 1: shape = Move(shape, between(-20, 20), between(-20, 20)); break;
            case 2: shape = Apply(shape, randomPolygon(), ops[between(0, 3)]); break;
            default: shape = Apply(shape, randomRect(), ops[between(0, 3)]); break;
            }
        }
        const std::string mismatch = Mismatch(shape);
        // The assert stops at the first mismatch, so the output names one case.
        ASSERT_EQ(mismatch, "") << "case " << i;
        sameRectLists += SameRectList(shape) ? 1 : 0;
    }
    // Both cover the same pixels; how often they also cut them into the same
    // rectangles (QRegion sometimes leaves bands with equal runs apart).
    RecordProperty("SameRectLists", sameRectLists);
    // Printed so the count is seen in plain test output and not only as a recorded property.
    std::printf("same rectangle lists in %d of %d shapes\n", sameRectLists, kCases);
}

// Region equality compares the set of pixels, not how the region is cut into rectangles.
TEST(RegionOracle, EqualityIsBySetOfPixels)
{
    // The same square built from two halves, from per-row runs and whole.
    const Region halves = Region(Rect{0, 0, 10, 5}) | Region(Rect{0, 5, 10, 10});
    std::vector<Rect> rows;
    for (int y = 0; y < 10; ++y) rows.push_back({0, y, 10, y + 1});
    EXPECT_EQ(halves, Region(Rect{0, 0, 10, 10}));
    EXPECT_EQ(Region::FromRects(rows), Region(Rect{0, 0, 10, 10}));
    // Ten one-row rectangles with equal runs merge into a single rectangle.
    EXPECT_EQ(Region::FromRects(rows).Rects().size(), 1u);
    EXPECT_FALSE(halves == Region(Rect{0, 0, 10, 9}));
    EXPECT_EQ(Region() - halves, Region());
}

// The expected region is built by uniting the rectangles one at a time. Qt's side skips empty
// ones, including the inverted {9, 9, 1, 1}.
TEST(RegionOracle, FromRectsUnitesRectanglesInAnyOrder)
{
    // A places file may hold rectangles that overlap or come out of order.
    const struct {
        const char* name;
        std::vector<Rect> rects;
    } cases[] = {
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}},
        {"bottom first", {{0, 10, 10, 20}, {0, 0, 10, 10}}},
        {"right first in a band", {{20, 0, 30, 5}, {0, 0, 10, 5}}},
        {"touching in a band", {{0, 0, 10, 5}, {10, 0, 20, 5}}},
        {"bands of different height", {{0, 0, 10, 5}, {20, 0, 30, 8}}},
        {"with empty ones", {{3, 3, 3, 3}, {0, 0, 4, 4}, {9, 9, 1, 1}}},
    };
    for (const auto& c : cases) {
        Region expected;
        QRegion qt;
        for (const Rect& r : c.rects) {
            expected = expected | Region(r);
            if (!r.IsEmpty())
                qt += QRect(r.left, r.top, r.Width(), r.Height());
        }
        const Region built = Region::FromRects(c.rects);
        EXPECT_EQ(built, expected) << c.name;
        EXPECT_EQ(Mismatch({built, qt}), "") << c.name;
    }
}

// Converting our region to a QRegion keeps its pixels, and converting Qt's region back gives a
// region equal to ours.
TEST(RegionOracle, QRegionConversionKeepsThePixels)
{
    const Both shape = Apply(MakePolygon({{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}}, false), MakeRect(2, 2, 6, 30), '^');
    EXPECT_EQ(Mismatch({shape.ours, ui::ToQRegion(shape.ours)}), "");
    EXPECT_EQ(ui::FromQRegion(shape.qt), shape.ours);
    EXPECT_TRUE(ui::ToQRegion(Region()).isEmpty());
}

}  // namespace
