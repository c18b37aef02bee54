#pragma once
#include "Palette.h"

#include <string>
#include <vector>

// How a palette's colours become schemes, before the schemes are named
// uniquely. A named group of the file (a swatch group, a Krita group, a token
// group) is kept. Colours outside any group are sorted into families by name:
// a family is the name without its trailing number, its "Accent" and its
// parenthesised note, in any order ("Green 0" ... "Green 4" and "Green
// Accent" are the family "Green"; "Dark Gray 4" ... "Dark Gray 1" the family
// "Dark Gray"). A family is gathered from the whole palette and sits where
// its first colour does. When two numbered names of one family differ in
// more than their number ("Green 1", "Green Accent 1"), each keeps its own
// family, as the schemes this program writes do.
//
// Colours with no name, and colours that all carry the same plain name (as
// "Untitled" in many GIMP palettes), are loose: runs of them are named after
// the palette. Among families, a colour that is a family of its own keeps its
// name ("Snowy White" between "Scarlet Red 1..3" and "Aluminium 1..6"), and
// neighbouring ones are joined into one scheme named by their names
// ("Yellow, Gold"). In a palette without families every name is a colour's,
// not a scheme's, and its runs are named after the palette.
//
// A scheme holds two to seven colours: a group of more than seven is split
// into even consecutive parts of the same name (8 gives 4 and 4), and a lone
// colour is shown twice so that it draws a bar and keeps its name.
// Everything here runs in time linear in the palette's size.
namespace PaletteFamilies {

// The schemes, in palette order, each with its name (not yet unique).
std::vector<PaletteGroup> Arrange(const Palette& palette);

}  // namespace PaletteFamilies
