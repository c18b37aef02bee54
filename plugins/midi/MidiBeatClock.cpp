#include "MidiBeatClock.h"

#include <algorithm>
#include <limits>

MidiBeatClock::MidiBeatClock(const MidiSong& song)
    : lengthMs_(song.LengthMs()), givenAt_(std::numeric_limits<std::size_t>::max())
{
    sequencer_.SetNotify([this](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_MIDI_BEAT)
            beat_ = true, beatMs_ = static_cast<double>(wParam), quarterMs_ = static_cast<double>(lParam);
    });
    sequencer_.Write(song.events, nullptr);
    sequencer_.Start(nullptr, 0);
}

bool MidiBeatClock::Next(MidiBeat& out)
{
    constexpr double kNever = std::numeric_limits<double>::infinity();
    while (now_ <= lengthMs_) {
        sequencer_.Tick(now_);
        const bool beat = beat_;
        if (beat) {
            beat_ = false;
            out.beatMs = beatMs_;
            out.quarterMs = quarterMs_;
            out.changed = sequencer_.CurrentEvent() != givenAt_ ? 1 : 0;
            out.sounding = 0;
            if (out.changed) {
                givenAt_ = sequencer_.CurrentEvent();
                out.sounding = sequencer_.Snapshot(out.notes) ? 1 : 0;
            }
        }
        // Nothing changes between events and beats: the clock goes straight to
        // the next of them, skipping beats while nothing sounds.
        const auto event = sequencer_.NextEventMs();
        const auto nextBeat = sequencer_.HasNotes() ? sequencer_.NextBeatAt(now_) : std::nullopt;
        double next = std::min(event.value_or(kNever), nextBeat.value_or(kNever));
        if (next == kNever)
            next = now_ + 1;
        now_ = std::max(next, now_ + 1);
        if (beat)
            return true;
    }
    return false;
}
