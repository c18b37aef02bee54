/*
 * Builds a reduced preview of a clipped source rectangle of a picture, with chosen regions painted
 * in flat colours. Prepare cuts the source into width x height boxes with edges on 1/256-pixel
 * steps. Through SumRows, band by band, it adds each source pixel into the one or two boxes it
 * overlaps in each direction: into per-box colour sums when no area covers it, or into the
 * covering area's per-box weight. Compose can run many times after one Prepare: it mixes each
 * area's colour in by weight and divides by the box's area.
 */
#include "ShownPicture.h"

#include <algorithm>

#include "RowBands.h"

namespace {

// The label of a source pixel that no area covers; area labels are uint8_t(k), so they stay
// distinct from it while kMaxAreas is at most 255.
constexpr uint8_t kNoArea = 0xFF;
constexpr int64_t kSub = ShownPicture::kSubPixels;
// A box's weight (its sides in sub-pixels multiplied) stays below 2^32.
constexpr int kMostReduction = 255;

// The edge of each of shownLength equal boxes over sourceLength pixels, in sub-pixels and rounded
// down: 10 pixels into 4 boxes gives 0, 640, 1280, 1920, 2560, boxes 2.5 pixels wide. The last
// edge is always exactly sourceLength * kSub.
std::vector<int64_t> Edges(int sourceLength, int shownLength)
{
    std::vector<int64_t> edges(size_t(shownLength) + 1);
    for (int i = 0; i <= shownLength; ++i) edges[size_t(i)] = int64_t(i) * sourceLength * kSub / shownLength;
    return edges;
}

// Where source pixel i (spanning i * kSub to (i + 1) * kSub) falls among the
// boxes: boxes are at least one pixel wide, so into one box or two.
ShownPicture::Share ShareOf(const std::vector<int64_t>& edges, int i)
{
    const int64_t from = int64_t(i) * kSub;
    // Take the last edge at or before the pixel's start. With the edges above, pixel 2 starts at
    // 512 in box 0, which ends at 640, so its weight is 128 and the other 128 go to box 1. The
    // last pixel ends on the last edge, so it never spills past the last box.
    const int first = int(std::upper_bound(edges.begin(), edges.end(), from) - edges.begin()) - 1;
    return {first, uint32_t(std::min(edges[size_t(first) + 1], from + kSub) - from)};
}

}  // namespace

// Emptied counts_ entries mark areas that paint nothing, which Compose skips, and the released
// shown_ makes Compose return at once.
void ShownPicture::Clear()
{
    width_ = height_ = 0;
    columnEdges_.clear();
    rowEdges_.clear();
    columns_.clear();
    sums_.clear();
    for (auto& c : counts_) c.clear();
    shown_.Release();
}

void ShownPicture::Prepare(const geo::Image& picture, const std::vector<const geo::Region*>& areas,
    const geo::Rect& source, int width, int height)
{
    Clear();
    // An empty clipped source, an invalid picture or a non-positive view returns with everything
    // cleared.
    source_ = {std::max(source.left, 0), std::max(source.top, 0), std::min(source.right, picture.Width()),
        std::min(source.bottom, picture.Height())};
    if (!picture.IsValid() || source_.Width() <= 0 || source_.Height() <= 0 || width <= 0 || height <= 0)
        return;
    // Keeping one shown pixel per source pixel at most keeps boxes at least a pixel wide, so a
    // pixel splits between at most two boxes. Keeping at least ceil(source / 255) keeps boxes at
    // most 255 pixels, and 65280 x 65280 sub-pixels fits in uint32_t. A 1000-pixel source asked
    // for 2 columns gets 4.
    width_ = std::clamp(width, (source_.Width() + kMostReduction - 1) / kMostReduction, source_.Width());
    height_ = std::clamp(height, (source_.Height() + kMostReduction - 1) / kMostReduction, source_.Height());
    columnEdges_ = Edges(source_.Width(), width_);
    rowEdges_ = Edges(source_.Height(), height_);
    columns_.resize(size_t(source_.Width()));
    // Column shares are computed once here; row weights are worked out per row in SumRows from
    // rowEdges_.
    for (int i = 0; i < source_.Width(); ++i) columns_[size_t(i)] = ShareOf(columnEdges_, i);
    const size_t shownPixels = size_t(width_) * size_t(height_);
    sums_.assign(shownPixels * 3, 0);
    // Each area's rectangles once, top to bottom, for every band to walk.
    std::vector<std::vector<geo::Rect>> rects(kMaxAreas);
    // Areas past kMaxAreas, null or empty areas, and areas whose bounds miss the source get no
    // rectangles and no count buffer, so they never label a pixel.
    for (size_t k = 0; k < areas.size() && k < size_t(kMaxAreas); ++k) {
        if (!areas[k] || areas[k]->IsEmpty())
            continue;
        const geo::Rect b = areas[k]->Bounds();
        if (b.right <= source_.left || b.left >= source_.right || b.bottom <= source_.top || b.top >= source_.bottom)
            continue;
        rects[k] = areas[k]->Rects();
        counts_[k].assign(shownPixels, 0);
    }
    // The second argument is the number of source pixels per shown row. Each band's SumRows writes
    // only the sums_ and counts_ rows of its own shown rows.
    ForRowBands(height_, int64_t(source_.Width()) * source_.Height() / height_,
        [&](int top, int bottom) { SumRows(picture, rects, top, bottom); });
    // shown_ is created only after summing, and Compose checks its validity.
    shown_.Create(width_, height_);
}

// Shown rows top..bottom: every source row under them is labelled with the
// area that paints each pixel (the last one wins), then summed or counted with
// its share of the box. A source row on the edge between two shown rows is
// read for each of them, so bands never write the same row.
void ShownPicture::SumRows(
    const geo::Image& picture, const std::vector<std::vector<geo::Rect>>& rects, int top, int bottom)
{
    const int sourceWidth = source_.Width();
    std::vector<uint8_t> labels(static_cast<size_t>(sourceWidth));
    // Per area, the first rectangle that does not end above the row.
    std::array<size_t, kMaxAreas> next{};
    // Each area's cursor starts at the first source row this band reads, found by binary search.
    // The search needs each area's rectangles ordered so those ending at or above a row come
    // first, as a top-to-bottom list gives.
    const int firstRow = source_.top + int(rowEdges_[size_t(top)] / kSub);
    for (size_t k = 0; k < size_t(kMaxAreas); ++k) {
        next[k] = size_t(std::partition_point(rects[k].begin(), rects[k].end(), [&](const geo::Rect& r) {
            return r.bottom <= firstRow;
        }) - rects[k].begin());
    }
    for (int y = top; y < bottom; ++y) {
        uint64_t* sums = sums_.data() + size_t(y) * size_t(width_) * 3;
        std::array<uint32_t*, kMaxAreas> counts{};
        for (size_t k = 0; k < size_t(kMaxAreas); ++k)
            counts[k] = counts_[k].empty() ? nullptr : counts_[k].data() + size_t(y) * size_t(width_);
        const int64_t boxTop = rowEdges_[size_t(y)], boxBottom = rowEdges_[size_t(y) + 1];
        // Every source row overlapping the box, weighted by its overlap: shown row 1 over edges
        // 640..1280 reads row 2 with weight 128 and rows 3 and 4 with 256 each, 640 in all.
        for (int row = int(boxTop / kSub); int64_t(row) * kSub < boxBottom; ++row) {
            const uint32_t rowWeight =
                uint32_t(std::min(boxBottom, int64_t(row + 1) * kSub) - std::max(boxTop, int64_t(row) * kSub));
            const int sy = source_.top + row;
            std::fill(labels.begin(), labels.end(), kNoArea);
            bool anyArea = false;
            // Areas go in index order, so a later area's label overwrites an earlier one. Cursors
            // only move forward, as sy rises through the band. Each rectangle that starts at or
            // above sy and still covers it labels its span clipped to the source.
            for (size_t k = 0; k < size_t(kMaxAreas); ++k) {
                const std::vector<geo::Rect>& list = rects[k];
                while (next[k] < list.size() && list[next[k]].bottom <= sy) ++next[k];
                for (size_t i = next[k]; i < list.size() && list[i].top <= sy; ++i) {
                    const int left = std::max(list[i].left, source_.left) - source_.left;
                    const int right = std::min(list[i].right, source_.right) - source_.left;
                    if (list[i].bottom <= sy || left >= right)
                        continue;
                    std::fill(labels.begin() + left, labels.begin() + right, uint8_t(k));
                    anyArea = true;
                }
            }
            const uint32_t* pixels = picture.Row(sy) + source_.left;
            for (int x = 0; x < sourceWidth; ++x) {
                const Share share = columns_[size_t(x)];
                // A pixel's weight in its box is its column share times the row weight. beyond
                // falls into the next box to the right and is zero when the pixel lies wholly in
                // one box.
                const uint32_t here = share.weight * rowWeight, beyond = (uint32_t(kSub) - share.weight) * rowWeight;
                // A labelled pixel adds only weight to its area's counts, because Compose supplies
                // the colour. counts[label] is not null here, since only areas given a count
                // buffer have rectangles.
                if (anyArea && labels[size_t(x)] != kNoArea) {
                    uint32_t* c = counts[labels[size_t(x)]] + share.first;
                    c[0] += here;
                    if (beyond)
                        c[1] += beyond;
                    continue;
                }
                const uint32_t px = pixels[x];
                // The channels are split in the byte order Compose uses for area colours, so both
                // add into the same slots.
                const uint64_t b = px & 0xFF, g = (px >> 8) & 0xFF, r = (px >> 16) & 0xFF;
                uint64_t* s = sums + size_t(share.first) * 3;
                s[0] += here * b;
                s[1] += here * g;
                s[2] += here * r;
                // s[3..5] are the next box's sums in the same shown row.
                if (beyond) {
                    s[3] += beyond * b;
                    s[4] += beyond * g;
                    s[5] += beyond * r;
                }
            }
        }
    }
}

const geo::Image& ShownPicture::Compose(const uint32_t* colours)
{
    // An empty or cleared preparation returns the empty image.
    if (!shown_.IsValid())
        return shown_;
    // The areas that paint anything shown, with their channels in the picture's order.
    std::array<int, kMaxAreas> active{};
    std::array<std::array<uint32_t, 3>, kMaxAreas> channels{};
    int activeCount = 0;
    // colours is read only at the indices of areas given a count buffer in Prepare. Each colour
    // passes through geo::Image::ToPixel to match the picture's byte layout.
    for (int k = 0; k < kMaxAreas; ++k) {
        if (counts_[size_t(k)].empty())
            continue;
        const uint32_t px = geo::Image::ToPixel(colours[k]);
        channels[size_t(activeCount)] = {px & 0xFF, (px >> 8) & 0xFF, (px >> 16) & 0xFF};
        active[size_t(activeCount++)] = k;
    }
    ForRowBands(height_, int64_t(width_) * (activeCount + 1), [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            const uint64_t boxHeight = uint64_t(rowEdges_[size_t(y) + 1] - rowEdges_[size_t(y)]);
            uint32_t* out = shown_.Row(y);
            const size_t rowStart = size_t(y) * size_t(width_);
            for (int x = 0; x < width_; ++x) {
                const size_t i = rowStart + size_t(x);
                const uint64_t* s = sums_.data() + i * 3;
                uint64_t b = s[0], g = s[1], r = s[2];
                for (int a = 0; a < activeCount; ++a) {
                    const uint64_t n = counts_[size_t(active[size_t(a)])][i];
                    b += n * channels[size_t(a)][0];
                    g += n * channels[size_t(a)][1];
                    r += n * channels[size_t(a)][2];
                }
                // The weights added into a box total its area in squared sub-pixels, so dividing
                // by that area averages, and adding half rounds to nearest. A 640 x 640 box of
                // pixels all 100 sums to 100 x 409600 and gives 100.
                const uint64_t box = boxHeight * uint64_t(columnEdges_[size_t(x) + 1] - columnEdges_[size_t(x)]);
                const uint64_t half = box / 2;
                // Shown pixels are always opaque.
                out[x] = 0xFF000000u | uint32_t((r + half) / box) << 16 | uint32_t((g + half) / box) << 8 |
                    uint32_t((b + half) / box);
            }
        }
    });
    return shown_;
}
