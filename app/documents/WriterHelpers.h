#pragma once
// What every palette writer needs of a favourite: the channels of a colour
// value (0x00BBGGRR) and the number of colours a scheme really holds (its
// count limited to 0..7, whatever a damaged record says).
#include <cstdint>

#include "FavoriteScheme.h"

namespace writerhelpers {

inline int Red(uint32_t c) { return static_cast<int>(c & 0xFF); }
inline int Green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int Blue(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }

inline int ColorCount(const FavoriteScheme& s)
{
    return s.count < 0 ? 0 : (s.count > FavoriteScheme::kMaxColors ? FavoriteScheme::kMaxColors : s.count);
}

}  // namespace writerhelpers
