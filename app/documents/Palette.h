#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A palette as another program keeps it, read but not yet made into
// favourites: named colours (0x00BBGGRR) in named groups. Colours outside any
// group sit in groups without a name. `converted` counts the colours that were
// not stored as RGB and were converted (Lab, CMYK, greyscale, HSB).
struct PaletteColor {
    std::string name;
    uint32_t color = 0;
};

struct PaletteGroup {
    std::string name;
    std::vector<PaletteColor> colors;
};

struct Palette {
    std::string name;
    std::vector<PaletteGroup> groups;
    int converted = 0;
    std::string note;  // what the reader wants the user to know, when it read well

    // Adds a colour to the last group when it has no name, else to a new unnamed one.
    void AddLoose(PaletteColor color);
    int ColorCount() const;
};
