/*
 * Keeps the received columns and view settings and turns them into rectangles, hits and taken
 * colours. Layout, HitColumn and Select all go through DrawOrder, so a change there moves
 * painting, hit testing and clicking together. Adding a column drops the selection; Clear also
 * resumes following the newest columns.
 */
#include "FlowColumns.h"

#include <algorithm>
#include <utility>

#include "ColorSystem.h"

namespace {
uint32_t Packed(const FlowItem& item)
{
    // Red is the low byte: red 255, green 0, blue 128 gives 0x008000FF.
    return item.red | (item.green << 8) | (static_cast<uint32_t>(item.blue) << 16);
}
}  // namespace

void FlowColumns::AddColumn(const FlowColumn& column)
{
    selected_ = -1;
    columns_.push_back(column);
}

void FlowColumns::Clear()
{
    columns_.clear();
    selected_ = -1;
    follow_ = true;
}

bool FlowColumns::SetItems(int items)
{
    // Out-of-range counts are clamped, not refused (0 becomes 1, 9 becomes 7), and the change test
    // uses the clamped value.
    items = std::clamp(items, 1, kItems);
    return std::exchange(items_, items) != items;
}

bool FlowColumns::SetScale(int absolute) { return std::exchange(scale_, absolute ? 1 : 0) != (absolute ? 1 : 0); }
bool FlowColumns::SetStyle(int stacked) { return std::exchange(style_, stacked ? 1 : 0) != (stacked ? 1 : 0); }
bool FlowColumns::SetOrder(int arrival) { return std::exchange(order_, arrival ? 1 : 0) != (arrival ? 1 : 0); }

bool FlowColumns::SetPosition(float where)
{
    // The negated range test also refuses NaN. The same position is still accepted while
    // following, since setting it stops following.
    if (!(where >= 0 && where <= 1) || (where == position_ && !follow_))
        return false;
    position_ = where;
    follow_ = false;
    return true;
}

int FlowColumns::FirstColumn() const
{
    if (follow_)
        return std::max(0, Count() - kVisibleColumns);
    return static_cast<int>(static_cast<double>(Count()) * position_);
}

std::vector<int> FlowColumns::DrawOrder(const FlowColumn& column) const
{
    int used = 0;
    while (used < items_ && column[static_cast<size_t>(used)].level != 0) ++used;
    std::vector<int> order;
    for (int i = 0; i < kItems; ++i) {
        // The fixed order keeps only used items: with 4 used it draws 0, 1, 3, 2.
        const int item = order_ ? i : kFixedOrder[static_cast<size_t>(i)];
        if (item < used)
            order.push_back(item);
    }
    return order;
}

std::vector<FlowColumns::DrawnColumn> FlowColumns::Layout(int width, int height, const ColorSystem& mixer) const
{
    std::vector<DrawnColumn> drawn;
    const int step = ColumnStep(width);
    for (int index = FirstColumn(), i = 0; index < Count() && step * i < width; ++index, ++i) {
        const FlowColumn& column = columns_[static_cast<size_t>(index)];
        const std::vector<int> order = DrawOrder(column);
        int sum = 0;
        for (int item : order) sum += column[static_cast<size_t>(item)].level;
        if (sum == 0)
            continue;
        // Relative scale makes every column reach the top; in absolute scale a sum of 510 fills
        // 510 / 1785 of the height.
        const int full = scale_ ? kFullAbsolute : sum;
        DrawnColumn d;
        d.index = index;
        // Right stops 2 pixels before the next step, leaving a gap between columns.
        const int left = step * i, right = step * (i + 1) - 2;
        if (style_) {
            // Tops from the running sum, so relative columns reach the top exactly.
            int below = 0;
            for (int item : order) {
                const int bottom = height - below * height / full;
                below += column[static_cast<size_t>(item)].level;
                const int top = height - below * height / full;
                d.segments.push_back({{left, top, right, bottom}, Packed(column[static_cast<size_t>(item)]), item});
            }
        } else {
            uint32_t colours[kItems];
            int n = 0;
            for (int item : order) colours[n++] = Packed(column[static_cast<size_t>(item)]);
            d.segments.push_back(
                {{left, height - sum * height / full, right, height}, mixer.CalculMix(colours, n), -1});
        }
        d.area = {left, d.segments.back().rect.top, right, height};
        for (const Segment& s : d.segments) d.area.top = std::min(d.area.top, s.rect.top);
        drawn.push_back(std::move(d));
    }
    return drawn;
}

int FlowColumns::HitColumn(int x, int y, int width, int height, const ColorSystem& mixer) const
{
    for (const DrawnColumn& d : Layout(width, height, mixer)) {
        // The span runs to right + 2 so the gap belongs to the column on its left; any y inside
        // the client height hits.
        if (x >= d.area.left && x < d.area.right + 2 && y >= 0 && y < height)
            return d.index;
    }
    return -1;
}

FlowColumns::Taken FlowColumns::Select(int index)
{
    Taken taken;
    if (index < 0 || index >= Count())
        return taken;
    selected_ = index;
    // Only the voices on show: a quieter moment (or a chord of fewer notes
    // than the count) gives fewer colours, not black ones.
    const FlowColumn& column = columns_[static_cast<size_t>(index)];
    for (int item : DrawOrder(column))
        taken.colours[static_cast<size_t>(taken.count++)] = Packed(column[static_cast<size_t>(item)]);
    return taken;
}
