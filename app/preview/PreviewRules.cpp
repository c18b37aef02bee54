/*
 * Window-free arithmetic for the preview: status texts, zoom steps and the fitting zoom, the
 * mapping between view and picture coordinates, scroll bar geometry, thumbnail and print sizes,
 * and the bounded fill history. Each function works from its arguments alone, except
 * ThumbnailSize, which also reads the process-wide height limit. PlaceView's ViewPlacement feeds
 * PicturePoint, PlaceScrollBar and ScrollForThumbDrag, so callers place the view first and pass
 * the same view size to the scroll functions.
 */
#include "PreviewRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

std::string PixelText(int width, int height, int bytesPerPixel, bool gif)
{
    char text[64];
    if (gif)
        std::snprintf(text, sizeof text, "%dx%dx256", width, height);
    else
        std::snprintf(text, sizeof text, "%dx%dx%db", width, height, bytesPerPixel * 8);
    return text;
}

std::string SizeText(int64_t bytes)
{
    if (bytes < 0)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1024.0);
    return text;
}

std::string ZoomText(int zoomTenths) { return zoomTenths == 0 ? std::string() : std::to_string(zoomTenths * 10) + "%"; }

int ZoomIn(int tenths) { return std::min(tenths + 1, kZoomMax); }
int ZoomOut(int tenths) { return std::max(tenths - 1, kZoomMin); }

int FitZoom(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight)
{
    int z = 10;
    // Only the width decides the early return: a picture no wider than the client area keeps 100%
    // whatever its height.
    if (pictureWidth <= clientWidth)
        return z;
    // Steps down until both zoomed sides are strictly smaller than the client area: 2000x1000 in
    // 800x600 stops at 3, since 4 gives exactly 800.
    while (z > kZoomMin &&
        (int64_t(pictureWidth) * z / 10 >= clientWidth || int64_t(pictureHeight) * z / 10 >= clientHeight))
        --z;
    return z;
}

int ScrollAfterZoom(int scroll, int x, int fromTenths, int toTenths, int maxScroll)
{
    // The picture point under client x at the old zoom, moved to the new zoom and shifted back by
    // x: scroll 100, x 50, from 10 to 20 gives 150, then 300 - 50 = 250.
    const double picturePoint = double(scroll + x) * 10.0 / fromTenths;
    const int next = int(picturePoint * toTenths / 10.0) - x;
    return std::clamp(next, 0, std::max(maxScroll, 0));
}

namespace {
float thumbnailHeightLimit = 1e9f;  // none until the popup sets one
}

void SetThumbnailHeightLimit(int pixels) { thumbnailHeightLimit = float(std::max(pixels, 100)); }

ThumbSize ThumbnailSize(int w, int h)
{
    ThumbSize t;
    if (w <= 0 || h <= 0)
        return t;
    // Narrow pictures keep their own size; wider ones become 400 wide with a height in proportion,
    // held within 200 to 800.
    if (w < 400) {
        t.W = float(w);
        t.H = float(h);
    } else {
        t.W = 400.0f;
        t.H = std::clamp(float(h) * 400.0f / float(w), 200.0f, 800.0f);
    }
    if (t.H > thumbnailHeightLimit) {
        t.W = std::max(1.0f, std::floor(t.W * thumbnailHeightLimit / t.H));
        t.H = thumbnailHeightLimit;
    }
    // p and q are the picture fitted inside the view: 1000x200 gives a 400x200 view (80 raised to
    // 200) holding a 400x80 picture.
    t.p = int(std::min(double(t.W), std::ceil(double(w) * t.H / h)));
    t.q = int(std::min(double(t.H), double(h) * t.W / w));
    return t;
}

PrintBox PrintPlacement(int dpiX, int dpiY, int pictureWidth, int pictureHeight)
{
    PrintBox box;
    if (dpiX <= 0 || dpiY <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return box;
    box.left = dpiX;
    box.top = dpiY;
    box.width = 4 * dpiX;
    // The margins equal the resolution, one inch; at 600 dpi an 800x600 picture gets width 2400
    // and height 1800.
    box.height = int(std::lround(4.0 * dpiY * pictureHeight / pictureWidth));
    return box;
}

void FillHistory::Push(FillEntry entry)
{
    // A new fill drops the undone entries, which sit at the front before the cursor, so nothing
    // can be redone afterwards; the oldest entries then fall off the back past kMaxEntries.
    entries_.erase(entries_.begin(), entries_.begin() + cursor_);
    cursor_ = 0;
    // Ids only grow, so State never names an earlier set of fills again after a push.
    entry.id = nextId_++;
    entries_.push_front(std::move(entry));
    while (int(entries_.size()) > kMaxEntries) entries_.pop_back();
}

const FillEntry* FillHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    return &entries_[cursor_++];
}

const FillEntry* FillHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    return &entries_[--cursor_];
}

namespace {
struct HitBox {
    PreviewHit hit;
    int left, top, right, bottom;
};
// The tool bar along the top of the preview.
constexpr HitBox kToolbar[] = {{PreviewHit::Pan, 5, 5, 31, 32}, {PreviewHit::Zoom, 31, 5, 56, 32},
    {PreviewHit::Pick, 56, 5, 81, 32}, {PreviewHit::Fill, 81, 5, 108, 32}, {PreviewHit::Swatch, 115, 5, 142, 31},
    {PreviewHit::Strip, 155, 5, 344, 31}, {PreviewHit::Rotate, 355, 5, 425, 32}, {PreviewHit::Menu, 430, 8, 454, 28}};
}  // namespace

PreviewHit PreviewHitAt(int x, int y, int clientHeight)
{
    // Boxes are half-open and tried before the view band; a point in a gap between boxes lies
    // above the toolbar height and so gives None.
    for (const HitBox& b : kToolbar) {
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom)
            return b.hit;
    }
    if (y >= kPreviewToolbarHeight && y < clientHeight - kPreviewStatusHeight)
        return PreviewHit::View;
    return PreviewHit::None;
}

ViewPlacement PlaceView(
    int viewWidth, int viewHeight, int pictureWidth, int pictureHeight, int zoomTenths, int scrollX, int scrollY)
{
    ViewPlacement v;
    if (pictureWidth <= 0 || pictureHeight <= 0 || viewWidth <= 0 || viewHeight <= 0 || zoomTenths <= 0)
        return v;
    v.zoomedWidth = int(int64_t(pictureWidth) * zoomTenths / 10);
    v.zoomedHeight = int(int64_t(pictureHeight) * zoomTenths / 10);
    v.offsetX = std::max(0, (viewWidth - v.zoomedWidth) / 2);
    v.offsetY = std::max(0, (viewHeight - v.zoomedHeight) / 2);
    v.scrollX = std::clamp(scrollX, 0, std::max(0, v.zoomedWidth - viewWidth));
    v.scrollY = std::clamp(scrollY, 0, std::max(0, v.zoomedHeight - viewHeight));
    v.destLeft = v.offsetX;
    v.destTop = v.offsetY;
    v.destWidth = std::min(viewWidth - v.offsetX, v.zoomedWidth - v.scrollX);
    v.destHeight = std::min(viewHeight - v.offsetY, v.zoomedHeight - v.scrollY);
    // Source coordinates truncate, but source sizes round up so a partly visible pixel at the far
    // edge is still copied: at zoom 3 a 100-pixel destination takes 334 source pixels, capped by
    // what remains of the picture.
    v.srcLeft = int(int64_t(v.scrollX) * 10 / zoomTenths);
    v.srcTop = int(int64_t(v.scrollY) * 10 / zoomTenths);
    v.srcWidth = std::min(pictureWidth - v.srcLeft, int((int64_t(v.destWidth) * 10 + zoomTenths - 1) / zoomTenths));
    v.srcHeight = std::min(pictureHeight - v.srcTop, int((int64_t(v.destHeight) * 10 + zoomTenths - 1) / zoomTenths));
    return v;
}

bool ViewPlacement::PicturePoint(int x, int y, int zoomTenths, int& px, int& py) const
{
    if (x < offsetX || y < offsetY || x >= offsetX + std::min(destWidth, zoomedWidth) || y >= offsetY + destHeight)
        return false;
    px = int(int64_t(scrollX + x - offsetX) * 10 / zoomTenths);
    py = int(int64_t(scrollY + y - offsetY) * 10 / zoomTenths);
    return true;
}

namespace {
struct BarAxis {
    int zoomed, visible, scroll, trackLength, thumbLength;
};
BarAxis AxisOf(const ViewPlacement& v, int viewWidth, int viewHeight, bool vertical)
{
    // across tells whether the other bar is shown; the vertical bar, for instance, gives up the
    // bottom corner when the zoomed width overflows the view.
    const bool across = vertical ? v.zoomedWidth > viewWidth : v.zoomedHeight > viewHeight;
    BarAxis a;
    a.zoomed = vertical ? v.zoomedHeight : v.zoomedWidth;
    a.visible = vertical ? viewHeight : viewWidth;
    a.scroll = vertical ? v.scrollY : v.scrollX;
    // Where both bars show, each leaves the corner to the other.
    a.trackLength = std::max(0, a.visible - (across ? kScrollBarSize : 0));
    a.thumbLength =
        a.zoomed > 0 ? std::clamp(int(int64_t(a.trackLength) * a.visible / a.zoomed), 16, a.trackLength) : 0;
    return a;
}
}  // namespace

ScrollBar PlaceScrollBar(const ViewPlacement& v, int viewWidth, int viewHeight, bool vertical)
{
    ScrollBar bar;
    bar.vertical = vertical;
    const BarAxis a = AxisOf(v, viewWidth, viewHeight, vertical);
    if (a.zoomed <= a.visible || a.trackLength < 16)
        return bar;
    bar.shown = true;
    // The thumb's place is the scroll in proportion to the free track: a 400-pixel view of a
    // 1000-pixel picture, with the other bar shown, has a 388 track and a 155 thumb, and at scroll
    // 300 of 600 the thumb starts at 116.
    const int at = int(int64_t(a.trackLength - a.thumbLength) * a.scroll / (a.zoomed - a.visible));
    if (vertical) {
        bar.track = {viewWidth - kScrollBarSize, 0, viewWidth, a.trackLength};
        bar.thumb = {bar.track.left, at, bar.track.right, at + a.thumbLength};
    } else {
        bar.track = {0, viewHeight - kScrollBarSize, a.trackLength, viewHeight};
        bar.thumb = {at, bar.track.top, at + a.thumbLength, bar.track.bottom};
    }
    return bar;
}

int ScrollForThumbDrag(
    const ScrollBar& bar, const ViewPlacement& v, int viewWidth, int viewHeight, int startScroll, int delta)
{
    const BarAxis a = AxisOf(v, viewWidth, viewHeight, bar.vertical);
    const int free = a.trackLength - a.thumbLength;
    if (!bar.shown || free <= 0)
        return startScroll;
    const int64_t range = a.zoomed - a.visible;
    // Turns thumb pixels back into scroll pixels by range over free track: 50 pixels with range
    // 600 and 233 free adds 128.
    return int(std::clamp<int64_t>(startScroll + int64_t(delta) * range / free, 0, range));
}
