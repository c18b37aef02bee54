/*
 * Holds the picture open in the preview, either a raster picture or a drawing (.emf, .wmf or
 * .cmf), with up to kPlaceCount places coloured over it, the user's fills, their undo history and
 * the cached images shown. For a raster picture the places are regions made from seeds or
 * rectangles of the unpainted reference_ image, and a fill paints picture_.image directly; for a
 * drawing the places and fills are object indices, and work_ is recoloured from the unchanged
 * pristine_ copy and rendered through painters_.picture. The places are kept beside the picture in
 * a .places.json file, read on Open and written on Save. Methods that change something call Touch,
 * and Output, RecolourDrawing and Shown rebuild their caches only when version_ or their inputs
 * differ from what they last built with.
 */
#include "PreviewDocument.h"

#include "SafeFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "RegionOps.h"

namespace {
// The picture's full name is kept, so "a.png" gives "a.png.places.json" and "a.jpg" a separate
// file.
std::string PlacesPathOf(const std::string& picture) { return picture + ".places.json"; }

// "cannot read X: why", naming X once: the drawing's reasons mostly start with
// the path, some already say what failed with it ("cannot open X: ...").
std::string Trouble(const std::string& doing, const std::string& path, const std::string& why)
{
    // With path "x.emf": why "x.emf: bad header" gives "cannot read x.emf: bad header"; why
    // "cannot open x.emf: denied" is returned as it is; why "bad header" gives "cannot read x.emf:
    // bad header".
    if (why.compare(0, path.size() + 2, path + ": ") == 0)
        return doing + " " + why;
    if (why.find(path) != std::string::npos)
        return why;
    return doing + " " + path + ": " + why;
}

std::string LowerExtension(const std::string& path)
{
    std::string ext = PictureExtension(path);
    // Lower-cased so "A.EMF" matches; the cast to unsigned char keeps std::tolower from receiving
    // a negative char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace

bool IsMetafilePath(const std::string& path)
{
    const std::string ext = LowerExtension(path);
    // Open sends paths with these three extensions to OpenMetafile.
    return ext == "emf" || ext == "wmf" || ext == "cmf";
}

std::string DrawingSizeProblem(int width, int height)
{
    // The product is taken in 64 bits: 50000 x 50000 is 2.5e9, past what int holds. An empty
    // string means the size is accepted.
    if (int64_t(width) * height <= kMaxDrawingPixels)
        return {};
    return "the drawing is too large (" + std::to_string(width) + " x " + std::to_string(height) + " pixels)";
}

FileResult PreviewDocument::OpenMetafile(const std::string& path)
{
    // Without the renderer no drawing can be turned into pixels, so the file is refused before it
    // is read.
    if (!painters_.picture)
        return FileResult::Failure("cannot show " + path + ": drawings are not shown here");
    MetaDocument drawing(painters_.regions, 1);
    if (!drawing.Load(path, 0))
        return FileResult::Failure(Trouble("cannot read", path, drawing.LastError()));
    // Checked before the size test: -10 x -10 gives a product of 100 and would pass it.
    if (drawing.Width() <= 0 || drawing.Height() <= 0)
        return FileResult::Failure("cannot read " + path + ": the drawing has no size");
    // The drawing is rendered at its own size, more than once: a size from a
    // damaged or hostile header must not ask for gigabytes.
    if (const std::string problem = DrawingSizeProblem(drawing.Width(), drawing.Height()); !problem.empty())
        return FileResult::Failure("cannot show " + path + ": " + problem);
    // The object regions over the whole drawing are built here; HitTest and RegionOf below depend
    // on them.
    if (!drawing.BuildRegions({0, 0, drawing.Width(), drawing.Height()}))
        return FileResult::Failure(Trouble("cannot read", path, drawing.LastError()));
    // Recorded before pristine_ and work_ are copied from the drawing, so the copies carry the
    // recorded colours that CurrentColourOf reads later.
    drawing.RecordInitialColours();
    RasterFile file;
    // The drawing as read is rendered once; reference_ keeps this render, which HitTest receives
    // as the pixel colour under a point.
    file.image = painters_.picture(drawing);
    file.depth = 3;
    file.dataSize = drawing.FileSize();
    // Everything left from the previous picture is replaced or cleared here, only after the
    // drawing has read and rendered without error.
    picture_ = std::move(file);
    reference_ = picture_.image;
    pristine_ = drawing;
    work_ = drawing;
    isolated_.Reset();
    isolatedFor_.clear();
    metafile_ = true;
    path_ = path;
    history_.Clear();
    savedFills_ = 0;
    places_.Clear();
    seeds_.clear();
    for (auto& list : placeObjects_) list.clear();
    for (auto& list : savedObjects_) list.clear();
    fills_.clear();
    modified_ = false;
    zoom_ = 10;
    Touch();
    // From here on the drawing stays open whatever happens to its places; trouble with them gives
    // a Partial result naming the reason.
    if (!std::filesystem::exists(PlacesPathOf(path)))
        return FileResult::Success();
    std::vector<PlaceSeeds> seeds;
    if (FileResult r = CheckLinkedFile(PlacesPathOf(path), "places file"); !r)
        return FileResult::Partial("places not read: " + r.error);
    if (FileResult r = ReadPlacesFile(PlacesPathOf(path), seeds); !r)
        return FileResult::Partial("places not read: " + r.error);
    std::vector<std::vector<int>> lists;
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::vector<int> list = seeds[i].objects;
        // Each seed stands for the object under it in the drawing as read. Only the upper bounds
        // are tested because the parser keeps coordinates at zero or more; one seed off every
        // object drops all the places.
        for (const geo::Point& p : seeds[i].seeds) {
            const int object = p.x < reference_.Width() && p.y < reference_.Height()
                ? pristine_.HitTest(p, reference_.GetPixel(p.x, p.y))
                : -1;
            if (object < 0)
                return FileResult::Partial("places not used: place " + std::to_string(i + 1) + " has no object at (" +
                    std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
            list.push_back(object);
        }
        lists.push_back(std::move(list));
    }
    // ApplyObjectPlaces marks the document modified when a place has an area; the mark is cleared
    // after it because these places match the file just read.
    if (FileResult r = ApplyObjectPlaces(lists); !r)
        return FileResult::Partial("places not used: " + r.error);
    modified_ = false;
    return FileResult::Success();
}

// Turns lists of object indices into places: each area is the union of the objects' regions in
// pristine_, and each picked colour is the first object's, or 0 for an empty list. Lists past
// kPlaceCount are ignored. An unknown index fails before places_ changes; on success placeObjects_
// and savedObjects_ both take the lists, savedObjects_ being what RefreshColoration goes back to.
FileResult PreviewDocument::ApplyObjectPlaces(const std::vector<std::vector<int>>& objects)
{
    if (!IsMetafile())
        return FileResult::Failure("the picture is not a drawing");
    std::vector<geo::Region> areas;
    std::vector<uint32_t> picked;
    for (size_t k = 0; k < objects.size() && k < size_t(kPlaceCount); ++k) {
        geo::Region area;
        for (int object : objects[k]) {
            const geo::Region* region = pristine_.RegionOf(object);
            if (!region)
                return FileResult::Failure("the drawing has no object " + std::to_string(object));
            area = area | *region;
        }
        areas.push_back(std::move(area));
        picked.push_back(objects[k].empty() ? 0 : pristine_.ColourOf(objects[k][0]));
    }
    places_.Apply(areas, picked);
    for (size_t k = 0; k < size_t(kPlaceCount); ++k) {
        placeObjects_[k] = k < objects.size() ? objects[k] : std::vector<int>{};
        savedObjects_[k] = placeObjects_[k];
    }
    modified_ = places_.AnyArea();
    Touch();
    return FileResult::Success();
}

// Rebuilds work_ only when version_ moved on since the last rebuild or work_ is empty.
void PreviewDocument::RecolourDrawing()
{
    if (workVersion_ == version_ && work_.HasData())
        return;
    workVersion_ = version_;
    // Recoloured from the drawing as read, so that objects taken out of a
    // place or undone get their own colours back.
    std::vector<int> objects;
    // The sorted, de-duplicated set of every object in a place or fill, e.g. places [[3, 5]] and a
    // fill on 5 give [3, 5].
    for (int i = 0; i < places_.Count(); ++i)
        objects.insert(objects.end(), placeObjects_[size_t(i)].begin(), placeObjects_[size_t(i)].end());
    for (const auto& fill : fills_) objects.push_back(fill.first);
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    // isolated_ is pristine_ with each object in the set recoloured to its current colour, and is
    // reused while the set stays the same and isolated_ has data.
    if (objects != isolatedFor_ || !isolated_.HasData()) {
        isolated_ = pristine_;
        for (int object : objects) isolated_.Recolour(object, pristine_.CurrentColourOf(object));
        isolatedFor_ = std::move(objects);
    }
    work_ = isolated_;
    // Place colours go on first and fills after them, so an object both in a place and filled ends
    // in its fill colour.
    for (int i = 0; i < places_.Count(); ++i) {
        for (int object : placeObjects_[size_t(i)]) work_.Recolour(object, places_.Colours()[size_t(i)]);
    }
    for (const auto& [object, colour] : fills_) work_.Recolour(object, colour);
}

// Touch comes first so that cached output is not reused whatever the outcome; a raster load that
// fails returns before any state changes, leaving the old picture open.
FileResult PreviewDocument::Open(const std::string& path)
{
    Touch();
    if (IsMetafilePath(path))
        return OpenMetafile(path);
    RasterFile file;
    // Transparent parts of a picture show over the view's own background.
    FileResult loaded = LoadRasterPicture(path, file, kPictureBackdrop);
    if (!loaded)
        return loaded;
    std::vector<PlaceSeeds> seeds;
    FileResult placesResult;
    // The places file is read before the state is replaced, but its trouble is only reported after
    // the picture is installed.
    if (std::filesystem::exists(PlacesPathOf(path))) {
        placesResult = CheckLinkedFile(PlacesPathOf(path), "places file");
        if (placesResult)
            placesResult = ReadPlacesFile(PlacesPathOf(path), seeds);
    }
    picture_ = std::move(file);
    reference_ = picture_.image;
    metafile_ = false;
    pristine_.Reset();
    work_.Reset();
    isolated_.Reset();
    isolatedFor_.clear();
    fills_.clear();
    path_ = path;
    history_.Clear();
    savedFills_ = 0;
    places_.Clear();
    seeds_.clear();
    modified_ = false;
    zoom_ = 10;
    // The picture stays open without places.
    if (!placesResult)
        return FileResult::Partial("places not read: " + placesResult.error);
    if (!seeds.empty()) {
        // SetPlaces marks the document modified when a place has an area; the mark is cleared
        // after it because the places match the file.
        if (FileResult r = SetPlaces(seeds); !r)
            return FileResult::Partial("places not used: " + r.error);
        modified_ = false;
    }
    return loaded;  // with the decoder's note, if any
}

// Saves the coloured result; a drawing saved to a drawing path stays a drawing, while any picture
// saved to another path is written as pixels. The places file beside the target is written only
// after the picture itself was written.
FileResult PreviewDocument::Save(const std::string& path)
{
    if (!HasPicture())
        return FileResult::Failure("cannot write " + path + ": no picture is open");
    // A .cmf entry is not written back into its container: MetaDocument
    // refuses it, naming the formats it writes.
    if (metafile_ && IsMetafilePath(path)) {
        // Output brings work_ up to date with places and fills before it is written.
        Output();
        if (!work_.Save(path))
            return FileResult::Failure(Trouble("cannot write", path, work_.LastError()));
        if (places_.AnyArea()) {
            // Only non-empty lists are written, so a gap between places closes up in the file.
            std::vector<PlaceSeeds> places;
            for (const std::vector<int>& list : placeObjects_) {
                if (list.empty())
                    continue;
                PlaceSeeds place;
                place.objects = list;
                places.push_back(std::move(place));
            }
            if (FileResult r = SaveFileSafely(PlacesPathOf(path), FormatPlaces(places)); !r)
                return r;
        }
        path_ = path;
        modified_ = false;
        // The history position at save time, apparently compared with later positions elsewhere.
        savedFills_ = history_.State();
        return FileResult::Success();
    }
    // A picture read with transparency keeps it where its pixels are unchanged.
    if (FileResult r = SaveRasterPicture(path, Output(), picture_); !r)
        return r;
    if (metafile_) {
        // Written as pixels, the drawing is a raster picture from now on: the
        // coloured result is its picture, the drawing as read its reference,
        // and the places keep their areas.
        picture_.image = output_;
        // The drawing as read, rendered, so later floods and hit colours in raster mode use its
        // own colours and not the places'.
        reference_ = painters_.picture(pristine_);
        // The output is written out as four bytes per pixel; the product is taken in 64 bits.
        picture_.depth = 4;
        picture_.dataSize = int64_t(output_.Width()) * output_.Height() * 4;
        metafile_ = false;
        // The places are kept beside the new file as their pixels.
        seeds_.clear();
        // placeObjects_[i] and places_.At(i) share the index, so each non-empty list becomes its
        // place's applied area as rectangles.
        for (int i = 0; i < kPlaceCount; ++i) {
            if (placeObjects_[size_t(i)].empty())
                continue;
            PlaceSeeds place;
            place.area = places_.At(i).applied.Rects();
            seeds_.push_back(std::move(place));
        }
        for (auto& list : placeObjects_) list.clear();
        for (auto& list : savedObjects_) list.clear();
        fills_.clear();
        // The history held object fills, which mean nothing for pixels, so it is cleared along
        // with them.
        history_.Clear();
        Touch();
    }
    if (!seeds_.empty()) {
        // Beside the picture, through the safe save: a failed write leaves the
        // old places whole.
        if (FileResult r = SaveFileSafely(PlacesPathOf(path), FormatPlaces(seeds_)); !r)
            return r;
    }
    path_ = path;
    modified_ = false;
    savedFills_ = history_.State();
    return FileResult::Success();
}

// Drops the picture, the places, the fills, the history and the cached images, leaving no picture
// open.
void PreviewDocument::Close()
{
    Touch();
    picture_ = RasterFile{};
    metafile_ = false;
    pristine_.Reset();
    work_.Reset();
    isolated_.Reset();
    isolatedFor_.clear();
    for (auto& list : placeObjects_) list.clear();
    for (auto& list : savedObjects_) list.clear();
    fills_.clear();
    reference_.Release();
    output_.Release();
    places_.Clear();
    seeds_.clear();
    history_.Clear();
    savedFills_ = 0;
    path_.clear();
    modified_ = false;
    zoom_ = 10;
}

// Areas are flooded on reference_, the picture without fills, and a failure returns before places_
// changes. Each picked colour is the reference pixel under the first seed, else under the first
// rectangle's top-left corner, else 0. seeds_ keeps the input for saving and for PickTolerance.
FileResult PreviewDocument::SetPlaces(const std::vector<PlaceSeeds>& seeds)
{
    Touch();
    std::vector<geo::Region> areas;
    if (FileResult r = AreasOfPlaces(reference_, seeds, areas); !r)
        return r;
    std::vector<uint32_t> picked;
    for (const PlaceSeeds& s : seeds)
        picked.push_back(!s.seeds.empty() ? reference_.GetPixel(s.seeds[0].x, s.seeds[0].y)
                                          : (s.area.empty() ? 0 : reference_.GetPixel(s.area[0].left, s.area[0].top)));
    places_.Apply(areas, picked);
    seeds_ = seeds;
    modified_ = places_.AnyArea();
    return FileResult::Success();
}

// The largest tolerance among the current places, 0 when there are none.
int PreviewDocument::PickTolerance() const
{
    int tolerance = 0;
    for (const PlaceSeeds& place : seeds_) tolerance = std::max(tolerance, place.tolerance);
    return tolerance;
}

FileResult PreviewDocument::ApplyAreas(const std::vector<geo::Region>& areas, int tolerance)
{
    std::vector<PlaceSeeds> seeds;
    for (const geo::Region& area : areas) {
        PlaceSeeds place;
        place.area = area.Rects();
        // Clamped to the parser's range, e.g. 300 becomes 255 and -4 becomes 0, so the saved file
        // reads back.
        place.tolerance = std::clamp(tolerance, 0, 255);
        seeds.push_back(std::move(place));
    }
    return SetPlaces(seeds);
}

// Adds one place at a point. On a drawing the object under the point becomes a new place, refused
// when it has no object or one already in a place. On a raster picture the flood from the point
// becomes a place, refused when it overlaps an existing place's area.
FileResult PreviewDocument::AddPlaceAt(int x, int y)
{
    if (!HasPicture() || x < 0 || y < 0 || x >= reference_.Width() || y >= reference_.Height())
        return FileResult::Failure("the point is not on the picture");
    if (metafile_) {
        const int object = pristine_.HitTest({x, y}, reference_.GetPixel(x, y));
        if (object < 0)
            return FileResult::Failure("This area can not be selected. Please select other area.");
        std::vector<std::vector<int>> lists;
        for (int i = 0; i < kPlaceCount; ++i) {
            const std::vector<int>& list = placeObjects_[size_t(i)];
            if (std::find(list.begin(), list.end(), object) != list.end())
                return FileResult::Failure("This area is already selected. Please select other area.");
            if (!list.empty())
                lists.push_back(list);
        }
        // The non-empty lists are gathered in order, so a new place goes right after them, filling
        // any gap.
        if (lists.size() >= size_t(kPlaceCount))
            return FileResult::Failure("all seven places are in use");
        lists.push_back({object});
        return ApplyObjectPlaces(lists);
    }
    const geo::Region area = RegionOps::Flood(reference_, x, y);
    for (int i = 0; i < kPlaceCount; ++i) {
        if (RegionOps::Overlaps(places_.At(i).applied, area))
            return FileResult::Failure("This area is already selected. Please select other area.");
    }
    if (seeds_.size() >= size_t(kPlaceCount))
        return FileResult::Failure("all seven places are in use");
    std::vector<PlaceSeeds> seeds = seeds_;
    // A one-seed place with tolerance 0, whatever tolerance the other places carry.
    seeds.push_back({{{x, y}}, 0, {}, {}});
    return SetPlaces(seeds);
}

// Removes the first place whose area contains the point and returns whether it did. On a drawing
// the remaining non-empty lists are applied again and later places move down an index; on a raster
// picture the i-th entry of seeds_ matches places_.At(i) because SetPlaces applies them in order.
bool PreviewDocument::RemovePlaceAt(int x, int y)
{
    if (metafile_) {
        std::vector<std::vector<int>> lists;
        bool removed = false;
        for (int i = 0; i < kPlaceCount; ++i) {
            if (!removed && places_.At(i).applied.Contains({x, y}))
                removed = true;
            else if (!placeObjects_[size_t(i)].empty())
                lists.push_back(placeObjects_[size_t(i)]);
        }
        return removed && bool(ApplyObjectPlaces(lists));
    }
    for (size_t i = 0; i < seeds_.size(); ++i) {
        if (places_.At(int(i)).applied.Contains({x, y})) {
            std::vector<PlaceSeeds> seeds = seeds_;
            seeds.erase(seeds.begin() + std::ptrdiff_t(i));
            return bool(SetPlaces(seeds));
        }
    }
    return false;
}

void PreviewDocument::RefreshColoration()
{
    Touch();
    if (metafile_) {
        history_.Clear();
        fills_.clear();
        // Fills are dropped and the objects return to the lists last applied; work_ is rebuilt on
        // the next Output.
        placeObjects_ = savedObjects_;
        places_.Refresh();
        return;
    }
    while (const FillEntry* e = history_.Undo()) RegionOps::Fill(picture_.image, e->area, e->oldColour);
    history_.Clear();
    places_.Refresh();
}

// Paints the area under the point. On a raster picture the area is the flood of the clicked colour
// plus the part of the last place having a part at the point; drawings go to FillObject. Returns
// Nothing off the picture, and NeedsConfirm, before anything changes, when the area touches a
// place and takeFromPlace is false; the caller can then ask again with true.
PreviewDocument::FillOutcome PreviewDocument::Fill(int x, int y, uint32_t colour, bool takeFromPlace)
{
    if (!HasPicture() || x < 0 || y < 0 || x >= picture_.image.Width() || y >= picture_.image.Height())
        return FillOutcome::Nothing;
    if (metafile_)
        return FillObject(x, y, colour, takeFromPlace);
    // The colour shown at the point, place colour included, is what the history keeps as the old
    // colour.
    const uint32_t old = Output().GetPixel(x, y);
    // The area of the clicked colour and, on an area a place paints, that
    // whole area as it shows: on a photo the pixels of the exact colour under
    // the pointer are a speck.
    geo::Region area = RegionOps::Flood(picture_.image, x, y);
    for (int i = places_.Count() - 1; i >= 0; --i) {
        const geo::Region part =
            RegionOps::PartAt(places_.At(i).applied, x, y, picture_.image.Width(), picture_.image.Height());
        if (!part.IsEmpty()) {
            RegionOps::Unite(area, part);
            break;
        }
    }
    // The area is taken from every place it overlaps, after one question.
    bool taken = false;
    for (int i = 0; i < places_.Count(); ++i) {
        Place& place = places_.At(i);
        if (!RegionOps::Overlaps(place.applied, area))
            continue;
        if (!takeFromPlace)
            return FillOutcome::NeedsConfirm;
        RegionOps::Subtract(place.applied, area);
        taken = true;
    }
    modified_ = modified_ || taken;
    RegionOps::Fill(picture_.image, area, colour);
    Touch();
    history_.Push({area, old, colour});
    return FillOutcome::Painted;
}

// The drawing object under the point, found on the picture as shown, is
// recoloured; taking it from a place needs the same confirmation as an area.
PreviewDocument::FillOutcome PreviewDocument::FillObject(int x, int y, uint32_t colour, bool takeFromPlace)
{
    // The hit test uses work_ and the colour as shown, so it finds the object as it currently
    // looks.
    const uint32_t shown = Output().GetPixel(x, y);
    const int object = work_.HitTest({x, y}, shown);
    if (object < 0)
        return FillOutcome::Nothing;
    for (int i = 0; i < places_.Count(); ++i) {
        std::vector<int>& list = placeObjects_[size_t(i)];
        if (std::find(list.begin(), list.end(), object) == list.end())
            continue;
        if (!takeFromPlace)
            return FillOutcome::NeedsConfirm;
        // Every place holding the object loses it, both from its list and from its applied area.
        list.erase(std::remove(list.begin(), list.end(), object), list.end());
        if (const geo::Region* region = pristine_.RegionOf(object))
            RegionOps::Subtract(places_.At(i).applied, *region);
        modified_ = true;
    }
    FillEntry entry;
    if (const geo::Region* region = pristine_.RegionOf(object))
        entry.area = *region;
    entry.object = object;
    entry.newColour = colour;
    const auto had = fills_.find(object);
    entry.hadFill = had != fills_.end();
    // hadFill tells Undo whether to put the earlier fill back or drop the fill; without one the
    // old colour is the one shown.
    entry.oldColour = entry.hadFill ? had->second : shown;
    fills_[object] = colour;
    history_.Push(entry);
    Touch();
    return FillOutcome::Painted;
}

bool PreviewDocument::Undo()
{
    Touch();
    const FillEntry* e = history_.Undo();
    // An entry with an object touches only fills_, and the drawing is recoloured on the next
    // Output; a pixel entry paints its area back in the old colour.
    if (e && e->object >= 0) {
        if (e->hadFill)
            fills_[e->object] = e->oldColour;
        else
            fills_.erase(e->object);
    } else if (e) {
        RegionOps::Fill(picture_.image, e->area, e->oldColour);
    }
    return e != nullptr;
}

bool PreviewDocument::Redo()
{
    Touch();
    const FillEntry* e = history_.Redo();
    if (e && e->object >= 0)
        fills_[e->object] = e->newColour;
    else if (e)
        RegionOps::Fill(picture_.image, e->area, e->newColour);
    return e != nullptr;
}

const geo::Image& PreviewDocument::Output()
{
    // A drawing is rendered again when version_ changed or output_ is not valid; a raster picture
    // composes its places over the picture when version_ changed or the picture's size differs
    // from output_.
    if (metafile_) {
        RecolourDrawing();
        if (outputVersion_ != version_ || !output_.IsValid())
            output_ = painters_.picture(work_);
        outputVersion_ = version_;
        return output_;
    }
    if (outputVersion_ != version_ || output_.Width() != picture_.image.Width() ||
        output_.Height() != picture_.image.Height())
        places_.Compose(picture_.image, output_);
    outputVersion_ = version_;
    return output_;
}

uint32_t PreviewDocument::PixelAt(int x, int y)
{
    // When output is current, or the picture is a drawing, the pixel is read from Output;
    // otherwise it is worked out without composing.
    if (metafile_ || outputVersion_ == version_)
        return Output().GetPixel(x, y);
    if (x < 0 || y < 0 || x >= picture_.image.Width() || y >= picture_.image.Height())
        return geo::kInvalidColour;
    // The place painted last over the point wins, as in the composition.
    for (int i = places_.Count() - 1; i >= 0; --i) {
        if (places_.At(i).applied.Contains({x, y}))
            return places_.Colours()[size_t(i)];
    }
    return picture_.image.GetPixel(x, y);
}

// Prepare, the costly step, runs only when the layout, place count, source rectangle or target
// size changed; Compose runs again only when the place colours changed. A place without area is
// passed as null.
const geo::Image& PreviewDocument::Shown(const geo::Rect& source, int width, int height)
{
    const int count = std::min(places_.Count(), kPlaceCount);
    if (shownLayout_ != layout_ || shownCount_ != count || shownSource_ != source || shownWidth_ != width ||
        shownHeight_ != height) {
        std::vector<const geo::Region*> areas;
        for (int i = 0; i < count; ++i) areas.push_back(places_.At(i).HasArea() ? &places_.At(i).applied : nullptr);
        shown_.Prepare(picture_.image, areas, source, width, height);
        shownLayout_ = layout_;
        shownCount_ = count;
        shownSource_ = source;
        shownWidth_ = width;
        shownHeight_ = height;
        shownColoursValid_ = false;
    }
    if (!shownColoursValid_ || shownColours_ != places_.Colours()) {
        shown_.Compose(places_.Colours().data());
        shownColours_ = places_.Colours();
        shownColoursValid_ = true;
    }
    return shown_.Shown();
}

std::string PreviewDocument::PixelStatus() const
{
    if (!HasPicture())
        return {};
    // A drawing is always reported as three bytes per pixel and never as a GIF.
    if (metafile_)
        return PixelText(picture_.image.Width(), picture_.image.Height(), 3, false);
    // A GIF picture has a colour table of up to 256 entries.
    return PixelText(picture_.image.Width(), picture_.image.Height(), picture_.depth, picture_.gif);
}

std::string PreviewDocument::SizeStatus() const { return HasPicture() ? SizeText(picture_.dataSize) : std::string(); }
std::string PreviewDocument::TypeStatus() const { return HasPicture() ? PictureExtension(path_) : std::string(); }
