#include "SetupData.h"

CSetupData::CSetupData(const ColorSystem& colorSystem, std::string folder)
    : colorTables(colorSystem, folder + "/ColorSystem.csd"),
      setupFolder_(std::move(folder))
{
}

FileResult CSetupData::ReadChords(const std::string& path) { return ReadChordFile(path, chordSet, kMinChordNotes); }

void CSetupData::GetChords(int n, std::vector<ChordDef>& out) const { ::GetChords(chordSet, n, out); }
