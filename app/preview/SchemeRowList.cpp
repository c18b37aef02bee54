/*
 * Keeps the popup rows' areas, enabled state and colours, and decides which scheme colour each row
 * shows. Load sets the scheme and which rows are enabled, and SetRow stores picked areas. Assign
 * pairs Ranking's area order with LuminanceOrder's colour order.
 */
#include "SchemeRowList.h"

#include <algorithm>

#include "RegionOps.h"

void SchemeRowList::Load(const uint32_t* colours, int count)
{
    count_ = std::clamp(count, 0, kPlaceCount);
    scheme_.fill(0);
    std::copy(colours, colours + count_, scheme_.begin());
    for (int i = 0; i < kPlaceCount; ++i) {
        rows_[size_t(i)].enabled = i < count_;
        rows_[size_t(i)].display = i < count_ ? scheme_[size_t(i)] : 0;
    }
    // A current row that Load disabled stops being current.
    if (current_ >= count_)
        current_ = -1;
}

void SchemeRowList::SetRow(int row, const geo::Region& image, const geo::Region& thumb, const geo::Region& outline,
    uint32_t picked, bool fromPreview)
{
    if (row < 0 || row >= kPlaceCount)
        return;
    // Only user picks can free disabled rows; a restore from the preview leaves them as they are.
    if (!fromPreview) {
        bool hitsDisabled = false;
        for (const SchemeRow& r : rows_)
            hitsDisabled = hitsDisabled || (!r.enabled && RegionOps::Overlaps(r.image, image));
        if (hitsDisabled) {
            for (SchemeRow& r : rows_) {
                if (!r.enabled)
                    r = SchemeRow{0, false, r.display, 0, {}, {}, {}};
            }
        }
    }
    SchemeRow& r = rows_[size_t(row)];
    r.image = image;
    r.thumb = thumb;
    r.outline = outline;
    r.picked = picked;
    r.area = RegionOps::Area(image);
}

void SchemeRowList::ClearAll()
{
    // Enabled state and display colour survive; areas, picked colours and regions are cleared.
    for (SchemeRow& r : rows_) r = SchemeRow{0, r.enabled, r.display, 0, {}, {}, {}};
}

void SchemeRowList::Assign(int colourOrder)
{
    const std::vector<int> order = LuminanceOrder(scheme_.data(), count_, colourOrder, monitor_);
    const std::vector<int> rank = Ranking();
    // Ranked rows take the ordered colours first; rows without an area the rest.
    std::vector<int> rows = rank;
    for (int i = 0; i < count_; ++i) {
        if (std::find(rows.begin(), rows.end(), i) == rows.end())
            rows.push_back(i);
    }
    // Example with three colours and areas row0 10, row1 0, row2 50: rows is 2, 0, 1. Row 2 gets
    // the first colour in luminance order, row 0 the second and row 1 the third.
    for (size_t k = 0; k < rows.size() && k < order.size(); ++k)
        rows_[size_t(rows[k])].display = scheme_[size_t(order[k])];
}

void SchemeRowList::SetAutoAssign(bool on, int colourOrder)
{
    autoAssign_ = on;
    // Turning auto-assign off leaves the display colours as last assigned.
    if (on)
        Assign(colourOrder);
}

bool SchemeRowList::Click(int row)
{
    if (row >= 0 && row < kPlaceCount && rows_[size_t(row)].enabled && row != current_) {
        current_ = row;
        return true;
    }
    current_ = -1;
    return false;
}

std::vector<int> SchemeRowList::Ranking() const
{
    std::array<int64_t, kPlaceCount> areas{};
    for (int i = 0; i < kPlaceCount; ++i) areas[size_t(i)] = rows_[size_t(i)].area;
    // Rows at or past count_ are disabled, and RankByArea drops them.
    return RankByArea(areas, count_);
}

std::vector<const geo::Region*> SchemeRowList::OtherAreas(int row) const
{
    std::vector<const geo::Region*> out;
    for (int i = 0; i < count_; ++i) {
        if (i != row && rows_[size_t(i)].HasArea())
            out.push_back(&rows_[size_t(i)].image);
    }
    return out;
}

uint32_t SchemeRowList::ShownColour(int row) const
{
    const SchemeRow& r = rows_[size_t(row)];
    // A row with an area shows the colour the user picked unless auto-assign is on; a row without
    // an area always shows display.
    return r.HasArea() && !autoAssign_ ? r.picked : r.display;
}

int SchemeRowList::RowAt(int x, int y, int tile)
{
    if (x < 0 || y < 0 || y >= tile || tile <= 0)
        return -1;
    // Cells repeat every tile + 3 pixels. With tile 51, x = 60 is row 1 at offset 6, while x = 53
    // is offset 53 of row 0, in the gap, so it gives -1.
    const int row = x / (tile + 3);
    if (row >= kPlaceCount || x - row * (tile + 3) >= tile)
        return -1;
    return row;
}
