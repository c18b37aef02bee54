#pragma once
// The preview's arithmetic without a window: status bar texts, zoom steps in
// tenths, the view's geometry, the selection thumbnail's size, the printed
// picture's place on the page, and the fill history with undo and redo.
#include <cstdint>
#include <deque>
#include <string>

#include "MetaCanvas.h"
#include "PictureFiles.h"

#include "geometry/Colour.h"
#include "geometry/Image.h"
#include "geometry/Region.h"

class MetaDocument;

// The grey behind a picture's transparent parts: the skin's well colour, which
// the preview window checks it matches.
constexpr geo::Colour kPictureBackdrop = geo::Rgb(236, 236, 236);

// Renders a drawing at its own size on white. Playing a metafile needs the
// window layer, so the preview's window library supplies this to the rules.
using DrawingRenderer = geo::Image (*)(const MetaDocument& drawing);

// What the rules need from the window layer to work on drawings: the picture
// of a drawing, and canvases that collect the pixels each of its objects covers.
struct DrawingPainters {
    DrawingRenderer picture = nullptr;
    meta::RegionCanvasMaker regions = nullptr;
};

// "640x480x24b", or "%dx%dx256" for a GIF picture.
std::string PixelText(int width, int height, int bytesPerPixel, bool gif);
// "900.0 KB" of a size in bytes; "" for -1.
std::string SizeText(int64_t bytes);
// "30%" of a zoom in tenths; "" for 0.
std::string ZoomText(int zoomTenths);
// Text after the last '.', lower case ("BMP" -> "bmp"); "" without one.

// Zoom counted in tenths: 1 (10%) to 30 (300%).
constexpr int kZoomMin = 1;
constexpr int kZoomMax = 30;
int ZoomIn(int tenths);
int ZoomOut(int tenths);
// Largest zoom at most 1.0, in steps of 0.1, at which the picture fits the client
// area; 1.0 when it is not wider than the area, 0.1 at the least.
int FitZoom(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight);
// Scroll position keeping client point x over the same picture point when the
// zoom changes from `fromTenths` to `toTenths`; limited to 0..maxScroll.
int ScrollAfterZoom(int scroll, int x, int fromTenths, int toTenths, int maxScroll);

struct ThumbSize {
    float W = 0, H = 0;  // the view
    int p = 0, q = 0;    // the picture drawn in it
};
ThumbSize ThumbnailSize(int width, int height);
// The tallest view ThumbnailSize gives (100 pixels at least; no limit until
// set), so that the coloration popup fits the screen: a taller picture is
// shown smaller, in its proportions. Process-wide, as the popup is one at a
// time.
void SetThumbnailHeightLimit(int pixels);

// Where the picture goes on a page of the given resolution: a 1-inch margin,
// 4 inches wide, the picture's proportions. Device pixels.
struct PrintBox {
    int left = 0, top = 0, width = 0, height = 0;
};
PrintBox PrintPlacement(int dpiX, int dpiY, int pictureWidth, int pictureHeight);

// One fill of the picture: its area and the colours before and after.
struct FillEntry {
    geo::Region area;
    uint32_t oldColour = 0;
    uint32_t newColour = 0;
    // A metafile picture's fill recolours one drawing object; hadFill tells
    // whether the object carried a fill of its own before.
    int object = -1;
    bool hadFill = false;
    uint64_t id = 0;  // given by the history, unique within it
};

// Newest first; at most kMaxEntries. The cursor is the entry Undo applies next.
class FillHistory {
public:
    static constexpr int kMaxEntries = 20;
    void Push(FillEntry entry);
    // The entry to paint with its old colour; null when nothing to undo.
    const FillEntry* Undo();
    // The entry to paint with its new colour; null when nothing to redo.
    const FillEntry* Redo();
    bool CanUndo() const { return cursor_ < int(entries_.size()); }
    bool CanRedo() const { return cursor_ > 0; }
    int Size() const { return int(entries_.size()); }
    void Clear()
    {
        entries_.clear();
        cursor_ = 0;
    }
    // Names the fills in effect: equal states mean the same fills are painted
    // (0 none), so a saved picture is unchanged while the state is the one it
    // was saved at, and changed again after an undo or a new fill.
    uint64_t State() const { return CanUndo() ? entries_[size_t(cursor_)].id : 0; }

private:
    std::deque<FillEntry> entries_;  // front is the newest
    int cursor_ = 0;                 // entries before it are undone
    uint64_t nextId_ = 1;
};

// What lies under a point of the preview's client area.
enum class PreviewHit { None, Pan, Zoom, Pick, Fill, Swatch, Strip, Rotate, Menu, View };
PreviewHit PreviewHitAt(int x, int y, int clientHeight);
constexpr int kPreviewToolbarHeight = 40;
constexpr int kPreviewStatusHeight = 20;

// The zoomed picture in a view of viewWidth x viewHeight: centred when smaller,
// otherwise shown from the scroll position. Only the visible part is drawn:
// dest is that part in view coordinates, source the picture pixels behind it.
struct ViewPlacement {
    int zoomedWidth = 0, zoomedHeight = 0;
    int offsetX = 0, offsetY = 0;
    int scrollX = 0, scrollY = 0;  // clamped to the zoomed picture
    int destLeft = 0, destTop = 0, destWidth = 0, destHeight = 0;
    int srcLeft = 0, srcTop = 0, srcWidth = 0, srcHeight = 0;
    // The picture point under view point (x, y); false when off the picture.
    bool PicturePoint(int x, int y, int zoomTenths, int& px, int& py) const;
};
ViewPlacement PlaceView(
    int viewWidth, int viewHeight, int pictureWidth, int pictureHeight, int zoomTenths, int scrollX, int scrollY);

// The view's scroll bars, drawn along its bottom and right edges while the
// zoomed picture is wider or taller than the view. View coordinates. The
// thumb's length shows the visible share (16 pixels at the least), its place
// the scroll position.
constexpr int kScrollBarSize = 12;
struct ScrollBar {
    bool shown = false;
    bool vertical = false;
    geo::Rect track, thumb;
};
ScrollBar PlaceScrollBar(const ViewPlacement& v, int viewWidth, int viewHeight, bool vertical);
// The scroll position after the thumb was dragged `delta` pixels along the
// bar from where it stood at `startScroll`; limited to the picture.
int ScrollForThumbDrag(
    const ScrollBar& bar, const ViewPlacement& v, int viewWidth, int viewHeight, int startScroll, int delta);
