#pragma once
// SchemePlaces: the seven places that bind picture areas to scheme colours.
// Each place owns its applied area (picture pixels), the area as it was when
// applied (for Refresh Coloration) and the colour the user clicked. Colours
// are 0x00BBGGRR; the count of scheme colours is 0..7. The scheme colours are
// ordered by luminance on the monitor model and turned by the rotation count;
// Compose paints every place in its colour over the picture.
#include <array>
#include <cstdint>
#include <vector>

#include "SchemeSize.h"
#include "geometry/Image.h"
#include "geometry/Region.h"

class MonitorState;

constexpr int kPlaceCount = kMaxSchemeColors;  // one place per colour of the scheme

struct Place {
    geo::Region applied;
    geo::Region saved;
    uint32_t picked = 0;
    bool HasArea() const { return !applied.IsEmpty(); }
};

// Places order: 0 brightest first within places 1-4 and 5-7; 1 brightest first;
// 2 darkest first.
std::vector<int> LuminanceOrder(const uint32_t* colours, int count, int colourOrder, const MonitorState& monitor);
// One rotation step over `count` colours in place.
void RotateOnce(uint32_t* colours, int count, int colourOrder);
// How many steps bring the colours back to where they started.
int RotationPeriod(int count, int colourOrder);
// Rows ranked by area, largest first (ties by row); rows at or past `count`
// and rows without an area are left out.
std::vector<int> RankByArea(const std::array<int64_t, kPlaceCount>& areas, int count);

class SchemePlaces {
public:
    explicit SchemePlaces(const MonitorState& monitor) : monitor_(monitor) { }

    // Stores, orders and rotates the scheme colours.
    void SetSchemeColors(const uint32_t* colours, int count);
    void SetColourOrder(int order) { colourOrder_ = order; }
    int ColourOrder() const { return colourOrder_; }
    void Rotate();
    int RotationCount() const { return rotation_; }
    void ResetRotation();
    // Restores the applied areas and shows the colours unrotated.
    void Refresh();
    void Clear();
    // Areas given in place order (largest area first as the popup ranks them).
    void Apply(const std::vector<geo::Region>& areas, const std::vector<uint32_t>& picked);

    const std::array<uint32_t, kPlaceCount>& Colours() const { return colours_; }
    int Count() const { return count_; }
    Place& At(int i) { return places_[i]; }
    const Place& At(int i) const { return places_[i]; }
    bool AnyArea() const;

    // out = picture with every place (below the colour count) painted in its
    // colour. `out` is made the picture's size when it is not already.
    void Compose(const geo::Image& picture, geo::Image& out) const;

private:
    void Order();

    const MonitorState& monitor_;
    std::array<Place, kPlaceCount> places_;
    std::array<uint32_t, kPlaceCount> scheme_{};
    std::array<uint32_t, kPlaceCount> colours_{};
    int count_ = 0;
    int colourOrder_ = 0;
    int rotation_ = 0;
};
