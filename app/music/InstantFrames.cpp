/*
 * Stores each received frame and lays out the one that the position and offset pick, as stripes or
 * tiles. Layout and HitItem share one computation, so a hit names the item drawn under the point;
 * a new frame or a clear drops the selection.
 */
#include "InstantFrames.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
uint32_t Packed(const InstantItem& item)
{
    return item.red | (item.green << 8) | (static_cast<uint32_t>(item.blue) << 16);
}
}  // namespace

void InstantFrames::SetVoices(const InstantItem* items, int count)
{
    selected_ = -1;
    count = std::clamp(count, 0, kMaxItems);
    frames_.emplace_back(items, items + count);
}

void InstantFrames::Clear()
{
    frames_.clear();
    selected_ = -1;
}

bool InstantFrames::SetStyle(int stripes)
{
    const int value = stripes ? 1 : 0;
    return std::exchange(style_, value) != value;
}

bool InstantFrames::SetPosition(float where)
{
    // Only strictly inside (0, 1); 0, 1 and NaN are refused.
    if (!(where > 0 && where < 1) || where == position_)
        return false;
    position_ = where;
    return true;
}

int InstantFrames::ShownFrame() const
{
    // With 10 frames the default position gives index 9, the newest; an offset of -3 shows frame
    // 6.
    const long index = static_cast<long>(static_cast<double>(Count()) * position_) + offset_;
    return index >= 0 && index < Count() ? static_cast<int>(index) : -1;
}

const std::vector<InstantItem>* InstantFrames::Shown() const
{
    const int index = ShownFrame();
    return index < 0 ? nullptr : &frames_[static_cast<size_t>(index)];
}

int InstantFrames::TileStep(int width, int height)
{
    // For a 398 x 190 client: 400 x 192 / 48 = 1600, so the step is 40.
    const double area = static_cast<double>(width + 2) * (height + 2) / kMaxItems;
    return std::max(3, static_cast<int>(std::sqrt(std::max(area, 0.0))));
}

std::vector<InstantFrames::Cell> InstantFrames::Layout(int width, int height) const
{
    std::vector<Cell> cells;
    const std::vector<InstantItem>* frame = Shown();
    if (!frame || width <= 0 || height <= 0)
        return cells;
    const int n = static_cast<int>(frame->size());
    if (style_) {
        long sum = 0;
        for (const InstantItem& item : *frame) sum += item.level;
        if (sum == 0)
            return cells;
        long before = 0;
        for (int i = 0; i < n; ++i) {
            // Edges come from the running sum, so the last stripe ends exactly at width; a level
            // too small to span a pixel gets no stripe.
            const int left = static_cast<int>(before * width / sum);
            before += (*frame)[static_cast<size_t>(i)].level;
            const int right = static_cast<int>(before * width / sum);
            if (right > left)
                cells.push_back({{left, 0, right, height}, Packed((*frame)[static_cast<size_t>(i)]), i});
        }
        return cells;
    }
    const int d = TileStep(width, height);
    int x = 0, y = 0;
    for (int i = 0; i < n; ++i) {
        // The + 2 lets the last tile of a row or column fit, as each tile leaves a 2-pixel gap on
        // its right and bottom; items past the last row get no tile.
        if (x + d > width + 2) {
            x = 0;
            y += d;
        }
        if (y + d > height + 2)
            break;
        cells.push_back({{x, y, x + d - 2, y + d - 2}, Packed((*frame)[static_cast<size_t>(i)]), i});
        x += d;
    }
    return cells;
}

int InstantFrames::HitItem(int x, int y, int width, int height) const
{
    for (const Cell& c : Layout(width, height)) {
        if (x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom)
            return c.item;
    }
    return -1;
}
