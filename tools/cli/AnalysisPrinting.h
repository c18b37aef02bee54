#pragma once
// How the analysing commands (analyse, listen) print: one line per frame, the
// time then each voice's colour, frequency and level; and the colours that sum
// up what was heard, one per line with their note and weight.
#include <vector>

#include "MusicVoice.h"
#include "PieceSummary.h"

void PrintFrame(double seconds, const MusicVoice* voices, int count);

// Prints and returns the `scheme` heaviest notes of the summary.
std::vector<PieceSummary::NoteWeight> PrintSummary(const PieceSummary& summary, int scheme);
