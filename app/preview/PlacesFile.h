#pragma once
// The places of a picture as a small JSON file:
//   {"places": [{"seeds": [[x, y], ...], "tolerance": T}, ...]}
// one entry per place in place order, pixels counted from the top-left
// corner, tolerance 0..255 per channel (0 when left out). At most seven places,
// each with at most kMostSeedsPerPlace seeds.
// A place picked in the coloration-area popup is kept as its pixels instead,
// with the tolerance it was picked with (for the next pick):
//   {"seeds": [], "tolerance": T, "area": [[left, top, right, bottom], ...]}
// one rectangle per pixel run, top to bottom; its area is the union of the
// rectangles and of the floods from its seeds. A place of a drawing lists
// its drawing objects by their index in the drawing (counted from 0):
//   {"seeds": [], "tolerance": 0, "objects": [i, ...]}
// and a seed of a drawing's place stands for the object under it.
#include <string>
#include <vector>

#include "FileResult.h"
#include "geometry/Image.h"
#include "geometry/Region.h"

inline constexpr size_t kMostSeedsPerPlace = 1000;

struct PlaceSeeds {
    std::vector<geo::Point> seeds;
    int tolerance = 0;
    std::vector<geo::Rect> area;
    std::vector<int> objects;
};

FileResult ParsePlaces(const std::string& text, std::vector<PlaceSeeds>& out);
FileResult ReadPlacesFile(const std::string& path, std::vector<PlaceSeeds>& out);
std::string FormatPlaces(const std::vector<PlaceSeeds>& places);
// The area of each place: the union of the floods from its seeds. A seed
// outside the picture is an error naming the place.
FileResult AreasOfPlaces(
    const geo::Image& picture, const std::vector<PlaceSeeds>& places, std::vector<geo::Region>& out);
