#pragma once
// The preview's renderer for drawings: plays a drawing's records onto a white
// picture of the drawing's own size, through the window layer's device context.
// This is the DrawingRenderer the preview's rules are handed.
#include "MetaDocument.h"
#include "geometry/Image.h"

geo::Image DrawingPicture(const MetaDocument& drawing);
