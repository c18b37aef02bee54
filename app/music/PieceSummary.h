#pragma once
// PieceSummary: the colours that best stand for a whole piece.
//
// Every frame adds, for each note among its voices (the nearest equal-tempered
// semitone, A4 = 440 Hz), the loudness of its loudest voice of that note times
// the frame's duration to the note's weight. Amplitudes are levels on a decibel
// scale (0..100), so loudness doubles every 10: 2^((amplitude - 100) / 10), 1 at
// full amplitude; several voices of one note in a frame (neighbouring bins of
// one partial) count once. A note's colour is the colour of its own pitch. Top(n) gives the n heaviest
// notes, heaviest first (equal weights: lower note first).
#include <cstdint>
#include <map>
#include <vector>

#include "MusicVoice.h"

class ConsonaSystem;

class PieceSummary {
public:
    struct NoteWeight {
        int note = 0;  // MIDI note number
        double weight = 0;
        uint8_t red = 0, green = 0, blue = 0;
    };

    void Add(const MusicVoice* voices, int count, double seconds);
    std::vector<NoteWeight> Top(ConsonaSystem& consona, int n) const;

    static int NoteOf(double frequency);

private:
    std::map<int, double> weights_;
};
