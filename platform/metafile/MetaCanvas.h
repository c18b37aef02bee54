#pragma once
// MetaCanvas: what the metafile player draws on. The player does all of the
// metafile's geometry (mapping modes, world transforms, arcs, paths, clipping
// state) and hands the canvas finished shapes in target pixels, so a canvas
// only fills, strokes, writes text and copies pictures. One canvas paints on a
// picture (platform/ui), another records the pixels one record covers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Region.h"

namespace meta {

struct CanvasPoint {
    double x = 0, y = 0;
};

// Figures of straight segments (curves arrive flattened); a closed figure
// joins its last point to its first.
struct CanvasFigure {
    std::vector<CanvasPoint> points;
    bool closed = false;
};
using CanvasPath = std::vector<CanvasFigure>;

struct CanvasBrush {
    uint32_t colour = 0;  // 0x00BBGGRR
    int hatch = -1;       // -1 solid; 0..5 the hatch patterns, drawn in colour over the background
    uint32_t background = 0xFFFFFF;
    bool opaqueBackground = true;  // hatch gaps filled with the background colour
};

struct CanvasPen {
    uint32_t colour = 0;
    double width = 1;  // target pixels; at least 1
    int dash = 0;      // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    int cap = 0;       // 0 round, 1 square, 2 flat
    int join = 0;      // 0 round, 1 bevel, 2 miter
};

struct CanvasText {
    std::u16string text;
    std::string face;
    double pixelHeight = 12;  // em height in target pixels
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    double angle = 0;  // degrees, counter-clockwise
    CanvasPoint reference;
    int horizontal = 0;  // 0 left, 1 centre, 2 right of the reference
    int vertical = 0;    // 0 top, 1 baseline, 2 bottom at the reference
    // The advance after each character in target pixels, as the file gives
    // them; empty: the font's own spacing.
    std::vector<double> advances;
    uint32_t colour = 0;
    bool opaque = false;  // fill the text's box with the background colour first
    uint32_t background = 0xFFFFFF;
};

struct CanvasClip {
    CanvasPath path;
    bool winding = false;
};

class MetaCanvas {
public:
    virtual ~MetaCanvas() = default;
    virtual void Fill(const CanvasPath& path, const CanvasBrush& brush, bool winding) = 0;
    virtual void Stroke(const CanvasPath& path, const CanvasPen& pen) = 0;
    virtual void Text(const CanvasText& text) = 0;
    // pixels: width × height, 0x00RRGGBB, top row first, stretched into the
    // parallelogram given by three corners (top left, top right, bottom left).
    virtual void Picture(CanvasPoint topLeft, CanvasPoint topRight, CanvasPoint bottomLeft, int width, int height,
        const std::vector<uint32_t>& pixels) = 0;
    // Everything drawn afterwards is clipped to the intersection of the given
    // areas; an empty list lifts the clipping.
    virtual void SetClip(const std::vector<CanvasClip>& clips) = 0;
};

// A canvas that collects the pixels drawn since the last Take, for splitting a
// drawing into its objects. The window layer makes them (its text and pen
// shapes come from the desktop's fonts and strokers).
class RegionCanvas : public MetaCanvas {
public:
    virtual geo::Region Take() = 0;
};

// Makes a region canvas of width × height pixels.
using RegionCanvasMaker = std::unique_ptr<RegionCanvas> (*)(int width, int height);

}  // namespace meta
