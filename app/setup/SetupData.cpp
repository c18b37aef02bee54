/*
 * Holds the program's setup data for one setup folder and decides where the monitor settings live.
 * A read takes Monitor.csd from the settings folder when that file exists there, and otherwise
 * from the setup folder. A write always goes to SettingsFolder().
 */
#include "SetupData.h"

#include <filesystem>

CSetupData::CSetupData(const ColorSystem& colorSystem, std::string folder)
    : colorTables(colorSystem, folder + "/ColorSystem.csd"),
      setupFolder_(std::move(folder))
{
}

FileResult CSetupData::ReadChords(const std::string& path) { return ReadChordFile(path, chordSet, kMinChordNotes); }

void CSetupData::GetChords(int n, std::vector<ChordDef>& out) const { ::GetChords(chordSet, n, out); }

FileResult CSetupData::ReadMonitorSettings()
{
    std::error_code ignored;
    // A failed check counts as no file there, so the setup folder is tried instead.
    if (!settingsFolder_.empty() && std::filesystem::is_regular_file(settingsFolder_ + "/Monitor.csd", ignored))
        return monitor.ReadSettings(settingsFolder_);
    const FileResult read = monitor.ReadSettings(setupFolder_);
    // With no settings anywhere the program starts as a first start would.
    if (!read)
        monitor = MonitorState::Srgb();
    return read;
}

FileResult CSetupData::WriteMonitorSettings() const
{
    std::error_code ignored;
    if (!settingsFolder_.empty())
        std::filesystem::create_directories(settingsFolder_, ignored);
    return monitor.WriteSettings(SettingsFolder());
}
