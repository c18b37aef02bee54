#include "PieceSummary.h"

#include <algorithm>
#include <cmath>

#include "ConsonaSystem.h"

int PieceSummary::NoteOf(double frequency)
{
    return static_cast<int>(std::lround(69 + 12 * std::log2(frequency / 440.0)));
}

void PieceSummary::Add(const MusicVoice* voices, int count, double seconds)
{
    for (int i = 0; i < count; ++i) {
        const MusicVoice& v = voices[i];
        if (!(v.frequency > 0) || !(v.amplitude > 0) || !std::isfinite(v.frequency))
            continue;
        weights_[NoteOf(v.frequency)] += static_cast<double>(v.amplitude) * seconds;
    }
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
    if (n >= 0 && all.size() > static_cast<size_t>(n))
        all.resize(static_cast<size_t>(n));
    return all;
}
