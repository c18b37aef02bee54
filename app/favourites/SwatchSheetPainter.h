#pragma once
// The PNG swatch sheet drawn with the window layer's fonts: the SwatchSheet
// layout on white, each scheme's name above its row and each colour's hex
// value under its square. Needs the toolkit's application object (the
// program's, or the one the command-line tool makes for drawing).
#include "PaletteExport.h"

class RasterSwatchSheet : public PaletteExport::SwatchSheetPainter {
public:
    std::string Png(const std::vector<FavoriteScheme>& schemes) const override;
};
