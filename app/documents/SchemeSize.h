#pragma once
// The most colours one scheme holds. The scheme bar's boxes, a favourite's
// record, a project's colour arrays and the contrast engine are all this long.
inline constexpr int kMaxSchemeColors = 7;
