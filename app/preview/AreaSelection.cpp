#include "AreaSelection.h"

#include <cstdint>

#include "RegionOps.h"

SelectionMode SelectionModeFor(bool shift, bool alt)
{
    if (shift)
        return SelectionMode::Add;
    return alt ? SelectionMode::Subtract : SelectionMode::Replace;
}

SelectionOutcome CombineSelection(ui::Region& selection, const ui::Region& picked, SelectionMode mode,
    const std::vector<const ui::Region*>& otherPlaces)
{
    if (picked.IsEmpty())
        return SelectionOutcome::Unchanged;
    for (const ui::Region* other : otherPlaces) {
        if (other && RegionOps::Overlaps(*other, picked))
            return SelectionOutcome::Refused;
    }
    const int64_t before = RegionOps::Area(selection);
    switch (mode) {
    case SelectionMode::Add: RegionOps::Unite(selection, picked); break;
    case SelectionMode::Subtract: RegionOps::Subtract(selection, picked); break;
    case SelectionMode::Replace:
        if (RegionOps::Overlaps(selection, picked))
            selection = ui::Region();
        else
            selection = picked;
        break;
    }
    if (selection.IsEmpty())
        selection = ui::Region();
    return RegionOps::Area(selection) != before || mode == SelectionMode::Replace ? SelectionOutcome::Changed
                                                                                  : SelectionOutcome::Unchanged;
}

bool ThumbnailToPicture(int x, int y, int w, int h, int p, int q, int& px, int& py)
{
    if (p <= 0 || q <= 0 || x < 0 || y < 0 || x >= p || y >= q)
        return false;
    px = int(int64_t(w) * x / p);
    py = int(int64_t(h) * y / q);
    return true;
}
