#pragma once
// SchemeRowList: the seven rows of the coloration-area popup, without a
// window. Row i stands for scheme colour i and is enabled while i is below the
// colour count. Each row holds the area the user picked (picture pixels), the
// same area in thumbnail pixels with its outline, the colour that was clicked
// and the colour the row is shown in. Rows are ranked by area, largest first,
// counting only enabled rows with an area (a ranking made afresh from the
// rows, so a change of the colour count leaves nothing stale behind). Assign
// gives the first colour of the luminance order to the largest area, the
// second to the next and so on; Apply hands the areas over in that rank order,
// which is the order of the preview's places. A click on an enabled row that
// is not current makes it current; any other click leaves no row current.
#include <array>
#include <cstdint>
#include <vector>

#include "SchemePlaces.h"
#include "geometry/Region.h"

class MonitorState;

struct SchemeRow {
    int64_t area = 0;
    bool enabled = false;
    uint32_t display = 0;  // 0x00BBGGRR
    uint32_t picked = 0;
    geo::Region image;    // picture pixels
    geo::Region thumb;    // thumbnail pixels
    geo::Region outline;  // the thumbnail area's one-pixel border
    bool HasArea() const { return area > 0; }
};

class SchemeRowList {
public:
    explicit SchemeRowList(const MonitorState& monitor) : monitor_(monitor) { }

    // Rows below `count` are enabled and shown in the scheme colour; the others
    // are disabled and black. Areas are kept.
    void Load(const uint32_t* colours, int count);
    // Stores an area in a row. A picked area (not one restored from the
    // preview) that overlaps a disabled row's area frees all disabled rows.
    void SetRow(int row, const geo::Region& image, const geo::Region& thumb, const geo::Region& outline, uint32_t picked,
        bool fromPreview);
    void ClearAll();
    // Colours the rows by rank with the scheme colours in luminance order.
    void Assign(int colourOrder);
    void SetAutoAssign(bool on, int colourOrder);
    bool AutoAssign() const { return autoAssign_; }

    // A click on row `row` (-1: outside the cells). True when a row became
    // current (the popup is told which).
    bool Click(int row);
    int Current() const { return current_; }
    void SetCurrent(int row) { current_ = row; }

    // Enabled rows with an area, largest area first (ties by row).
    std::vector<int> Ranking() const;
    // The areas of the enabled rows other than `row` (the picker refuses
    // picks that overlap them).
    std::vector<const geo::Region*> OtherAreas(int row) const;
    // The colour a row is shown in: its display colour after Assign, the
    // picked colour while auto-assign is off.
    uint32_t ShownColour(int row) const;

    const SchemeRow& Row(int row) const { return rows_[size_t(row)]; }
    int Count() const { return count_; }

    // The cell under list point (x, y) for cells of `tile` pixels with a
    // 3-pixel gap; -1 between or outside the cells.
    static int RowAt(int x, int y, int tile);

private:
    const MonitorState& monitor_;
    std::array<SchemeRow, kPlaceCount> rows_;
    std::array<uint32_t, kPlaceCount> scheme_{};
    int count_ = 0;
    int current_ = -1;
    bool autoAssign_ = false;
};
