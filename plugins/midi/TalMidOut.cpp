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

void TalMidOut::CloseSource()
{
    Stop();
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
