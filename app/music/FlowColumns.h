#pragma once
// FlowColumns: what the flow visualiser shows and what a click on it means.
//
// Holds every column received (seven items each: level 0..255 and a colour;
// a level of 0 ends the column), the display settings and the selected column.
// Layout turns them into rectangles for a client of a given size: one column
// per step of width / visibleColumns + 2 pixels, stacked items (each its level's
// share of the height) or one mixed bar. Absolute scale: the full height is
// 7 x 255 levels; relative: each column's own level sum. Until a position is set
// the view follows the newest columns. No window, no drawing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/Rect.h"

class ColorSystem;

struct FlowItem {
    uint16_t level = 0;  // 0..255
    uint8_t red = 0, green = 0, blue = 0;
    float frequency = 0;  // Hz, for the column's tooltip; 0 unknown
};
using FlowColumn = std::array<FlowItem, 7>;

// Rectangles in client pixels, right and bottom exclusive.
using FlowRect = geo::Rect;

class FlowColumns {
public:
    static constexpr int kItems = 7;
    static constexpr int kFullAbsolute = kItems * 255;
    static constexpr std::array<int, kItems> kFixedOrder = {0, 5, 1, 3, 4, 6, 2};
    static constexpr int kVisibleColumns = 12;

    struct Segment {
        FlowRect rect;
        uint32_t colour = 0;  // 0x00BBGGRR
        int item = -1;        // -1 for the mixed bar
    };
    struct DrawnColumn {
        int index = 0;
        FlowRect area;  // the whole painted part of the column
        std::vector<Segment> segments;
    };

    void AddColumn(const FlowColumn& column);
    void Clear();
    int Count() const { return static_cast<int>(columns_.size()); }
    const FlowColumn& Column(int index) const { return columns_[static_cast<size_t>(index)]; }

    // Each returns true when the value changed (and the view should redraw).
    bool SetItems(int items);       // capped to 1..7
    bool SetScale(int absolute);    // 1 absolute, 0 relative
    bool SetStyle(int stacked);     // 1 stacked, 0 mixed
    bool SetOrder(int arrival);     // 1 arrival order, 0 the fixed order
    bool SetPosition(float where);  // 0..1; stops following the newest columns
    void FollowNewest() { follow_ = true; }
    int Items() const { return items_; }
    int Scale() const { return scale_; }
    int Style() const { return style_; }
    int OrderSetting() const { return order_; }
    float Position() const { return position_; }

    static int ColumnStep(int width) { return width / kVisibleColumns + 2; }
    int FirstColumn() const;
    // The item indices of a column in drawing order, up to its first level 0.
    std::vector<int> DrawOrder(const FlowColumn& column) const;
    std::vector<DrawnColumn> Layout(int width, int height, const ColorSystem& mixer) const;
    // The column under (x, y), -1 for none or one without voices.
    int HitColumn(int x, int y, int width, int height, const ColorSystem& mixer) const;

    // What a click on a column takes: the colours of the voices the column
    // draws, in drawing order, and how many they are (the rest are 0).
    struct Taken {
        std::array<uint32_t, kItems> colours{};
        int count = 0;
    };
    // Selects a column and gives what it takes; nothing for an index out of range.
    Taken Select(int index);
    int Selected() const { return selected_; }
    void ClearSelection() { selected_ = -1; }

private:
    std::vector<FlowColumn> columns_;
    int items_ = kItems;
    int scale_ = 1;
    int style_ = 1;
    int order_ = 1;
    float position_ = 0;
    bool follow_ = true;
    int selected_ = -1;
};
