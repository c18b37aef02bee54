#include "Placement.h"

#include <algorithm>

namespace {
PlaceRect At(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }
}  // namespace

int MainWindowHeight(const FrameMetrics& metrics)
{
    return metrics.menuHeight + 2 * metrics.frameHeight + metrics.captionHeight + kMainClientHeight;
}

PlaceRect StartMainRect(const PlaceRect& area, int height)
{
    // The main window with the preview to its right and the favourites below,
    // 352 + 460 wide and height + 160 high, centred in the area.
    const int left = area.left + area.Width() / 2 - (kMainWidth + kPreviewWidth) / 2;
    const int top = area.top + area.Height() / 2 - (height + kFavouritesHeight) / 2;
    return At(std::max(left, area.left), std::max(top, area.top), kMainWidth, height);
}

PlaceRect StartMainRect(PlaceSize screen, int height)
{
    return StartMainRect({0, 0, screen.width, screen.height}, height);
}

PlaceRect StartFavouritesRect(const PlaceRect& main, const PlaceRect& area)
{
    int bottom = main.bottom + kFavouritesHeight;
    if (!area.IsEmpty() && bottom > area.bottom)
        bottom = std::max(area.bottom, main.bottom + kFavouritesShortest);
    return {main.left, main.bottom, main.right, bottom};
}

PlaceRect StartPreviewRect(const PlaceRect& main, const PlaceRect& favourites, const PlaceRect& area)
{
    // As tall as the two on its left; on a screen too low for them it ends
    // with the area, so that its status line stays in sight.
    int bottom = favourites.bottom;
    if (!area.IsEmpty() && bottom > area.bottom)
        bottom = std::max(area.bottom, main.bottom);
    return {main.right, main.top, main.right + kPreviewWidth, bottom};
}

Arrangement DefaultAlign(const PlaceRect& area, int height)
{
    Arrangement a;
    const int lowest = area.bottom - height - kFavouritesHeight;  // the top that still fits them both
    const int top = std::max(area.top, std::min(area.top + area.Height() / 10, lowest));
    a.main = At(area.left + area.Width() / 10, top, kMainWidth, height);
    a.favourites = StartFavouritesRect(a.main, area);
    a.preview = StartPreviewRect(a.main, a.favourites, area);
    return a;
}

Arrangement DefaultAlign(PlaceSize screen, int height)
{
    return DefaultAlign({0, 0, screen.width, screen.height}, height);
}

PlaceRect DockFavourites(const PlaceRect& main, PlaceSize favouritesWindow)
{
    return At(main.left, main.bottom, kMainWidth, favouritesWindow.height);
}

PlaceRect DockPreview(const PlaceRect& main, PlaceSize previewWindow)
{
    return At(main.right, main.top, previewWindow.width, previewWindow.height);
}

PlaceRect RaisedMainRect(PlaceSize screen, PlaceSize mainWindow)
{
    return At(screen.width / 10, screen.height / 10, mainWindow.width, mainWindow.height);
}
