/*
 * Prints the analyser's results to stdout. PrintFrame writes a frame's time, then each voice's
 * colour, frequency and level. PrintSummary takes the summary's top notes, ranked against a
 * ConsonaSystem, prints each one and returns them so the caller can export them.
 */
#include "AnalysisPrinting.h"

#include <cstdio>

#include "ConsonaSystem.h"

void PrintFrame(double seconds, const MusicVoice* voices, int count)
{
    std::printf("%.3f", seconds);
    for (int i = 0; i < count; ++i) {
        const MusicVoice& v = voices[i];
        std::printf(" #%02X%02X%02X %.1fHz %d", v.red, v.green, v.blue, v.frequency, VoiceLevel(v.amplitude));
    }
    std::printf("\n");
}

std::vector<PieceSummary::NoteWeight> PrintSummary(const PieceSummary& summary, int scheme)
{
    ConsonaSystem consona;
    const auto top = summary.Top(consona, scheme);
    // The double modulo keeps negative notes in 0..11, and the octave is note/12 - 1: note 60
    // prints C4, and note -1 prints B-1 because -1/12 truncates to 0.
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    for (const auto& w : top)
        std::printf("#%02X%02X%02X %s%d %.1f\n", w.red, w.green, w.blue, kNames[((w.note % 12) + 12) % 12],
            w.note / 12 - 1, w.weight);
    return top;
}
