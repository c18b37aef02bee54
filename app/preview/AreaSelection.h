#pragma once
// AreaSelection: what a click in the area-selection thumbnail does to the
// current place's area. The picked area is refused when it overlaps the area of
// another enabled place, whatever the mode. Add unites it with the selection,
// Subtract takes it away, Replace makes it the selection (so a click inside
// the selection with another tolerance regrows it), or clears the selection
// when the picked area is exactly the selection (a second click deselects).
// An empty result clears the selection.
#include <cstdint>
#include <string>
#include <vector>

#include "PreviewRules.h"
#include "geometry/Image.h"
#include "geometry/Region.h"

enum class SelectionMode { Replace, Add, Subtract };
enum class SelectionOutcome { Changed, Unchanged, Refused };

// The mode of a click: Shift adds; Ctrl or Alt (where the window manager
// leaves Alt+click to the program) takes away, unless Shift is held too;
// without them the mode the person chose.
SelectionMode SelectionModeFor(bool shift, bool remove, SelectionMode chosen = SelectionMode::Replace);

// The tolerance's − and + buttons move by even steps (per channel, 0..255,
// as in the places file): the next multiple of the step up (direction > 0)
// or down from `tolerance`, ending at 255.
constexpr int kToleranceStep = 4;
int ToleranceStep(int tolerance, int direction);
// "Area: 38 % of the picture" for `area` pixels of a picture of `pictureArea`
// pixels (tenths below 10 %, at least 0.1 %); "Area: nothing picked yet" for none.
std::string AreaText(int64_t area, int64_t pictureArea);

SelectionOutcome CombineSelection(geo::Region& selection, const geo::Region& picked, SelectionMode mode,
    const std::vector<const geo::Region*>& otherPlaces);

// The picture point under thumbnail point (x, y) of a picture of w x h drawn at
// p x q; false outside the drawn picture.
bool ThumbnailToPicture(int x, int y, int w, int h, int p, int q, int& px, int& py);

// The area of the picture (w x h pixels) drawn at p x q in thumbnail pixels:
// a thumbnail pixel belongs to it when the picture pixel under it does.
geo::Region ThumbnailRegion(const geo::Region& area, int w, int h, int p, int q);

// AreaPicker: the selection of the area-selection thumbnail, without a window.
// It holds the reference picture, the current selection in picture and
// thumbnail pixels with the thumbnail area's outline, the connected mode (a
// click takes the connected area of the clicked colour; off: every pixel of
// that colour) and the selection mode. A click is refused when its area
// overlaps the area of another row; the outline is remade after every change.
class AreaPicker {
public:
    // `reference` must outlive the picker (or be replaced); null: no picture.
    void SetPicture(const geo::Image* reference);
    bool HasPicture() const { return reference_ != nullptr; }
    const ThumbSize& Thumb() const { return thumb_; }
    void SetConnected(bool connected) { connected_ = connected; }
    bool Connected() const { return connected_; }
    // How far (per channel) a pixel's colour may be from the clicked one and
    // still belong to the picked area, as the command line's places take it.
    void SetTolerance(int tolerance) { tolerance_ = tolerance < 0 ? 0 : tolerance > 255 ? 255 : tolerance; }
    int Tolerance() const { return tolerance_; }
    void SetMode(SelectionMode mode) { mode_ = mode; }
    SelectionMode Mode() const { return mode_; }

    struct Pick {
        bool onPicture = false;
        SelectionOutcome outcome = SelectionOutcome::Unchanged;
        uint32_t colour = 0;  // the clicked picture colour
    };
    Pick Click(int x, int y, const std::vector<const geo::Region*>& otherRows);
    // The area a click at picture point (px, py) picks, by the connected
    // mode and the tolerance.
    geo::Region AreaAt(int px, int py) const;
    // The picture point under thumbnail point (x, y); false off the picture.
    bool PicturePoint(int x, int y, int& px, int& py) const
    {
        return reference_ &&
            ThumbnailToPicture(x, y, reference_->Width(), reference_->Height(), thumb_.p, thumb_.q, px, py);
    }
    // Shows a row's area (or nothing).
    void ShowRow(const geo::Region& image, const geo::Region& thumb, const geo::Region& outline);
    void Clear() { ShowRow({}, {}, {}); }

    const geo::Region& Selection() const { return image_; }
    const geo::Region& ThumbSelection() const { return thumbArea_; }
    const geo::Region& Outline() const { return outline_; }

private:
    const geo::Image* reference_ = nullptr;
    ThumbSize thumb_;
    bool connected_ = true;
    int tolerance_ = 0;
    SelectionMode mode_ = SelectionMode::Replace;
    geo::Region image_, thumbArea_, outline_;
};
