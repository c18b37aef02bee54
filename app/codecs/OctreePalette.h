#pragma once
// OctreePalette: a palette of at most `maxColours` colours for a set of pixels,
// built with an octree of the colours' bits (8 levels, one per bit of each
// channel). While there are more leaves than allowed, the deepest nodes are
// merged into their parents, which take the mean of their pixels. With no more
// distinct colours than allowed, the palette holds them exactly.
#include <cstddef>
#include <cstdint>
#include <vector>

class OctreePalette {
public:
    // `pixels` are 0x00RRGGBB values (the top byte is ignored).
    static std::vector<uint32_t> Build(const uint32_t* pixels, size_t count, int maxColours);
    // Index of the palette entry nearest to `rgb` (squared distance).
    static int Nearest(const std::vector<uint32_t>& palette, int r, int g, int b);
};
