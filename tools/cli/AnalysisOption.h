#pragma once
// "--analysis classic|notes": the option of every command that runs the music
// analyser, parsed in one place.
#include <cstring>

#include "MusicAnalysisKind.h"

// When argv[i] is "--analysis", takes it and the name after it (i moves onto the
// name) and returns true; a missing or unknown name sets bad and leaves analysis
// as it was. Any other argument: false, nothing taken.
inline bool TakeAnalysisOption(int argc, char** argv, int& i, MusicAnalysis& analysis, bool& bad)
{
    if (std::strcmp(argv[i], "--analysis") != 0)
        return false;
    if (i + 1 >= argc) {
        bad = true;
        return true;
    }
    if (const auto named = AnalysisNamed(argv[++i]))
        analysis = *named;
    else
        bad = true;
    return true;
}
