#pragma once
// InstantFrames: what the instant visualiser shows and what a click on it means.
//
// Holds every frame received (at most 48 voices each: frequency, level 0..255,
// colour), the style (stripes or tiles), the browsing position and offset and
// the selected voice. The shown frame is trunc(frames x position) + offset;
// none (a blank view) when there are no frames or that index is outside them.
// Stripes share the width by level; tiles are squares of step
// D = sqrt((width + 2)(height + 2) / 48), at least 3, filled row by row.
// No window, no drawing.
#include <cstdint>
#include <vector>

#include "FlowColumns.h"

struct InstantItem {
    float frequency = 0;
    uint8_t level = 0;
    uint8_t red = 0, green = 0, blue = 0;
};

class InstantFrames {
public:
    static constexpr int kMaxItems = 48;

    struct Cell {
        FlowRect rect;
        uint32_t colour = 0;
        int item = 0;
    };

    // Keeps the first 48 items as a new frame; clears the selection.
    void SetVoices(const InstantItem* items, int count);
    void Clear();
    int Count() const { return static_cast<int>(frames_.size()); }

    bool SetStyle(int stripes);     // true when it changed
    bool SetPosition(float where);  // accepted strictly between 0 and 1
    void SetOffset(int offset) { offset_ = offset; }
    int Style() const { return style_; }
    float Position() const { return position_; }

    int ShownFrame() const;
    const std::vector<InstantItem>* Shown() const;
    static int TileStep(int width, int height);
    std::vector<Cell> Layout(int width, int height) const;
    int HitItem(int x, int y, int width, int height) const;

    void Select(int item) { selected_ = item; }
    int Selected() const { return selected_; }

private:
    std::vector<std::vector<InstantItem>> frames_;
    int style_ = 1;
    // Just below 1: the newest frame until the user browses.
    float position_ = 0.99999988f;
    int offset_ = 0;
    int selected_ = -1;
};
