// Fuzz target for the places JSON reader: whatever it accepts must be
// written back by FormatPlaces into text it reads to the same places, and
// its floods must stay inside a small picture.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlacesFile.h"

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
    geo::Image picture(16, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, geo::Rgb(x * 16, y * 20, (x + y) * 8));
    std::vector<geo::Region> areas;
    if (AreasOfPlaces(picture, places, areas))
        Check(areas.size() == places.size());
    return 0;
}
