#pragma once
// Where the main window and its two companions go. Rectangles are outer window
// rectangles in screen pixels, right and bottom exclusive. The main window is
// 352 wide; the favourites window sits below it (160 high at start), the
// preview to its right (460 wide), and the three together start centred.
#include "geometry/Rect.h"

using PlaceRect = geo::Rect;
using PlaceSize = geo::Size;

struct FrameMetrics {
    int menuHeight = 0;
    int frameHeight = 0;  // one horizontal frame edge
    int captionHeight = 0;
};

struct Arrangement {
    PlaceRect main;
    PlaceRect favourites;
    PlaceRect preview;
};

inline constexpr int kMainWidth = 352;
inline constexpr int kMainClientHeight = 426;
inline constexpr int kFavouritesHeight = 160;
inline constexpr int kPreviewWidth = 460;

// Menu, both frame edges and the caption around a 426-pixel client area.
int MainWindowHeight(const FrameMetrics& metrics);

// The favourites window is never made shorter than this to fit the screen.
inline constexpr int kFavouritesShortest = 100;

// Start-up: the main window, still hidden, with the companions it will get,
// centred in the screen's work area (the screen less the desktop's panels),
// but never above or left of it, so that every title bar can be reached. On a
// screen too low for them all, the main window starts at the area's top and
// the favourites window is shortened (to kFavouritesShortest at least) to end
// with the area; the preview ends with the favourites, or with the area when
// even the shortened favourites run below it. An empty area sets no
// limit; a screen size stands for the area of the whole screen.
PlaceRect StartMainRect(const PlaceRect& area, int height);
PlaceRect StartMainRect(PlaceSize screen, int height);
PlaceRect StartFavouritesRect(const PlaceRect& main, const PlaceRect& area = {});
PlaceRect StartPreviewRect(const PlaceRect& main, const PlaceRect& favourites, const PlaceRect& area = {});

// Window › Default Align: everything back to its start size, from a tenth of the
// work area, moved up and shortened as at start-up where the area is too low.
Arrangement DefaultAlign(const PlaceRect& area, int height);
Arrangement DefaultAlign(PlaceSize screen, int height);

// The companions docked to the main window, each keeping its present window
// size (the favourites window takes the main window's width).
PlaceRect DockFavourites(const PlaceRect& main, PlaceSize favouritesWindow);
PlaceRect DockPreview(const PlaceRect& main, PlaceSize previewWindow);

// Where a second start sends the running window: a tenth of the screen in.
PlaceRect RaisedMainRect(PlaceSize screen, PlaceSize mainWindow);
