/*
 * Holds the rules of the area-selection thumbnail: the mode a click takes from its modifier keys,
 * tolerance stepping, the area caption, how a picked region changes the selection, and the mapping
 * between thumbnail and picture pixels. AreaPicker ties them together. A click is mapped to a
 * picture pixel and picks a region by flood fill or by colour, which is combined with the
 * picture-pixel selection. When that changes, the thumbnail region and its outline are rebuilt
 * from it.
 */
#include "AreaSelection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "RegionOps.h"

SelectionMode SelectionModeFor(bool shift, bool remove, SelectionMode chosen)
{
    if (shift)
        return SelectionMode::Add;
    return remove ? SelectionMode::Subtract : chosen;
}

// With a step of 4, going up from 5 gives 8, from 8 gives 12 and from 252 gives 255 (256 capped).
// Going down, the first term rounds up to a whole step, so 5 and 8 both give 4, 255 gives 252 and
// 0 stays 0.
int ToleranceStep(int tolerance, int direction)
{
    tolerance = std::clamp(tolerance, 0, 255);
    if (direction > 0)
        return std::min(255, (tolerance / kToleranceStep + 1) * kToleranceStep);
    if (direction < 0)
        return std::max(0, ((tolerance + kToleranceStep - 1) / kToleranceStep - 1) * kToleranceStep);
    return tolerance;
}

// 38,000 of 100,000 pixels reads "38 %". 500 reads "0.5 %", and 50 (0.05 %) is raised to "0.1 %".
std::string AreaText(int64_t area, int64_t pictureArea)
{
    if (area <= 0 || pictureArea <= 0)
        return "Area: nothing picked yet";
    const double percent = 100.0 * double(area) / double(pictureArea);
    char text[96];
    // Whole percents read best; a small area still shows that it is there.
    if (percent >= 10 || area == pictureArea)
        std::snprintf(text, sizeof text, "Area: %d %% of the picture", int(percent + 0.5));
    else
        std::snprintf(text, sizeof text, "Area: %.1f %% of the picture", percent < 0.1 ? 0.1 : percent);
    return text;
}

SelectionOutcome CombineSelection(geo::Region& selection, const geo::Region& picked, SelectionMode mode,
    const std::vector<const geo::Region*>& otherPlaces)
{
    // An empty pick changes nothing. An overlap with any non-null other place refuses the pick
    // before the selection is touched.
    if (picked.IsEmpty())
        return SelectionOutcome::Unchanged;
    for (const geo::Region* other : otherPlaces) {
        if (other && RegionOps::Overlaps(*other, picked))
            return SelectionOutcome::Refused;
    }
    const int64_t before = RegionOps::Area(selection);
    switch (mode) {
    case SelectionMode::Add: RegionOps::Unite(selection, picked); break;
    case SelectionMode::Subtract: RegionOps::Subtract(selection, picked); break;
    case SelectionMode::Replace:
        // Clicking the selection again deselects it; a pick that differs
        // (another tolerance, another part) regrows it.
        if (selection == picked)
            selection = geo::Region();
        else
            selection = picked;
        break;
    }
    // Any empty result is reset to a default-constructed Region.
    if (selection.IsEmpty())
        selection = geo::Region();
    // Replace always reports Changed. Add or Subtract report Changed only when the area moved, so
    // adding a pick already inside the selection is Unchanged.
    return RegionOps::Area(selection) != before || mode == SelectionMode::Replace ? SelectionOutcome::Changed
                                                                                  : SelectionOutcome::Unchanged;
}

// Scales by w/p and h/q with truncation: a 1000-wide picture drawn 250 wide maps thumbnail x = 3
// to picture x = 12.
bool ThumbnailToPicture(int x, int y, int w, int h, int p, int q, int& px, int& py)
{
    if (p <= 0 || q <= 0 || x < 0 || y < 0 || x >= p || y >= q)
        return false;
    px = int(int64_t(w) * x / p);
    py = int(int64_t(h) * y / q);
    return true;
}

geo::Region ThumbnailRegion(const geo::Region& area, int w, int h, int p, int q)
{
    if (area.IsEmpty() || w <= 0 || h <= 0 || p <= 0 || q <= 0)
        return {};
    // Only the picture rows under thumbnail rows are looked at: each of those
    // rows is marked from the area's runs, then sampled at the thumbnail's columns.
    std::vector<int> columns(static_cast<size_t>(p));
    for (int x = 0; x < p; ++x) columns[size_t(x)] = int(int64_t(w) * x / p);
    // Marks which picture rows some thumbnail row samples, so only those rows collect runs from
    // the area's rectangles.
    std::vector<int> thumbRowOf(static_cast<size_t>(h), -1);
    for (int y = 0; y < q; ++y) {
        const int py = int(int64_t(h) * y / q);
        if (thumbRowOf[size_t(py)] < 0)
            thumbRowOf[size_t(py)] = y;
    }
    std::vector<std::vector<geo::Rect>> pictureRuns(static_cast<size_t>(h));
    for (const geo::Rect& r : area.Rects()) {
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, h); ++y) {
            if (thumbRowOf[size_t(y)] >= 0)
                pictureRuns[size_t(y)].push_back(r);
        }
    }
    std::vector<geo::Rect> out;
    std::vector<uint8_t> mark(static_cast<size_t>(w));
    for (int y = 0; y < q; ++y) {
        const int py = int(int64_t(h) * y / q);
        const std::vector<geo::Rect>& runs = pictureRuns[size_t(py)];
        if (runs.empty())
            continue;
        std::fill(mark.begin(), mark.end(), 0);
        for (const geo::Rect& r : runs)
            std::fill(mark.begin() + std::clamp(r.left, 0, w), mark.begin() + std::clamp(r.right, 0, w), 1);
        // Each thumbnail column tests the picture pixel under it, and consecutive marked columns
        // become one rectangle one row high.
        for (int x = 0; x < p;) {
            if (!mark[size_t(columns[size_t(x)])]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < p && mark[size_t(columns[size_t(x)])]) ++x;
            out.push_back({start, y, x, y + 1});
        }
    }
    return geo::Region::FromRects(out);
}

void AreaPicker::SetPicture(const geo::Image* reference)
{
    // An invalid image counts as no picture; the thumbnail size follows the picture, and the
    // selection is cleared.
    reference_ = reference && reference->IsValid() ? reference : nullptr;
    thumb_ = reference_ ? ThumbnailSize(reference_->Width(), reference_->Height()) : ThumbSize{};
    Clear();
}

AreaPicker::Pick AreaPicker::Click(int x, int y, const std::vector<const geo::Region*>& otherRows)
{
    Pick pick;
    int px = 0, py = 0;
    // A click off the picture returns the default Pick: not on the picture and Unchanged.
    if (!reference_ || !ThumbnailToPicture(x, y, reference_->Width(), reference_->Height(), thumb_.p, thumb_.q, px, py))
        return pick;
    pick.onPicture = true;
    pick.colour = reference_->GetPixel(px, py);
    const geo::Region picked = AreaAt(px, py);
    pick.outcome = CombineSelection(image_, picked, mode_, otherRows);
    // The thumbnail area and outline are rebuilt only on a change, and an empty thumbnail area
    // gets an empty outline without calling Outline.
    if (pick.outcome == SelectionOutcome::Changed) {
        thumbArea_ = ThumbnailRegion(image_, reference_->Width(), reference_->Height(), thumb_.p, thumb_.q);
        outline_ = thumbArea_.IsEmpty() ? geo::Region() : RegionOps::Outline(thumbArea_, thumb_.p, thumb_.q);
    }
    return pick;
}

geo::Region AreaPicker::AreaAt(int px, int py) const
{
    if (!reference_)
        return {};
    // Connected mode floods from the clicked pixel; otherwise every pixel near the clicked pixel's
    // colour, within the tolerance, is taken.
    return connected_ ? RegionOps::Flood(*reference_, px, py, tolerance_)
                      : RegionOps::ColourRegion(*reference_, reference_->GetPixel(px, py), false, tolerance_);
}

void AreaPicker::ShowRow(const geo::Region& image, const geo::Region& thumb, const geo::Region& outline)
{
    // The three regions are stored as given; nothing is recomputed from one another.
    image_ = image;
    thumbArea_ = thumb;
    outline_ = outline;
}
