#pragma once
// Which contrast figure the scheme panel shows for its colours: the WCAG 2
// ratio ("4.48:1 large AA") or the APCA lightness contrast of the colour as
// text on the other ("Lc 63.06"). The choice is a setting of the user's, kept
// in the settings folder as "SchemePanel.ini", one "key=value" a line
// ("figure=wcag" or "figure=apca"). A file that is missing, larger than the
// settings could be or holds no valid figure leaves the WCAG ratio.
#include <string>

enum class ContrastFigure { Wcag, Apca };

inline constexpr const char* kSchemePanelSettingsFile = "SchemePanel.ini";

ContrastFigure ReadContrastFigure(const std::string& path);
// False when the file could not be written.
bool WriteContrastFigure(const std::string& path, ContrastFigure figure);
