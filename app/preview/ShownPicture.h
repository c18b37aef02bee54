#pragma once
// ShownPicture: the part of a picture the preview's view shows, at the size it
// is shown, with areas painted in their colours. Each shown pixel is the
// average of a box of picture pixels: the source rectangle is cut into
// width x height boxes whose edges fall on x * sourceWidth / width (and the
// same down), so the shown size is at most the source's. Averaging is linear,
// so Prepare sums once, per box, the pixels no area paints and counts the
// pixels of each area; Compose then only weighs the areas' colours into those
// sums. The result is the full-size composition averaged over the same boxes,
// rounded to nearest, at a cost that follows the shown size, not the
// picture's. Colours are 0x00BBGGRR; shown pixels are opaque.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/Image.h"
#include "ui/Region.h"
#include "ui/UiTypes.h"

class ShownPicture {
public:
    static constexpr int kMaxAreas = 7;

    // Sums `source` (clipped to the picture) of `picture` for a width x height
    // view (each at least 1 and at most the source's). Areas are painted as
    // the places are: in order, a later one over an earlier one; at most
    // kMaxAreas, null for none. An empty source or view makes an empty picture.
    void Prepare(const ui::Image& picture, const std::vector<const ui::Region*>& areas, const ui::Rect& source,
        int width, int height);
    // The shown picture with area i painted in colours[i].
    const ui::Image& Compose(const uint32_t* colours);
    const ui::Image& Shown() const { return shown_; }
    void Clear();

private:
    void SumRows(const ui::Image& picture, const std::vector<std::vector<ui::Rect>>& rects, int top, int bottom);

    ui::Rect source_;
    int width_ = 0, height_ = 0;
    // Box edges in source pixels from the source's left and top (width + 1, height + 1 entries).
    std::vector<int> columnEdges_, rowEdges_;
    std::vector<int> columnOf_;  // source column (from the left) -> shown column
    // Per shown pixel: sums of blue, green and red of the pixels no area paints.
    std::vector<uint32_t> sums_;
    // Per area: its pixels in each box; empty when it paints nothing shown.
    std::array<std::vector<uint32_t>, kMaxAreas> counts_;
    ui::Image shown_;
};
