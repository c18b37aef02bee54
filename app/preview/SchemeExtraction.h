#pragma once
// SchemeExtraction: the few colours that best sum up a picture or a drawing.
// Colours are clustered in CIE L*a*b* as the monitor model shows them, each
// colour weighted by the area it covers: k-means seeded the k-means++ way from
// a fixed generator, so the same picture always gives the same colours.
// Clusters closer than kMergeDeltaE are one colour; a picture with fewer
// distinct colours than asked for gives fewer. Colours are 0x00BBGGRR; shares
// are fractions of the weighed area and sum to 1. Nothing here fails: an empty
// picture gives no colours.
#include <cstdint>
#include <vector>

#include "geometry/Image.h"

class MetaDocument;
class MonitorState;

// Colours closer than this (CIE76 ΔE) are taken as one.
constexpr double kMergeDeltaE = 6.0;
// Larger pictures are read on a regular grid of about this many pixels.
constexpr int64_t kSampleBudget = 1 << 18;

struct ColourWeight {
    uint32_t colour = 0;
    double weight = 0;
};

struct ExtractedColour {
    uint32_t colour = 0;
    double share = 0;
};

// The picture's colours with their pixel counts. Colours within one bin of
// 5 bits a channel are gathered into their mean; a picture above the sample
// budget is read on an evenly spaced grid.
std::vector<ColourWeight> PictureColours(const geo::Image& picture);
// The drawing's objects' colours, each weighted by the area of it that later
// objects leave visible. Objects without a colour are left out.
std::vector<ColourWeight> DrawingColours(const MetaDocument& drawing);
// Up to `count` (clamped to 1..7) colours summing up the weighted colours,
// largest share first.
std::vector<ExtractedColour> ClusterColours(
    const std::vector<ColourWeight>& colours, int count, const MonitorState& monitor);
// Puts the colours in the order the scheme places give them (largest share
// first, then the places' luminance order).
void OrderAsPlaces(std::vector<ExtractedColour>& colours, int colourOrder, const MonitorState& monitor);
