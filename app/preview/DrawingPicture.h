#pragma once
// The preview's painters for drawings, on the window layer: the picture of a
// drawing, its records played onto a white picture of the drawing's own size,
// and the canvases that find the pixels of each of its objects. These are the
// DrawingPainters the preview's rules are handed.
#include "MetaDocument.h"
#include "PreviewRules.h"
#include "geometry/Image.h"
#include "ui/MetaCanvas.h"

geo::Image DrawingPicture(const MetaDocument& drawing);

inline constexpr DrawingPainters kWindowPainters{DrawingPicture, ui::MakeRegionCanvas};
