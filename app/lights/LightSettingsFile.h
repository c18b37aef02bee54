#pragma once
// The lights' settings in the settings folder: "Lights.ini", one "key=value" a
// line (protocol, host, port, universe, start, layout, feed, on). Reading
// keeps the defaults of keys that are missing or hold no valid value; a file
// larger than any settings could be is not read.
#include <string>

#include "LightSettings.h"

inline constexpr const char* kLightSettingsFile = "Lights.ini";

// False when the file is missing or unreadable; settings keep their values then.
bool ReadLightSettings(const std::string& path, LightSettings& settings);
// False when the file could not be written.
bool WriteLightSettings(const std::string& path, const LightSettings& settings);
