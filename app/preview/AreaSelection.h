#pragma once
// AreaSelection: what a click in the area-selection thumbnail does to the
// current place's area. The picked area is refused when it overlaps the area of
// another enabled place, whatever the mode. Add unites it with the selection,
// Subtract takes it away, Replace makes it the selection, or clears the
// selection when the picked area was already part of it (a second click
// deselects). An empty result clears the selection.
#include <vector>

#include "ui/Region.h"

enum class SelectionMode { Replace, Add, Subtract };
enum class SelectionOutcome { Changed, Unchanged, Refused };

// Shift adds; Alt subtracts, unless Shift is held too.
SelectionMode SelectionModeFor(bool shift, bool alt);

SelectionOutcome CombineSelection(ui::Region& selection, const ui::Region& picked, SelectionMode mode,
    const std::vector<const ui::Region*>& otherPlaces);

// The picture point under thumbnail point (x, y) of a picture of w x h drawn at
// p x q; false outside the drawn picture.
bool ThumbnailToPicture(int x, int y, int w, int h, int p, int q, int& px, int& py);
