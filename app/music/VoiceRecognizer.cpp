/*
 * Turns a frame's peaks into coloured voices. Each peak with an amplitude of at least 1 gets a
 * frequency from its bin, a colour and a pan key. Outside mode 0, each pan group is cut to its
 * limit and loses the even overtones of its first entry, and the survivors are sorted strongest
 * first and cut to kStrongVoices.
 */
#include "VoiceRecognizer.h"

#include <algorithm>
#include <cmath>

#include "ConsonaSystem.h"

int VoiceRecognizer::PanKey(float pan)
{
    const double magnitude = std::fabs(static_cast<double>(pan));
    // The loop ends at k = 49 (49 × 5 + 2.5 = 247.5). Magnitudes above 247.5, and NaN, which fails
    // every comparison, give kNoPanKey. Both ends of each band are inclusive, so a tie matches the
    // smaller key first: −7.5 gives −5, and 7.6 gives 10.
    for (int k = 0; k * 5 + 2.5 <= 250; ++k) {
        if (k * 5 - 2.5 <= magnitude && magnitude <= k * 5 + 2.5)
            return pan < 0 ? -k * 5 : k * 5;
    }
    return kNoPanKey;
}

namespace {
struct Entry {
    MusicVoice voice;
    int key = 0;
    int order = 0;
};

// True when ratio lies within 0.02 of an even whole number 2, 4, 6 ...
bool IsEvenOvertone(double ratio)
{
    const double nearestEven = std::round(ratio / 2) * 2;
    return nearestEven >= 2 && std::fabs(ratio - nearestEven) <= 0.02;
}
}  // namespace

int VoiceRecognizer::Recognize(const VoiceInput* inputs, int count, MusicVoice* out)
{
    count = std::clamp(count, 0, kMaxVoices);
    Entry entries[kMaxVoices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const VoiceInput& in = inputs[i];
        // An amplitude that truncates to 0, i.e. below 1, drops the peak. order counts only the
        // kept peaks and breaks amplitude ties below.
        if (!(static_cast<int>(std::min(in.amplitude, 1000.0f)) > 0))
            continue;
        Entry& e = entries[n];
        e.voice.bin = in.bin;
        e.voice.amplitude = std::min(in.amplitude, 100.0f);
        e.voice.pan = in.pan;
        e.voice.frequency = static_cast<float>(in.bin * binWidth_);
        consona_.GetRGB(e.voice.frequency, &e.voice.red, &e.voice.green, &e.voice.blue);
        e.key = PanKey(in.pan);
        e.order = n;
        ++n;
    }
    if (mode_ == 0) {
        for (int i = 0; i < n; ++i) out[i] = entries[i].voice;
        return n;
    }

    // Group by key, keeping the strongest-first order inside each group.
    std::stable_sort(entries, entries + n, [](const Entry& a, const Entry& b) { return a.key < b.key; });
    Entry kept[kMaxVoices];
    int keptCount = 0;
    for (int start = 0; start < n;) {
        int end = start;
        while (end < n && entries[end].key == entries[start].key) ++end;
        // The kNoPanKey group (−9999) sorts first and gets the side limit; entries past a group's
        // limit are dropped.
        const int limit = entries[start].key == 0 ? kCentreLimit : kSideLimit;
        const int groupEnd = std::min(end, start + limit);
        const Entry& base = entries[start];
        kept[keptCount++] = base;
        for (int i = start + 1; i < groupEnd; ++i) {
            const double baseFrequency = base.voice.frequency;
            const double frequency = entries[i].voice.frequency;
            // Against a 220 Hz base, 440 and 880 Hz (ratios 2 and 4) are dropped and 660 Hz (ratio
            // 3) is kept; a 0 Hz base drops nothing.
            if (baseFrequency > 0 && frequency >= baseFrequency && IsEvenOvertone(frequency / baseFrequency))
                continue;
            kept[keptCount++] = entries[i];
        }
        start = end;
    }

    // Strongest first; equal amplitudes keep their input order.
    std::sort(kept, kept + keptCount, [](const Entry& a, const Entry& b) {
        if (a.voice.amplitude != b.voice.amplitude)
            return a.voice.amplitude > b.voice.amplitude;
        return a.order < b.order;
    });
    const int voices = std::min(keptCount, kStrongVoices);
    for (int i = 0; i < voices; ++i) out[i] = kept[i].voice;
    return voices;
}
