#include "MidiBeatClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

MidiBeatClock::MidiBeatClock(const MidiSong& song)
    : lengthMs_(song.LengthMs()),
      givenAt_(std::numeric_limits<std::size_t>::max())
{
    sequencer_.SetNotify([this](UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_MIDI_BEAT)
            beat_ = true, beatMs_ = static_cast<double>(wParam), quarterMs_ = static_cast<double>(lParam);
    });
    sequencer_.Write(song.events, nullptr);
    sequencer_.Start(nullptr, 0);
}

// Between two events the beats fall one beat length apart and nothing
// changes: the beats after this unchanged one that come before the next
// event (and by the song's end) are counted and passed in one tick, so a note
// held for days costs what a short one does.
void MidiBeatClock::SkipUnchangedBeats(MidiBeat& out)
{
    const auto nextBeat = sequencer_.NextBeatAt(now_);
    if (!nextBeat)
        return;
    const double step = *nextBeat - now_;
    const double event = sequencer_.NextEventMs().value_or(std::numeric_limits<double>::infinity());
    // The last beat before the event (a beat at the event's time sees it) and
    // not past the end.
    const double beforeEvent = std::ceil((event - now_) / step) - 1;
    const double beforeEnd = std::floor((lengthMs_ - now_) / step);
    const double more = std::min(beforeEvent, beforeEnd);
    if (!(more >= 1))
        return;
    now_ += more * step;
    sequencer_.Tick(now_);
    beat_ = false;
    out.beats = static_cast<std::uint32_t>(std::min(more + 1, 4e9));
    out.untilMs = out.beatMs + (more + 1) * step;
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
            out.beats = 1;
            out.untilMs = beatMs_;
            if (out.changed) {
                givenAt_ = sequencer_.CurrentEvent();
                out.sounding = sequencer_.Snapshot(out.notes) ? 1 : 0;
            } else {
                SkipUnchangedBeats(out);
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
