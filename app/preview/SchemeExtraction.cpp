/*
 * Reduces a picture's pixels, or a drawing's visible object areas, to weighted colours, then
 * clusters them in Lab with weighted k-means. PictureColours or DrawingColours produce the
 * ColourWeight list. ClusterColours seeds clusters with Seed, repeats Assign until no point
 * changes cluster or the iteration cap is hit, then lets MergeNear join clusters closer than
 * kMergeDeltaE. Each output colour is the weighted mean of its members' RGB, not a conversion back
 * from Lab. OrderAsPlaces rearranges a result by the same luminance order the scheme places use.
 */
#include "SchemeExtraction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "MetaDocument.h"
#include "MonitorState.h"
#include "SchemePlaces.h"

namespace {

constexpr int kMaxIterations = 40;
constexpr uint32_t kSeed = 20240917u;

// One weighted input colour: its Lab coordinates, used for distances, and its red, green and blue
// values (0..255), used to average the output colour.
struct Point {
    std::array<double, 3> lab;
    double rgb[3];
    double weight;
};

// A cluster's centroid in lab and the weighted sums of its members. lab changes only in Settle, so
// the sums can be rebuilt while lab still holds the previous centroid.
struct Cluster {
    std::array<double, 3> lab{};
    double labSum[3] = {0, 0, 0};
    double rgbSum[3] = {0, 0, 0};
    double weight = 0;

    void Add(const Point& p)
    {
        for (int c = 0; c < 3; ++c) {
            labSum[c] += p.lab[size_t(c)] * p.weight;
            rgbSum[c] += p.rgb[c] * p.weight;
        }
        weight += p.weight;
    }
    void Absorb(const Cluster& o)
    {
        for (int c = 0; c < 3; ++c) {
            labSum[c] += o.labSum[c];
            rgbSum[c] += o.rgbSum[c];
        }
        weight += o.weight;
        Settle();
    }
    void Settle()
    {
        // A cluster with no weight keeps its old centroid rather than dividing by zero.
        if (weight > 0)
            for (int c = 0; c < 3; ++c) lab[size_t(c)] = labSum[c] / weight;
    }
    // Clears the sums but keeps lab, which Assign still needs as the centroid to measure points
    // against.
    void Reset()
    {
        std::fill(std::begin(labSum), std::end(labSum), 0.0);
        std::fill(std::begin(rgbSum), std::end(rgbSum), 0.0);
        weight = 0;
    }
};

double Distance2(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

uint32_t ToColour(const double rgb[3])
{
    // Each channel is rounded and clamped to 0..255; rgb[0] (red) goes to the low byte.
    auto channel = [](double v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    return channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
}

// k-means++ seeding: each seed is drawn with a chance proportional to its
// weight times its squared distance from the seeds taken so far; colours
// within the merge distance of a seed are never drawn, so seeds stay apart.
// The generator and its use are fixed, so the draw is the same every run.
std::vector<Cluster> Seed(const std::vector<Point>& points, int count)
{
    std::mt19937 generator(kSeed);
    const double merge2 = kMergeDeltaE * kMergeDeltaE;
    // Squared Lab distance from each point to its nearest seed so far, starting far beyond the 1e6
    // cap.
    std::vector<double> nearest(points.size(), 1e300);
    std::vector<Cluster> clusters;
    while (int(clusters.size()) < count) {
        double total = 0;
        // Points within merge distance of a seed get no chance, and that includes the seeds
        // themselves at distance 0. The cap means the first draw, when every distance is 1e300, is
        // weighted by weight alone.
        for (size_t i = 0; i < points.size(); ++i)
            if (nearest[i] >= merge2)
                total += points[i].weight * std::min(nearest[i], 1e6);
        // Every remaining point lies within merge distance of a seed, so fewer than count seeds
        // come back.
        if (total <= 0)
            break;
        // The generator's raw output, not a library distribution, keeps the draw
        // the same on every standard library.
        double target = double(generator()) / 4294967296.0 * total;
        // target is uniform in [0, total); subtracting each eligible point's share stops at the
        // point whose share spans it. chosen is set on every eligible point passed, so if rounding
        // never takes target below zero the last eligible point is chosen. Because total > 0, at
        // least one point is eligible.
        size_t chosen = points.size();
        for (size_t i = 0; i < points.size(); ++i) {
            if (nearest[i] < merge2)
                continue;
            chosen = i;
            target -= points[i].weight * std::min(nearest[i], 1e6);
            if (target < 0)
                break;
        }
        Cluster c;
        c.lab = points[chosen].lab;
        clusters.push_back(c);
        // Each point's nearest distance now includes the new seed, which reshapes the next draw.
        for (size_t i = 0; i < points.size(); ++i) nearest[i] = std::min(nearest[i], Distance2(points[i].lab, c.lab));
    }
    return clusters;
}

// One k-means pass: each point goes to the nearest centroid, the lower index on a tie. Then sums
// are rebuilt, empty clusters are dropped and centroids move to their members' weighted mean Lab.
// owner starts at -1, so the first pass always reports a move.
void Assign(const std::vector<Point>& points, std::vector<Cluster>& clusters, std::vector<int>& owner, bool& moved)
{
    moved = false;
    for (Cluster& c : clusters) c.Reset();
    for (size_t i = 0; i < points.size(); ++i) {
        int best = 0;
        double bestDistance = 1e300;
        for (size_t k = 0; k < clusters.size(); ++k) {
            const double d = Distance2(points[i].lab, clusters[k].lab);
            if (d < bestDistance) {
                bestDistance = d;
                best = int(k);
            }
        }
        if (owner[i] != best) {
            owner[i] = best;
            moved = true;
        }
        clusters[size_t(best)].Add(points[i]);
    }
    // Dropping empty clusters keeps every later division by a cluster's weight nonzero.
    std::erase_if(clusters, [](const Cluster& c) { return c.weight <= 0; });
    for (Cluster& c : clusters) c.Settle();
}

// Joins the closest pair below the merge distance until none is left.
void MergeNear(std::vector<Cluster>& clusters)
{
    const double merge2 = kMergeDeltaE * kMergeDeltaE;
    for (;;) {
        size_t a = 0, b = 0;
        double closest = merge2;
        for (size_t i = 0; i < clusters.size(); ++i)
            for (size_t j = i + 1; j < clusters.size(); ++j)
                if (const double d = Distance2(clusters[i].lab, clusters[j].lab); d < closest) {
                    closest = d;
                    a = i;
                    b = j;
                }
        // Only pairs strictly closer than the merge distance qualify; when none does, a and b both
        // stay 0 and the loop ends.
        if (a == b)
            return;
        // Absorb adds b's sums and recomputes a's centroid, so the next scan measures against the
        // merged colour.
        clusters[a].Absorb(clusters[b]);
        clusters.erase(clusters.begin() + std::ptrdiff_t(b));
    }
}

}  // namespace

std::vector<ColourWeight> PictureColours(const geo::Image& picture)
{
    if (!picture.IsValid())
        return {};
    const int64_t w = picture.Width(), h = picture.Height();
    // The stride grows until the grid holds at most the budget. For 1024 x 1024, step 1 gives
    // 1048576 samples and step 2 gives 512 x 512 = 262144, so every second pixel of every second
    // row is read.
    int64_t step = 1;
    while ((w / step) * (h / step) > kSampleBudget) ++step;
    struct Bin {
        uint64_t sum[3] = {0, 0, 0};
        uint64_t count = 0;
    };
    std::vector<Bin> bins(1 << 15);
    // Sampling starts half a step in, so each sample sits inside its step x step cell rather than
    // on its corner.
    for (int64_t y = step / 2; y < h; y += step) {
        const uint32_t* row = picture.Row(int(y));
        for (int64_t x = step / 2; x < w; x += step) {
            const uint32_t px = row[x];
            const uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            // The top five bits of each channel form a 15-bit bin index: r 200, g 100, b 50 give
            // 25<<10 | 12<<5 | 6 = 25990.
            Bin& bin = bins[(r >> 3) << 10 | (g >> 3) << 5 | b >> 3];
            bin.sum[0] += r;
            bin.sum[1] += g;
            bin.sum[2] += b;
            ++bin.count;
        }
    }
    std::vector<ColourWeight> out;
    for (const Bin& bin : bins) {
        if (bin.count == 0)
            continue;
        // Each occupied bin becomes its members' mean colour, weighted by how many samples fell in
        // it.
        const double rgb[3] = {double(bin.sum[0]) / double(bin.count), double(bin.sum[1]) / double(bin.count),
            double(bin.sum[2]) / double(bin.count)};
        out.push_back({ToColour(rgb), double(bin.count)});
    }
    return out;
}

std::vector<ColourWeight> DrawingColours(const MetaDocument& drawing)
{
    std::vector<ColourWeight> out;
    geo::Region covered;
    const auto& objects = drawing.Objects();
    // Later objects are drawn over earlier ones: walk back from the top.
    for (size_t i = objects.size(); i-- > 0;) {
        // An object counts only where nothing later covers it. covered grows before the colour
        // check, so an object without a colour still hides what lies beneath it.
        const geo::Region visible = objects[i].region - covered;
        covered = covered | objects[i].region;
        const geo::Colour colour = drawing.CurrentColourOf(int(i));
        if (colour == geo::kInvalidColour)
            continue;
        double area = 0;
        for (const geo::Rect& r : visible.Rects()) area += double(r.Width()) * double(r.Height());
        if (area > 0)
            out.push_back({colour, area});
    }
    // Back to drawing order, bottom object first.
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<ExtractedColour> ClusterColours(
    const std::vector<ColourWeight>& colours, int count, const MonitorState& monitor)
{
    count = std::clamp(count, 1, kPlaceCount);
    std::vector<Point> points;
    points.reserve(colours.size());
    double total = 0;
    for (const ColourWeight& c : colours) {
        if (c.weight <= 0)
            continue;
        // Lab comes from the monitor model; the RGB triple is read from 0x00BBGGRR, with red taken
        // from the low byte.
        points.push_back({monitor.Lab(c.colour),
            {double(c.colour & 0xFF), double((c.colour >> 8) & 0xFF), double((c.colour >> 16) & 0xFF)}, c.weight});
        total += c.weight;
    }
    if (points.empty())
        return {};
    std::vector<Cluster> clusters = Seed(points, count);
    std::vector<int> owner(points.size(), -1);
    bool moved = true;
    // The loop runs at least once, since moved starts true, so empty seeds are dropped before the
    // weights are divided by below.
    for (int i = 0; i < kMaxIterations && moved; ++i) Assign(points, clusters, owner, moved);
    MergeNear(clusters);

    std::vector<ExtractedColour> out;
    for (const Cluster& c : clusters) {
        // The colour is the weighted mean of the members' original RGB. The share is the cluster's
        // weight over all positive weights, so the shares sum to 1.
        const double rgb[3] = {c.rgbSum[0] / c.weight, c.rgbSum[1] / c.weight, c.rgbSum[2] / c.weight};
        out.push_back({ToColour(rgb), c.weight / total});
    }
    // The sort is stable, so clusters with equal shares keep their seeding order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.share > b.share; });
    return out;
}

void OrderAsPlaces(std::vector<ExtractedColour>& colours, int colourOrder, const MonitorState& monitor)
{
    std::stable_sort(colours.begin(), colours.end(), [](const auto& a, const auto& b) { return a.share > b.share; });
    std::vector<uint32_t> values;
    for (const ExtractedColour& c : colours) values.push_back(c.colour);
    // LuminanceOrder clamps the count to kPlaceCount, so colours beyond that many largest shares
    // are dropped. The rest follow the indices it returns.
    const std::vector<int> order = LuminanceOrder(values.data(), int(values.size()), colourOrder, monitor);
    std::vector<ExtractedColour> ordered;
    for (int i : order) ordered.push_back(colours[size_t(i)]);
    colours = std::move(ordered);
}
