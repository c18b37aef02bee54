/*
 * Carries out the picker's selection work. SetDrawing renders the drawing once and sizes its
 * thumbnail. Click maps a thumbnail point to a picture pixel, asks the document which object is
 * under it, and edits the current row's list according to the mode. Every change ends in Remake,
 * which rebuilds the area, thumbnail area and frames from the current row's list.
 */
#include "MetaObjectPicking.h"

#include <algorithm>

#include "RegionOps.h"

namespace {
bool Holds(const std::vector<int>& list, int object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}
}  // namespace

void MetaObjectPicker::SetDrawing(const MetaDocument* drawing)
{
    // A drawing is kept only when a renderer exists and the document has data with a positive
    // size; otherwise the picker has no drawing and every click returns a pick off the picture.
    drawing_ = render_ && drawing && drawing->HasData() && drawing->Width() > 0 && drawing->Height() > 0
        ? drawing
        : nullptr;
    picture_.Release();
    thumb_ = {};
    if (drawing_) {
        picture_ = render_(*drawing_);
        thumb_ = ThumbnailSize(drawing_->Width(), drawing_->Height());
    }
    // Object numbers belong to one drawing, so all lists are emptied whenever the drawing changes.
    Clear();
}

void MetaObjectPicker::SetRow(int row)
{
    // A row outside 0..kPlaceCount-1 becomes -1, which ListOf sends to the scratch list.
    row_ = row >= 0 && row < kPlaceCount ? row : -1;
    Remake();
}

void MetaObjectPicker::SetObjects(int row, std::vector<int> objects)
{
    lists_[ListOf(row)] = std::move(objects);
    Remake();
}

void MetaObjectPicker::Clear()
{
    for (auto& list : lists_) list.clear();
    Remake();
}

MetaObjectPicker::Pick MetaObjectPicker::Click(int x, int y)
{
    Pick pick;
    int px = 0, py = 0;
    if (!drawing_ || !ThumbnailToPicture(x, y, drawing_->Width(), drawing_->Height(), thumb_.p, thumb_.q, px, py))
        return pick;
    pick.onPicture = true;
    // The pixel colour comes from the rendered picture and goes to HitTest, so the object found is
    // one drawn in the colour actually seen.
    pick.colour = picture_.GetPixel(px, py);
    pick.object = drawing_->HitTest({px, py}, pick.colour);
    if (pick.object < 0) {
        pick.outcome = Outcome::NoObject;
        return pick;
    }
    const size_t mine = ListOf(row_);
    auto inOtherRow = [&](int object) {
        // The scratch list is never checked here, because r stops below kPlaceCount; its objects
        // can still be picked for a row.
        for (int r = 0; r < std::min(enabled_, kPlaceCount); ++r) {
            if (size_t(r) != mine && Holds(lists_[size_t(r)], object))
                return true;
        }
        return false;
    };
    if (inOtherRow(pick.object)) {
        pick.outcome = Outcome::Taken;
        return pick;
    }
    std::vector<int> picked;
    if (single_) {
        picked.push_back(pick.object);
    } else {
        drawing_->ObjectsOfColour(pick.colour, picked);
        // The clicked object already passed the other-row check, so it is added back if the colour
        // search did not return it.
        picked.erase(std::remove_if(picked.begin(), picked.end(), inOtherRow), picked.end());
        if (!Holds(picked, pick.object))
            picked.push_back(pick.object);
    }
    std::vector<int>& list = lists_[mine];
    // This copy of the list lets the outcome tell a real change from a click that changed nothing,
    // such as Add on objects already held.
    const std::vector<int> before = list;
    switch (mode_) {
    case SelectionMode::Add:
        for (int object : picked) {
            if (!Holds(list, object))
                list.push_back(object);
        }
        break;
    case SelectionMode::Subtract:
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](int object) { return Holds(picked, object); }), list.end());
        break;
    case SelectionMode::Replace:
        // A second click on a selected object deselects.
        if (Holds(list, pick.object))
            list.clear();
        else
            list = picked;
        break;
    }
    pick.outcome = list == before ? Outcome::Unchanged : Outcome::Changed;
    Remake();
    return pick;
}

void MetaObjectPicker::Remake()
{
    // Everything is emptied first, so with no drawing all three regions stay empty.
    image_ = {};
    thumbArea_ = {};
    frames_ = {};
    if (!drawing_)
        return;
    const int w = drawing_->Width(), h = drawing_->Height();
    for (int object : lists_[ListOf(row_)]) {
        const geo::Region* region = drawing_->RegionOf(object);
        if (!region || region->IsEmpty())
            continue;
        image_ = image_ | *region;
        const geo::Region thumb = ThumbnailRegion(*region, w, h, thumb_.p, thumb_.q);
        if (thumb.IsEmpty())
            continue;
        // A frame two pixels wide, inside the object's edge.
        const geo::Region outer = RegionOps::Outline(thumb, thumb_.p, thumb_.q);
        // The frame is the outline of the thumbnail region plus the outline of what lies inside
        // that; a region only one ring thick gets just the first ring.
        const geo::Region rest = thumb - outer;
        frames_ = frames_ | outer;
        if (!rest.IsEmpty())
            frames_ = frames_ | RegionOps::Outline(rest, thumb_.p, thumb_.q);
    }
    if (!image_.IsEmpty())
        thumbArea_ = ThumbnailRegion(image_, w, h, thumb_.p, thumb_.q);
}
