#pragma once
// MidiBeatClock: a song played on a virtual 1 ms clock with no port, beat by
// beat, for a tool that analyses a whole file faster than it plays. While
// nothing sounds the clock jumps to the next event: a rest shows in the beat
// that clears its last note, and a delta time of days costs no more than a
// short one. While notes sound it goes from beat to beat. A beat with no event
// since the last beat given says so (changed 0), and then carries no notes;
// it stands for every beat up to the next event, counted in `beats`.
#include <cstddef>

#include "AudioSourceInterface.h"
#include "MidiSequencer.h"
#include "SmfReader.h"

class MidiBeatClock {
public:
    explicit MidiBeatClock(const MidiSong& song);
    MidiBeatClock(const MidiBeatClock&) = delete;
    MidiBeatClock& operator=(const MidiBeatClock&) = delete;

    // The next beat; false once the song's end has passed.
    bool Next(MidiBeat& out);

private:
    void SkipUnchangedBeats(MidiBeat& out);

    MidiSequencer sequencer_;
    double lengthMs_ = 0;
    double now_ = 0;
    bool beat_ = false;
    double beatMs_ = 0;
    double quarterMs_ = 0;
    std::size_t givenAt_;  // the events sent at the last beat given with its notes
};
