#pragma once
// The window layer's frame geometry in the placement rules' terms: outer
// rectangles of the main frame and of the companion windows, placing them by
// outer rectangle, and the screen's size.
#include "Placement.h"
#include "ui/Desktop.h"
#include "ui/Frame.h"
#include "ui/Window.h"

inline PlaceRect ToPlace(const ui::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
inline ui::Rect ToUiRect(const PlaceRect& r) { return {r.left, r.top, r.right, r.bottom}; }

inline PlaceRect OuterPlace(const ui::FrameWindow& frame) { return ToPlace(ui::OuterRect(frame)); }
inline PlaceRect OuterPlace(const ui::Window& topLevel) { return ToPlace(ui::OuterRect(topLevel)); }
inline void PlaceAt(ui::FrameWindow& frame, const PlaceRect& outer) { ui::PlaceOuter(frame, ToUiRect(outer)); }
inline void PlaceAt(ui::Window& topLevel, const PlaceRect& outer) { ui::PlaceOuter(topLevel, ToUiRect(outer)); }
// The screen's work area: the screen less the desktop's panels.
inline PlaceRect ScreenWorkArea() { return ToPlace(ui::AvailableArea()); }
inline PlaceSize ScreenPlaceSize()
{
    const ui::Size s = ui::ScreenSize();
    return {s.width, s.height};
}
