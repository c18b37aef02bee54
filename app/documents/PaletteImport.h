#pragma once
#include "FavoriteList.h"
#include "FileResult.h"
#include "Palette.h"

#include <string>
#include <string_view>
#include <vector>

// Bringing another program's palette into the favourites. The format is
// known from the file's first bytes where it has a signature, otherwise from
// its extension (the format table), otherwise the text is searched for hex
// colours. Groups and families of colours become schemes of two to seven
// colours as PaletteFamilies says. Nothing is added unless the whole file
// read well and all its schemes fit the list; a palette with more colours
// than the room left can hold is refused before its names are sorted.
namespace PaletteImport {

constexpr std::size_t kMaxFileBytes = 16u << 20;

// Reads a palette; `path` names it (its file name) and hints at its format.
FileResult Read(std::string_view bytes, const std::string& path, Palette& palette);

// The schemes a palette becomes, named uniquely (also against `taken`).
std::vector<FavoriteScheme> ToSchemes(const Palette& palette, const std::vector<FavoriteScheme>& taken = {});

// Reads and appends to `list`. Refuses, changing nothing, when the schemes
// would take the list past its 50. `added` receives how many were added.
FileResult ImportBytes(std::string_view bytes, const std::string& path, FavoriteList& list, int* added = nullptr);
FileResult ImportFile(const std::string& path, FavoriteList& list, int* added = nullptr);

}  // namespace PaletteImport
