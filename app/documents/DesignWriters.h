#pragma once
#include "ExchangeWriters.h"
#include "FavoriteScheme.h"

#include <string>
#include <vector>

// Palette formats of today's web and design tools, laid out scheme by scheme.
// Every function returns the file's exact bytes; numbers are written the same
// way whatever the user's locale, and every name is escaped for its format.
namespace DesignWriters {

using Schemes = std::vector<FavoriteScheme>;

// Design tokens JSON (the 2025.10 format): one group per scheme, keyed by its
// name, of colour tokens "1".."7" whose value is {"colorSpace": "srgb",
// "components": [r, g, b], "hex": "#rrggbb"}, components as fractions of 255.
std::string Tokens(const Schemes& schemes);
// Tailwind CSS 4 theme: "@theme { --color-<scheme>-<n>: #rrggbb; }" (or
// oklch(), as Tailwind's own palette is written).
std::string Tailwind(const Schemes& schemes, ExchangeWriters::CssColor format = ExchangeWriters::CssColor::Hex);
// SCSS: a variable per colour ("$warm-1: #rrggbb;", or oklch()) and a map of
// the schemes whose lists name those variables.
std::string Scss(const Schemes& schemes, ExchangeWriters::CssColor format = ExchangeWriters::CssColor::Hex);
// Krita palette: a zip of "mimetype", "colorset.xml" (a group per scheme)
// and "profiles.xml". The palette is named after the file.
std::string Kpl(const Schemes& schemes, const std::string& path);
// LibreOffice colour table: "<draw:color draw:name="<scheme> <n>" .../>".
std::string Soc(const Schemes& schemes);
// SVG swatch sheet (the SwatchSheet layout).
std::string Svg(const Schemes& schemes);

// A fraction as the shortest decimal that reads back as the same double.
std::string Number(double value);

}  // namespace DesignWriters
