#pragma once
// The pictures the harmony windows draw beyond the control images: the
// backgrounds of "Image2.cif" and the piano's key pictures, read once from the
// image folder and kept for the program's life. Null (or an invalid image)
// when the skin lacks them.
#include <string_view>

#include "SkinImage.h"
#include "ui/UiTypes.h"

const SkinImage* HarmonyPicture(const char* name);
// The on and off pictures of a radio button with its label written right of
// the dot, over the part of the window background `background` it covers
// (`at`, in the window's client pixels).
void MakeLabelledRadio(SkinImage (&images)[2], const char* background, const ui::Rect& at, const char* label);
// A key picture of kPianoKeyImageKeys ("WHITE_KEYBORAD1_ON" ...).
const SkinImage& PianoKeyImage(std::string_view key);
