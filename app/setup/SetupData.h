#pragma once

#include <string>
#include <vector>

#include "ChordDef.h"
#include "ColorTables.h"
#include "MonitorState.h"

class ColorSystem;

// The setup data the program reads at start from its setup folder: the
// harmony chords ("Consona.csd"), the colour-reference tables
// ("ColorSystem.csd") and the monitor state ("Monitor.csd").
//
// Read operations fail and leave the previous content in place when a file is
// missing or damaged, saying why.
class CSetupData {
public:
    CSetupData(const ColorSystem& colorSystem, std::string setupFolder);

    const std::string& SetupFolder() const { return setupFolder_; }

    // Reads a harmony chord file (every note count 2..7) into chordSet.
    FileResult ReadChords(const std::string& path);
    // The chords of note count n (2..7) in file order.
    void GetChords(int n, std::vector<ChordDef>& out) const;
    // The monitor settings are written to the settings folder (the setup
    // folder unless one is set) and read from there once they were written.
    void SetSettingsFolder(std::string folder) { settingsFolder_ = std::move(folder); }
    const std::string& SettingsFolder() const { return settingsFolder_.empty() ? setupFolder_ : settingsFolder_; }
    FileResult ReadMonitorSettings();
    FileResult WriteMonitorSettings() const;

    ChordSet chordSet;
    ColorTables colorTables;
    MonitorState monitor;

private:
    std::string setupFolder_;
    std::string settingsFolder_;
};
