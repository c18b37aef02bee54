#pragma once
// Palette: the colours of the skin, in one place. Every window and control
// paints its greys, text and accent from here, so a change of the skin's
// colours is a change of this file (and of the skin generator's pictures).
#include "ui/UiTypes.h"

namespace ui {

struct Palette {
    // The grey of every panel and window background.
    static constexpr Colour kPanel = Rgb(0xDF, 0xDF, 0xDF);
    // The see-through key of every skin picture: pure blue.
    static constexpr Colour kSkinKey = Rgb(0, 0, 255);

    // Text: labels and values, secondary words, hints on empty areas.
    static constexpr Colour kText = Rgb(51, 51, 51);
    static constexpr Colour kTextMuted = Rgb(90, 90, 90);
    static constexpr Colour kTextFaint = Rgb(150, 150, 150);

    // The accent: a selected list item, links, highlights.
    static constexpr Colour kAccent = Rgb(30, 60, 150);
    static constexpr Colour kOnAccent = Rgb(255, 255, 255);

    // Fields and wells: their background, a lit edge, a shaded edge, a rule
    // between areas, and the face of small buttons.
    static constexpr Colour kField = Rgb(255, 255, 255);
    static constexpr Colour kFieldText = Rgb(0, 0, 0);
    static constexpr Colour kWell = Rgb(236, 236, 236);
    static constexpr Colour kLight = Rgb(250, 250, 250);
    static constexpr Colour kShade = Rgb(160, 160, 160);
    static constexpr Colour kRule = Rgb(200, 200, 200);
    static constexpr Colour kFace = Rgb(224, 224, 224);
};

}  // namespace ui
