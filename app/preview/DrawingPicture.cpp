/*
 * Renders a drawing to a raster picture for the preview by playing its records over white, at its
 * own size and frame.
 */
#include "DrawingPicture.h"

#include "PreviewRules.h"
#include "ui/Palette.h"

static_assert(kPictureBackdrop == ui::Palette::kWell, "pictures show over the skin's well grey");

geo::Image DrawingPicture(const MetaDocument& drawing)
{
    geo::Image image(drawing.Width(), drawing.Height());
    image.Fill(geo::Rgb(255, 255, 255));
    ui::DrawMetafile(drawing.EmfBits(), image, drawing.Frame({}));
    return image;
}
