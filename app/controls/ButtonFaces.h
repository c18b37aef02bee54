#pragma once
// ButtonFaces: the three pictures of a push button with a text label
// (pressed, normal, disabled) for buttons that have no pictures in the skin
// archive (the calibration windows', Cancel). Drawn in the skin's colours at
// the size given; the label is centred in Arial of the given size.
#include <string>

#include "SkinImage.h"

struct ButtonFaces {
    SkinImage pressed, normal, disabled;

    void Make(int width, int height, const std::string& label, int points = 10, bool bold = false);
};
