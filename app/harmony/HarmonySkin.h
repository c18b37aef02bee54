#pragma once
// The pictures the harmony windows draw beyond the control images: the
// backgrounds of "Image2.cif" and the piano's key pictures, read once from the
// image folder and kept for the program's life. Null (or an invalid image)
// when the skin lacks them.
#include <string_view>

#include "SkinImage.h"

const SkinImage* HarmonyPicture(const char* name);
// A key picture of kPianoKeyImageKeys ("WHITE_KEYBORAD1_ON" ...).
const SkinImage& PianoKeyImage(std::string_view key);
