// Fuzz target for the places JSON reader: whatever it accepts must be
// written back by FormatPlaces into text it reads to the same places, and
// each area on a small picture must be the union of its seeds' floods, however
// many of them are passed over as already flooded.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlacesFile.h"
#include "RegionOps.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool Same(const std::vector<PlaceSeeds>& a, const std::vector<PlaceSeeds>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].seeds.size() != b[i].seeds.size() || a[i].area.size() != b[i].area.size() ||
            a[i].objects != b[i].objects || a[i].tolerance != b[i].tolerance)
            return false;
        for (size_t k = 0; k < a[i].seeds.size(); ++k)
            if (a[i].seeds[k].x != b[i].seeds[k].x || a[i].seeds[k].y != b[i].seeds[k].y)
                return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<PlaceSeeds> places;
    if (!ParsePlaces(text, places))
        return 0;
    std::vector<PlaceSeeds> again;
    Check(bool(ParsePlaces(FormatPlaces(places), again)));
    Check(Same(places, again));
    // Blocks of a few colours, some alike, so that floods join pixels and seeds fall
    // inside each other's floods.
    geo::Image picture(16, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const int block = (x / 4 + y / 3 * 4) % 5;
            picture.SetPixel(x, y, geo::Rgb(block * 40, block * 40 + (x % 2), 200 - block * 30));
        }
    std::vector<geo::Region> areas;
    if (!AreasOfPlaces(picture, places, areas))
        return 0;
    Check(areas.size() == places.size());
    // Each area is the union of every one of its seeds' floods and its rectangles.
    for (size_t i = 0; i < places.size(); ++i) {
        geo::Region all;
        for (const geo::Point& p : places[i].seeds)
            RegionOps::Unite(all, RegionOps::Flood(picture, p.x, p.y, places[i].tolerance));
        if (!places[i].area.empty())
            RegionOps::Unite(all, geo::Region::FromRects(places[i].area));
        geo::Region extra = areas[i], missing = all;
        RegionOps::Subtract(extra, all);
        RegionOps::Subtract(missing, areas[i]);
        Check(extra.IsEmpty() && missing.IsEmpty());
    }
    return 0;
}
