#pragma once
// TalMidOut: the Standard MIDI File player. Loads the whole file, merged into
// one event list, and plays it through TalMidiOutBase. Positions count events;
// the millisecond calls go through the sequencer's clock. Every stop rewinds to
// the first event.
#include <cstdint>
#include <memory>
#include <string>

#include "MidiBeatClock.h"
#include "SmfReader.h"
#include "TalMidiOutBase.h"

class TalMidOut : public TalMidiOutBase {
public:
    TalMidOut();
    ~TalMidOut() override;

    // Reads the file; the time division goes to `info` (flag 4). Why it failed,
    // or the reader's note on a damaged file it read, stays in OpenText.
    FileResult OpenSource(const char* fileName, SourceInfo& info);
    const char* OpenText() const { return openText_.c_str(); }
    // The open song's next beat on a virtual clock (MidiBeatClock); only while stopped.
    bool NextBeat(MidiBeat& out);
    void CloseSource();
    bool IsFileOpen() const { return open_; }
    const MidiSong& Song() const { return song_; }

    double GetTempo() const { return song_.finalTempo; }
    std::uint32_t GetLengthMs() const { return song_.LengthMs(); }
    bool HasChannel(int channel) const { return song_.HasChannel(channel); }
    const MidiEvent* GetEvents() const { return song_.events.empty() ? nullptr : song_.events.data(); }

    bool Seek(std::uint32_t eventIndex);
    void SeekMs(std::uint32_t ms);
    std::uint32_t GetPosition() const;
    std::uint32_t GetLength() const { return static_cast<std::uint32_t>(song_.events.size()); }

private:
    MidiSong song_;
    bool open_ = false;
    std::string openText_;
    std::unique_ptr<MidiBeatClock> clock_;
};
