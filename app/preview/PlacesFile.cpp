/*
 * Reads, checks, writes and resolves the places files described in PlacesFile.h. ReadPlacesFile
 * loads the whole file under a size cap, drops a UTF-8 byte-order mark and hands the text to
 * ParsePlaces, which walks it once with a checking Reader and fills its output only when every
 * place is valid. FormatPlaces writes the same shape back, so text it produces parses again when
 * its values lie within the parser's ranges. AreasOfPlaces turns each place into a region of a
 * given picture by flooding from its seeds and adding its rectangles, and fails, naming the place,
 * on a seed or rectangle outside the picture.
 */
#include "PlacesFile.h"

#include <cmath>
#include <unordered_map>

#include "RegionOps.h"
#include "SafeFile.h"
#include "SmallJson.h"

namespace {

// The largest places file read: a place kept as its pixel runs takes about
// twenty bytes a run, so this holds millions of them.
constexpr std::size_t kMostFileBytes = 64u << 20;

// The file is checked as the documents' JSON reader goes through it, so a
// large one is never held a second time as a tree of values; anything but the
// shape above is an error at its line and column.
class Reader : public JsonReader {
public:
    using JsonReader::JsonReader;

    // Reads a number that must be whole and lie in low..high, both ends included; with 0..255, 12
    // passes, 12.5 fails as not whole and 300 fails as out of range. The range is checked on the
    // double before the cast to int, so a huge value is reported instead of being converted.
    bool Integer(long low, long high, int& out)
    {
        double v = 0;
        // Checked before Number so that a string, bracket or other non-number where a number
        // belongs gets this message.
        if (!PeekNumber())
            return Fail("expected a whole number");
        if (!Number(v))
            return false;
        if (v != std::floor(v))
            return Fail("expected a whole number");
        if (v < double(low) || v > double(high))
            return Fail(
                "number " + FormatNumber(v) + " out of range " + std::to_string(low) + ".." + std::to_string(high));
        out = int(v);
        return true;
    }

private:
    static std::string FormatNumber(double v)
    {
        // Whole values under 1e15 in size print without a fraction through long long; larger ones
        // print through the double, which the cast might not hold.
        return std::abs(v) < 1e15 ? std::to_string(static_cast<long long>(v)) : std::to_string(v);
    }
};

// Reads one place object into `place`. Keys may come in any order; a key given twice adds to the
// same seed, rectangle or object list, while a later tolerance replaces an earlier one. An empty
// object {} leaves the place as it was passed in, and any key but the four is an error.
bool ParsePlace(Reader& r, PlaceSeeds& place)
{
    if (!r.Expect('{'))
        return false;
    if (r.Peek('}'))
        return r.Expect('}');
    do {
        std::string key;
        if (!r.String(key) || !r.Expect(':'))
            return false;
        if (key == "tolerance") {
            if (!r.Integer(0, 255, place.tolerance))
                return false;
        } else if (key == "seeds") {
            if (!r.Expect('['))
                return false;
            if (!r.Peek(']')) {
                do {
                    geo::Point p;
                    // Coordinates are only bounded to 0..1048576 here; whether they lie in a
                    // picture is checked later by AreasOfPlaces.
                    if (!r.Expect('[') || !r.Integer(0, 1 << 20, p.x) || !r.Expect(',') ||
                        !r.Integer(0, 1 << 20, p.y) || !r.Expect(']'))
                        return false;
                    // Checked before the push, so a place holds at most kMostSeedsPerPlace seeds
                    // and the one after the last allowed is the error.
                    if (place.seeds.size() >= kMostSeedsPerPlace)
                        return r.Fail("a place has more than " + std::to_string(kMostSeedsPerPlace) + " seeds");
                    place.seeds.push_back(p);
                } while (r.Peek(',') && r.Expect(','));
            }
            if (!r.Expect(']'))
                return false;
        } else if (key == "area") {
            if (!r.Expect('['))
                return false;
            if (!r.Peek(']')) {
                do {
                    geo::Rect q;
                    // Each rectangle must be non-empty: right is read with a lower bound of left +
                    // 1 and bottom with top + 1, so [2, 3, 2, 5] is refused.
                    if (!r.Expect('[') || !r.Integer(0, 1 << 20, q.left) || !r.Expect(',') ||
                        !r.Integer(0, 1 << 20, q.top) || !r.Expect(',') || !r.Integer(q.left + 1, 1 << 20, q.right) ||
                        !r.Expect(',') || !r.Integer(q.top + 1, 1 << 20, q.bottom) || !r.Expect(']'))
                        return false;
                    place.area.push_back(q);
                } while (r.Peek(',') && r.Expect(','));
            }
            if (!r.Expect(']'))
                return false;
        } else if (key == "objects") {
            if (!r.Expect('['))
                return false;
            if (!r.Peek(']')) {
                do {
                    int object = 0;
                    // Indices are only bounded to 0..16777216 here; whether the drawing has such
                    // an object is checked when the places are applied to it.
                    if (!r.Integer(0, 1 << 24, object))
                        return false;
                    place.objects.push_back(object);
                } while (r.Peek(',') && r.Expect(','));
            }
            if (!r.Expect(']'))
                return false;
        } else {
            return r.Fail("unknown key " + JsonQuote(key));
        }
    } while (r.Peek(',') && r.Expect(','));
    return r.Expect('}');
}

}  // namespace

// Expects exactly one top-level key, "places", holding an array, and nothing after the closing
// brace. `out` is replaced only on success, so a failed parse leaves the caller's places as they
// were and returns the reader's failure with its position.
FileResult ParsePlaces(const std::string& text, std::vector<PlaceSeeds>& out)
{
    Reader r(text);
    std::vector<PlaceSeeds> places;
    std::string key;
    bool ok = r.Expect('{') && r.String(key) && (key == "places" || r.Fail("expected \"places\"")) && r.Expect(':') &&
        r.Expect('[');
    if (ok && !r.Peek(']')) {
        do {
            PlaceSeeds place;
            ok = ParsePlace(r, place);
            places.push_back(std::move(place));
            // Counted after the push, so the eighth place is the one that fails; at most seven are
            // accepted.
            if (ok && places.size() > 7)
                ok = r.Fail("more than seven places");
        } while (ok && r.Peek(',') && r.Expect(','));
    }
    ok = ok && r.Expect(']') && r.Expect('}') && (r.AtEnd() || r.Fail("text after the end"));
    if (!ok)
        return r.Failure();
    out = std::move(places);
    return FileResult::Success();
}

// The size cap is enforced by LoadWholeFile before any parsing; a parse error is prefixed with the
// path so the message names the file.
FileResult ReadPlacesFile(const std::string& path, std::vector<PlaceSeeds>& out)
{
    std::string content;
    if (FileResult r = LoadWholeFile(path, content, kMostFileBytes); !r)
        return r;
    if (content.starts_with("\xEF\xBB\xBF"))  // a UTF-8 byte-order mark some editors write
        content.erase(0, 3);
    FileResult r = ParsePlaces(content, out);
    if (!r)
        r.error = path + ": " + r.error;
    return r;
}

// Writes seeds and tolerance for every place, and area and objects only when they are non-empty,
// all on one line ending in a newline. A place with seed (3, 4) and tolerance 10 gives {"places":
// [{"seeds": [[3, 4]], "tolerance": 10}]}. Only numbers and fixed keys are written, so nothing
// needs escaping.
std::string FormatPlaces(const std::vector<PlaceSeeds>& places)
{
    std::string s = "{\"places\": [";
    for (size_t i = 0; i < places.size(); ++i) {
        s += i ? ", {\"seeds\": [" : "{\"seeds\": [";
        for (size_t k = 0; k < places[i].seeds.size(); ++k) {
            s += (k ? ", [" : "[") + std::to_string(places[i].seeds[k].x) + ", " +
                std::to_string(places[i].seeds[k].y) + "]";
        }
        s += "], \"tolerance\": " + std::to_string(places[i].tolerance);
        if (!places[i].area.empty()) {
            s += ", \"area\": [";
            for (size_t k = 0; k < places[i].area.size(); ++k) {
                const geo::Rect& q = places[i].area[k];
                s += (k ? ", [" : "[") + std::to_string(q.left) + ", " + std::to_string(q.top) + ", " +
                    std::to_string(q.right) + ", " + std::to_string(q.bottom) + "]";
            }
            s += "]";
        }
        if (!places[i].objects.empty()) {
            s += ", \"objects\": [";
            for (size_t k = 0; k < places[i].objects.size(); ++k)
                s += (k ? ", " : "") + std::to_string(places[i].objects[k]);
            s += "]";
        }
        s += "}";
    }
    return s + "]}\n";
}

// Builds one region per place, in place order; `out` is replaced only when every place succeeds.
// The seed count is checked again because the places need not have come through the parser.
FileResult AreasOfPlaces(
    const geo::Image& picture, const std::vector<PlaceSeeds>& places, std::vector<geo::Region>& out)
{
    std::vector<geo::Region> areas;
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i].seeds.size() > kMostSeedsPerPlace)
            return FileResult::Failure(
                "place " + std::to_string(i + 1) + ": more than " + std::to_string(kMostSeedsPerPlace) + " seeds");
        geo::Region area;
        // A seed inside the flood from a seed of its own colour would flood
        // the very same pixels again: the pixels a flood takes are those
        // joined to its seed through colours near the seed's.
        std::unordered_map<uint32_t, geo::Region> floodedFrom;
        for (const geo::Point& p : places[i].seeds) {
            if (p.x < 0 || p.y < 0 || p.x >= picture.Width() || p.y >= picture.Height())
                return FileResult::Failure("place " + std::to_string(i + 1) + ": seed (" + std::to_string(p.x) + ", " +
                    std::to_string(p.y) + ") lies outside the " + std::to_string(picture.Width()) + "x" +
                    std::to_string(picture.Height()) + " picture");
            // The alpha byte is masked off, so seeds whose pixels differ only in alpha share one
            // entry of floodedFrom.
            const uint32_t colour = picture.Row(p.y)[p.x] & 0x00FFFFFF;
            geo::Region& same = floodedFrom[colour];
            // With two seeds on one white background, the first floods the background; the second
            // lies in that flood under the same colour key and is skipped, since within one place
            // the tolerance is the same.
            if (same.Contains(p))
                continue;
            const geo::Region flood = RegionOps::Flood(picture, p.x, p.y, places[i].tolerance);
            RegionOps::Unite(same, flood);
            RegionOps::Unite(area, flood);
        }
        for (const geo::Rect& q : places[i].area) {
            // The rectangles are checked after the floods, so one out of range still fails the
            // whole call. A rectangle may reach right == Width() or bottom == Height(); only going
            // past them fails.
            if (q.right > picture.Width() || q.bottom > picture.Height())
                return FileResult::Failure("place " + std::to_string(i + 1) + ": area (" + std::to_string(q.left) +
                    ", " + std::to_string(q.top) + ", " + std::to_string(q.right) + ", " + std::to_string(q.bottom) +
                    ") lies outside the " + std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) +
                    " picture");
        }
        // The rectangles become one region that is added to the union of the floods.
        if (!places[i].area.empty())
            RegionOps::Unite(area, geo::Region::FromRects(places[i].area));
        areas.push_back(std::move(area));
    }
    out = std::move(areas);
    return FileResult::Success();
}
