#include "PreviewDocument.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "RegionOps.h"

namespace {
std::string PlacesPathOf(const std::string& picture) { return picture + ".places.json"; }
}  // namespace

FileResult PreviewDocument::Open(const std::string& path)
{
    stale_ = true;
    RasterFile file;
    if (FileResult r = LoadRasterPicture(path, file); !r)
        return r;
    std::vector<PlaceSeeds> seeds;
    FileResult placesResult;
    if (std::filesystem::exists(PlacesPathOf(path)))
        placesResult = ReadPlacesFile(PlacesPathOf(path), seeds);
    picture_ = std::move(file);
    reference_ = picture_.image;
    path_ = path;
    history_.Clear();
    places_.Clear();
    seeds_.clear();
    modified_ = false;
    zoom_ = 10;
    if (!placesResult)
        return FileResult::Partial("places not read: " + placesResult.error);
    if (!seeds.empty()) {
        if (FileResult r = SetPlaces(seeds); !r)
            return FileResult::Partial("places not used: " + r.error);
        modified_ = false;
    }
    return FileResult::Success();
}

FileResult PreviewDocument::Save(const std::string& path)
{
    if (!HasPicture())
        return FileResult::Failure("cannot write " + path + ": no picture is open");
    if (FileResult r = SaveRasterPicture(path, Output()); !r)
        return r;
    if (!seeds_.empty()) {
        std::ofstream out(PlacesPathOf(path), std::ios::binary | std::ios::trunc);
        out << FormatPlaces(seeds_);
        if (!out)
            return FileResult::Failure("cannot write " + PlacesPathOf(path));
    }
    path_ = path;
    modified_ = false;
    return FileResult::Success();
}

void PreviewDocument::Close()
{
    stale_ = true;
    picture_ = RasterFile{};
    reference_.Release();
    output_.Release();
    places_.Clear();
    seeds_.clear();
    history_.Clear();
    path_.clear();
    modified_ = false;
    zoom_ = 10;
}

FileResult PreviewDocument::SetPlaces(const std::vector<PlaceSeeds>& seeds)
{
    stale_ = true;
    std::vector<ui::Region> areas;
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

FileResult PreviewDocument::ApplyAreas(const std::vector<ui::Region>& areas)
{
    std::vector<PlaceSeeds> seeds;
    for (const ui::Region& area : areas) {
        PlaceSeeds place;
        place.area = area.Rects();
        seeds.push_back(std::move(place));
    }
    return SetPlaces(seeds);
}

FileResult PreviewDocument::AddPlaceAt(int x, int y)
{
    if (!HasPicture() || x < 0 || y < 0 || x >= reference_.Width() || y >= reference_.Height())
        return FileResult::Failure("the point is not on the picture");
    const ui::Region area = RegionOps::Flood(reference_, x, y);
    for (int i = 0; i < kPlaceCount; ++i) {
        if (RegionOps::Overlaps(places_.At(i).applied, area))
            return FileResult::Failure("This area is already selected. Please select other area.");
    }
    if (seeds_.size() >= size_t(kPlaceCount))
        return FileResult::Failure("all seven places are in use");
    std::vector<PlaceSeeds> seeds = seeds_;
    seeds.push_back({{{x, y}}, 0});
    return SetPlaces(seeds);
}

bool PreviewDocument::RemovePlaceAt(int x, int y)
{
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
    stale_ = true;
    while (const FillEntry* e = history_.Undo()) RegionOps::Fill(picture_.image, e->area, e->oldColour);
    history_.Clear();
    places_.Refresh();
}

PreviewDocument::FillOutcome PreviewDocument::Fill(int x, int y, uint32_t colour, bool takeFromPlace)
{
    if (!HasPicture() || x < 0 || y < 0 || x >= picture_.image.Width() || y >= picture_.image.Height())
        return FillOutcome::Nothing;
    const uint32_t old = Output().GetPixel(x, y);
    const ui::Region area = RegionOps::Flood(picture_.image, x, y);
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
    stale_ = true;
    history_.Push({area, old, colour});
    return FillOutcome::Painted;
}

bool PreviewDocument::Undo()
{
    stale_ = true;
    const FillEntry* e = history_.Undo();
    if (e)
        RegionOps::Fill(picture_.image, e->area, e->oldColour);
    return e != nullptr;
}

bool PreviewDocument::Redo()
{
    stale_ = true;
    const FillEntry* e = history_.Redo();
    if (e)
        RegionOps::Fill(picture_.image, e->area, e->newColour);
    return e != nullptr;
}

const ui::Image& PreviewDocument::Output()
{
    if (stale_ || output_.Width() != picture_.image.Width() || output_.Height() != picture_.image.Height())
        places_.Compose(picture_.image, output_);
    stale_ = false;
    return output_;
}

std::string PreviewDocument::PixelStatus() const
{
    if (!HasPicture())
        return {};
    // A GIF picture has a colour table of up to 256 entries.
    return PixelText(picture_.image.Width(), picture_.image.Height(), picture_.depth, picture_.gif);
}

std::string PreviewDocument::SizeStatus() const { return HasPicture() ? SizeText(picture_.dataSize) : std::string(); }
std::string PreviewDocument::TypeStatus() const { return HasPicture() ? PictureExtension(path_) : std::string(); }
