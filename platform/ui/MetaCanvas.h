#pragma once
// The metafile player's canvases on the window layer's drawing: one paints a
// metafile onto one of our 32-bit images, the other records which pixels each
// record covers, for splitting a picture into objects. Text uses the desktop's
// fonts; Arial, Times New Roman and Courier New fall back to the metric-
// compatible Liberation faces when the desktop lacks them. Fonts need the
// toolkit's application object, which the program's main makes (see
// Application); without it the canvases leave text out.
#include <memory>

#include "FileResult.h"
#include "MetaCanvas.h"
#include "MetaPlayer.h"
#include "ui/Image.h"
#include "ui/Region.h"
#include "ui/UiTypes.h"

namespace ui {

// Paints on an image; what was painted is in the image once the canvas is
// destroyed or Flush is called. Shapes are antialiased.
class ImageMetaCanvas : public meta::MetaCanvas {
public:
    explicit ImageMetaCanvas(Image& image);
    ~ImageMetaCanvas() override;
    void Flush();

    void Fill(const meta::CanvasPath& path, const meta::CanvasBrush& brush, bool winding) override;
    void Stroke(const meta::CanvasPath& path, const meta::CanvasPen& pen) override;
    void Text(const meta::CanvasText& text) override;
    void Picture(meta::CanvasPoint topLeft, meta::CanvasPoint topRight, meta::CanvasPoint bottomLeft, int width,
        int height, const std::vector<uint32_t>& pixels) override;
    void SetClip(const std::vector<meta::CanvasClip>& clips) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Collects the pixels covered (within width × height) since the last Take.
class RegionMetaCanvas : public meta::RegionCanvas {
public:
    RegionMetaCanvas(int width, int height);
    ~RegionMetaCanvas() override;
    Region Take() override;

    void Fill(const meta::CanvasPath& path, const meta::CanvasBrush& brush, bool winding) override;
    void Stroke(const meta::CanvasPath& path, const meta::CanvasPen& pen) override;
    void Text(const meta::CanvasText& text) override;
    void Picture(meta::CanvasPoint topLeft, meta::CanvasPoint topRight, meta::CanvasPoint bottomLeft, int width,
        int height, const std::vector<uint32_t>& pixels) override;
    void SetClip(const std::vector<meta::CanvasClip>& clips) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A RegionMetaCanvas, for those who are handed a meta::RegionCanvasMaker.
std::unique_ptr<meta::RegionCanvas> MakeRegionCanvas(int width, int height);

// Draws a metafile (EMF, WMF with or without placeable header) stretched over
// rect of the image.
FileResult DrawMetafile(const meta::Bytes& file, Image& image, const Rect& rect);

}  // namespace ui
