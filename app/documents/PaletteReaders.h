#pragma once
#include "FileResult.h"
#include "Palette.h"

#include <string>
#include <string_view>

// One reader per palette format. Each reads only the bytes it is given,
// bounds every read by them, fills `palette` (whose name the caller may have
// set from the file name) and on failure says what broke and where: the byte
// offset for binary formats, the line for text, the token path for JSON. A
// reader that fails may have filled part of `palette`; callers use it only on
// success.
namespace PaletteReaders {

// GIMP palette (".gpl"; Inkscape reads the same).
FileResult Gpl(std::string_view bytes, Palette& palette);
// Adobe Swatch Exchange: groups kept; RGB, CMYK, Lab and grey entries.
FileResult Ase(std::string_view bytes, Palette& palette);
// Photoshop swatches, version 1 and the named version 2 that may follow it.
FileResult Aco(std::string_view bytes, Palette& palette);
// Krita palette: a zip holding "colorset.xml".
FileResult Kpl(std::string_view bytes, Palette& palette);
// LibreOffice colour table (".soc", XML).
FileResult Soc(std::string_view bytes, Palette& palette);
// Design tokens (JSON): colour tokens, each group of tokens a group.
FileResult Tokens(std::string_view bytes, Palette& palette);
// Any text with "#RGB", "#RRGGBB" or "rgb(...)" colours (CSS, SCSS, Tailwind);
// a colour's name is the property or variable it is set to.
FileResult HexText(std::string_view bytes, Palette& palette);

// UTF-16 code units as UTF-8; unpaired surrogates become U+FFFD.
std::string Utf8FromUtf16(const std::u16string& units);

}  // namespace PaletteReaders
