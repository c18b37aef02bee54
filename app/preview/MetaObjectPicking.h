#pragma once
// MetaObjectPicker: the selection of the drawing thumbnail in the
// coloration-area popup, without a window. It keeps one list of drawing
// objects per place row and an eighth, scratch list used while no row is
// current. A click finds the object under the point on the rendered drawing
// (the object drawn last whose colour is the clicked pixel's); in single mode
// that object is the pick, otherwise every object drawn in the clicked colour.
// Replace makes the pick the current row's list, or empties the list when the
// clicked object was already in it; Add appends the pick's objects once each;
// Subtract removes them. A click is refused when it hits no object, or when
// the clicked object belongs to another enabled row; in whole-colour mode the
// objects of other enabled rows are left out of the pick, so that no object is
// ever in two rows. The current row's area, its thumbnail area and the frames
// around its objects are remade after every change.
#include <array>
#include <cstdint>
#include <vector>

#include "AreaSelection.h"
#include "MetaDocument.h"
#include "PreviewRules.h"
#include "SchemePlaces.h"
#include "geometry/Image.h"
#include "geometry/Region.h"

constexpr int kObjectLists = kPlaceCount + 1;

class MetaObjectPicker {
public:
    enum class Outcome { Changed, Unchanged, NoObject, Taken };
    struct Pick {
        bool onPicture = false;
        Outcome outcome = Outcome::Unchanged;
        uint32_t colour = 0;  // the clicked pixel of the rendered drawing
        int object = -1;
    };

    // The renderer draws the pictures clicks are read from.
    explicit MetaObjectPicker(DrawingRenderer render) : render_(render) { }

    // `drawing` must outlive the picker (or be replaced); null: no drawing.
    // The drawing is rendered once here at its own size on white.
    void SetDrawing(const MetaDocument* drawing);
    bool HasDrawing() const { return drawing_ != nullptr; }
    const geo::Image& Picture() const { return picture_; }
    const ThumbSize& Thumb() const { return thumb_; }

    void SetSingle(bool single) { single_ = single; }
    bool Single() const { return single_; }
    void SetMode(SelectionMode mode) { mode_ = mode; }
    SelectionMode Mode() const { return mode_; }
    // Rows 0..count-1 are enabled (the scheme's colour count).
    void SetEnabledRows(int count) { enabled_ = count; }
    // The row clicks work on; -1 for none (the scratch list).
    void SetRow(int row);
    int Row() const { return row_; }

    // The objects of a row (-1: the scratch list).
    const std::vector<int>& Objects(int row) const { return lists_[ListOf(row)]; }
    void SetObjects(int row, std::vector<int> objects);
    // Empties every list.
    void Clear();

    // A click at thumbnail point (x, y).
    Pick Click(int x, int y);

    // The current row's objects: their pixels, the same in thumbnail pixels,
    // and the two-pixel frames inside each object's edge in thumbnail pixels.
    const geo::Region& Selection() const { return image_; }
    const geo::Region& ThumbSelection() const { return thumbArea_; }
    const geo::Region& Frames() const { return frames_; }

private:
    static size_t ListOf(int row) { return row >= 0 && row < kPlaceCount ? size_t(row) : size_t(kPlaceCount); }
    void Remake();

    DrawingRenderer render_;
    const MetaDocument* drawing_ = nullptr;
    geo::Image picture_;
    ThumbSize thumb_;
    bool single_ = true;
    SelectionMode mode_ = SelectionMode::Replace;
    int enabled_ = kPlaceCount;
    int row_ = -1;
    std::array<std::vector<int>, kObjectLists> lists_;
    geo::Region image_, thumbArea_, frames_;
};
