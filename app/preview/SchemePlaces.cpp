/*
 * Orders and rotates scheme colours and paints each place's area in its colour over a picture.
 * SetSchemeColors stores the raw colours in scheme_, and Order copies them into colours_ by
 * luminance. Rotate and SetSchemeColors apply RotateOnce steps to colours_, with rotation_
 * counting steps modulo the period. Apply and Refresh set the places' areas, and Compose reads
 * colours_ together with the applied areas.
 */
#include "SchemePlaces.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "MonitorState.h"
#include "RegionOps.h"
#include "RowBands.h"

std::vector<int> LuminanceOrder(const uint32_t* colours, int count, int colourOrder, const MonitorState& monitor)
{
    count = std::clamp(count, 0, kPlaceCount);
    std::vector<double> lum(count);
    for (int i = 0; i < count; ++i) lum[i] = monitor.Luminance(colours[i]);
    std::vector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    auto brighter = [&](int a, int b) { return lum[a] > lum[b]; };
    auto darker = [&](int a, int b) { return lum[a] < lum[b]; };
    if (colourOrder == 1) {
        std::stable_sort(order.begin(), order.end(), brighter);
    } else if (colourOrder == 2) {
        std::stable_sort(order.begin(), order.end(), darker);
    } else {
        // Any colourOrder other than 1 or 2 sorts places 1-4 and 5-7 separately; a lone fifth
        // colour needs no sort. Stable sorting keeps equal luminances in index order.
        std::stable_sort(order.begin(), order.begin() + std::min(count, 4), brighter);
        if (count >= 6)
            std::stable_sort(order.begin() + 4, order.end(), brighter);
    }
    return order;
}

namespace {
void RotateRange(uint32_t* first, uint32_t* last)
{
    // Moves the last colour to the front, so a b c d becomes d a b c; ranges of 0 or 1 colours are
    // left alone.
    if (last - first > 1)
        std::rotate(first, last - 1, last);
}
}  // namespace

void RotateOnce(uint32_t* colours, int count, int colourOrder)
{
    // Order 0 with more than four colours turns the two groups separately, matching
    // LuminanceOrder's split.
    if (colourOrder == 0 && count > 4) {
        RotateRange(colours, colours + 4);
        RotateRange(colours + 4, colours + count);
    } else {
        RotateRange(colours, colours + count);
    }
}

int RotationPeriod(int count, int colourOrder)
{
    if (count <= 1)
        return 1;
    if (colourOrder == 0 && count > 4)
        return std::lcm(4, count - 4);
    return count;
}

std::vector<int> RankByArea(const std::array<int64_t, kPlaceCount>& areas, int count)
{
    std::vector<int> rows;
    for (int i = 0; i < std::min(count, kPlaceCount); ++i) {
        if (areas[i] > 0)
            rows.push_back(i);
    }
    // The stable sort keeps the lower row first when areas are equal.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return areas[a] > areas[b]; });
    return rows;
}

void SchemePlaces::SetSchemeColors(const uint32_t* colours, int count)
{
    scheme_.fill(0);
    count_ = std::clamp(count, 0, kPlaceCount);
    std::copy(colours, colours + count_, scheme_.begin());
    Order();
    // The current rotation count is replayed on the freshly ordered colours, so a new scheme keeps
    // the rotation.
    for (int i = 0; i < rotation_; ++i) RotateOnce(colours_.data(), count_, colourOrder_);
}

void SchemePlaces::Order()
{
    // Entries past count_ stay 0.
    colours_.fill(0);
    const std::vector<int> order = LuminanceOrder(scheme_.data(), count_, colourOrder_, monitor_);
    for (size_t i = 0; i < order.size(); ++i) colours_[i] = scheme_[order[i]];
}

void SchemePlaces::Rotate()
{
    // rotation_ wraps at the period, the step at which the colours are back in luminance order.
    rotation_ = (rotation_ + 1) % RotationPeriod(count_, colourOrder_);
    RotateOnce(colours_.data(), count_, colourOrder_);
}

void SchemePlaces::ResetRotation()
{
    rotation_ = 0;
    Order();
}

void SchemePlaces::Refresh()
{
    // Areas go back to how they were applied, and colours_ is rebuilt in unrotated luminance
    // order.
    for (Place& p : places_) p.applied = p.saved;
    Order();
}

void SchemePlaces::Clear()
{
    for (Place& p : places_) p = Place{};
}

void SchemePlaces::Apply(const std::vector<geo::Region>& areas, const std::vector<uint32_t>& picked)
{
    // Clearing first empties the places beyond the given areas; a place without a picked colour
    // gets 0.
    Clear();
    for (size_t i = 0; i < areas.size() && i < size_t(kPlaceCount); ++i) {
        places_[i].applied = areas[i];
        places_[i].saved = areas[i];
        places_[i].picked = i < picked.size() ? picked[i] : 0;
    }
    ResetRotation();
}

bool SchemePlaces::AnyArea() const
{
    return std::any_of(places_.begin(), places_.end(), [](const Place& p) { return p.HasArea(); });
}

void SchemePlaces::Compose(const geo::Image& picture, geo::Image& out) const
{
    if (out.Width() != picture.Width() || out.Height() != picture.Height())
        out.Create(picture.Width(), picture.Height());
    if (!picture.IsValid())
        return;
    // Rectangle lists are taken once, before the bands start, so band threads only read them.
    // Places at or past count_, or without an area, keep an empty list.
    std::array<std::vector<geo::Rect>, kPlaceCount> rects;
    for (int i = 0; i < count_; ++i) {
        if (places_[size_t(i)].HasArea())
            rects[size_t(i)] = places_[size_t(i)].applied.Rects();
    }
    const int width = picture.Width();
    // Each band copies its own rows, four bytes a pixel, then paints the places in index order, so
    // a later place's colour wins where areas overlap.
    ForRowBands(picture.Height(), width, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) std::memcpy(out.Row(y), picture.Row(y), size_t(width) * 4);
        for (int i = 0; i < count_; ++i) RegionOps::FillRows(out, rects[size_t(i)], colours_[size_t(i)], top, bottom);
    });
}
