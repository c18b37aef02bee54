#pragma once
#include "FavoriteScheme.h"

#include <string>
#include <vector>

// Palette formats for exchange with open and cross-program tools, laid out
// scheme by scheme like the other writers but without padding: each format
// keeps the schemes apart by its own means. Every function returns the file's
// exact bytes; numbers are written the same way whatever the user's locale.
namespace ExchangeWriters {

using Schemes = std::vector<FavoriteScheme>;

// Adobe Swatch Exchange: big-endian; one group per scheme holding its colours
// as RGB process swatches named "<scheme> <n>". Names are UTF-16.
std::string Ase(const Schemes& schemes);
// GIMP palette (also read by Inkscape), named after the file; one colour line
// "R G B<TAB>name" per colour, a comment line naming each scheme. Lines end
// with LF as GIMP writes them.
std::string Gpl(const Schemes& schemes, const std::string& path);
// How the CSS-like writers (CSS, SCSS, Tailwind) give a colour.
enum class CssColor { Hex, Oklch };
// "#rrggbb", or "oklch(53.248% 0.16787 262.29)": lightness in percent with
// three decimals, chroma with five, hue in degrees with two, trailing zeros
// dropped (a grey is "oklch(59.987% 0 0)"); enough that every value reads back
// as the same 8-bit colour, which two and four decimals are not near black
// channels.
std::string CssColorText(uint32_t color, CssColor format);

// CSS custom properties: one rule per scheme, ".tintonia-<name> { --<name>-1:
// #rrggbb; ... }", names made safe for CSS (lower-case ASCII letters, digits
// and hyphens, unique within the file).
std::string Css(const Schemes& schemes, CssColor format = CssColor::Hex);

// A scheme as plain text: one "#RRGGBB" line per colour (LF line ends).
std::string HexLines(const FavoriteScheme& scheme);

// The safe identifier for a scheme name: "Warm Spring!" gives "warm-spring";
// a name with nothing usable gives "scheme"; a leading digit gets "s-".
std::string CssIdentifier(const std::string& name);

}  // namespace ExchangeWriters
