/*
 * Accumulates, per MIDI note, loudness multiplied by time across the frames given to Add, then
 * ranks the notes and colours each through ConsonaSystem in Top. Add and Top share only the
 * weights_ map keyed by note, so Top may be called at any time and sees everything added so far.
 */
#include "PieceSummary.h"

#include <algorithm>
#include <cmath>

#include "ConsonaSystem.h"

int PieceSummary::NoteOf(double frequency)
{
    // 440 Hz gives 69, and 261.63 Hz gives about 60.0003, rounded to 60; lround sends halfway
    // values away from zero.
    return static_cast<int>(std::lround(69 + 12 * std::log2(frequency / 440.0)));
}

void PieceSummary::Add(const MusicVoice* voices, int count, double seconds)
{
    std::map<int, double> frame;
    for (int i = 0; i < count; ++i) {
        const MusicVoice& v = voices[i];
        if (!(v.frequency > 0) || !(v.amplitude > 0) || !std::isfinite(v.frequency) || !std::isfinite(v.amplitude))
            continue;
        // Amplitudes above 100 are capped, so loudness never exceeds 1; amplitude 90 gives 2^-1 =
        // 0.5.
        const double loudness = std::exp2((std::min(static_cast<double>(v.amplitude), 100.0) - 100.0) / 10.0);
        double& loudest = frame[NoteOf(v.frequency)];
        loudest = std::max(loudest, loudness);
    }
    for (const auto& [note, loudness] : frame) weights_[note] += loudness * seconds;
}

std::vector<PieceSummary::NoteWeight> PieceSummary::Top(ConsonaSystem& consona, int n) const
{
    std::vector<NoteWeight> all;
    for (const auto& [note, weight] : weights_) {
        NoteWeight w;
        w.note = note;
        w.weight = weight;
        consona.GetRGB(440.0 * std::pow(2.0, (note - 69) / 12.0), &w.red, &w.green, &w.blue);
        all.push_back(w);
    }
    std::stable_sort(
        all.begin(), all.end(), [](const NoteWeight& a, const NoteWeight& b) { return a.weight > b.weight; });
    // A negative n keeps every note.
    if (n >= 0 && all.size() > static_cast<size_t>(n))
        all.resize(static_cast<size_t>(n));
    return all;
}
