#pragma once
// What every palette writer needs of a favourite: the channels of a colour
// value (0x00BBGGRR) and the number of colours a scheme really holds (its
// count limited to 0..7, whatever a damaged record says), and a name made
// safe for one line of text.
#include <cstdint>
#include <string>
#include <string_view>

#include "FavoriteScheme.h"

namespace writerhelpers {

inline int Red(uint32_t c) { return static_cast<int>(c & 0xFF); }
inline int Green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int Blue(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }

inline int ColorCount(const FavoriteScheme& s)
{
    return s.count < 0 ? 0 : (s.count > FavoriteScheme::kMaxColors ? FavoriteScheme::kMaxColors : s.count);
}

// A name for one line of a text file or a comment: every control character
// becomes a space. Line breaks would start a new entry, and a form feed or a
// vertical tab ends a comment in some formats (PostScript) as a line break does.
inline std::string OneLine(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return out;
}

}  // namespace writerhelpers
