/*
 * Adapts a Standard MIDI File to the MIDI output base: OpenSource reads the file, hands a copy of
 * its events to the sequencer and reports the time division, and CloseSource stops playback and
 * drops the song, the block and the beat clock.
 */
#include "TalMidOut.h"

#include <algorithm>

TalMidOut::TalMidOut()
{
    version = 0x10008;
    name = "TalMidOut";
    filter = "Standard MIDI Files (*.MID;*.MIDI)|*.MID;*.MIDI|";
}

TalMidOut::~TalMidOut() { Shut(); }

FileResult TalMidOut::OpenSource(const char* fileName, SourceInfo& info)
{
    CloseSource();
    if (!fileName)
        return FileResult::Failure("no file name");
    FileResult result = ReadSmfFile(fileName, song_);
    // The reader's note on success, the error on failure.
    openText_ = result ? result.note : result.error;
    if (!result) {
        song_ = MidiSong{};
        return result;
    }
    open_ = true;
    LoadBlock(song_.events);
    info = SourceInfo{};
    info.flags = kInfoTimeDivision;
    info.timeDivision = song_.division;
    return result;
}

bool TalMidOut::NextBeat(MidiBeat& out)
{
    if (!open_ || !IsStopped())
        return false;
    // Built on first use and dropped by CloseSource, so each open song gets a fresh clock.
    if (!clock_)
        clock_ = std::make_unique<MidiBeatClock>(song_);
    return clock_->Next(out);
}

void TalMidOut::CloseSource()
{
    Stop();
    clock_.reset();
    LoadBlock({});
    song_ = MidiSong{};
    open_ = false;
}

bool TalMidOut::Seek(std::uint32_t eventIndex)
{
    Sequencer().SeekEvent(std::min<std::size_t>(eventIndex, song_.events.size()));
    return true;
}

void TalMidOut::SeekMs(std::uint32_t ms) { Sequencer().SeekMs(ms); }

std::uint32_t TalMidOut::GetPosition() const { return static_cast<std::uint32_t>(Sequencer().CurrentEvent()); }
