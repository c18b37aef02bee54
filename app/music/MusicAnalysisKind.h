#pragma once
// Which analysis turns sound into voices. Classic: the peaks of the spectrum
// against the hearing threshold, grouped by stereo position, even overtones
// dropped. Notes: the notes a musician would name, each with its level (see
// NoteAnalysis). The value is kept in a project, so the numbers stay.
#include <optional>
#include <string_view>

enum class MusicAnalysis { Classic = 0, Notes = 1 };

// "classic" or "notes".
inline const char* AnalysisName(MusicAnalysis analysis)
{
    return analysis == MusicAnalysis::Notes ? "notes" : "classic";
}

// The analysis of a name as AnalysisName writes it; none for any other text.
inline std::optional<MusicAnalysis> AnalysisNamed(std::string_view name)
{
    if (name == "classic")
        return MusicAnalysis::Classic;
    if (name == "notes")
        return MusicAnalysis::Notes;
    return std::nullopt;
}
