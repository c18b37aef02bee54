// The midiplay module's entry point: one TalMidOut per record, with the MIDI
// slots filled and the PCM data slots left null.

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "Module.h"
#include "ModuleObjects.h"
#include "PlugInGlue.h"
#include "TalMidOut.h"
#include "TransportSlots.h"

namespace {

using Objects = ModuleObjects<TalMidOut>;

// The one-entry destroy table that this module's record points at.
constexpr SourceDestroyProc kDestroyTable[1] = {&Objects::DestroyRecord};

using Transport = TransportSlots<TalMidOut>;
constexpr auto P = &Transport::P;
constexpr auto Notify = &Transport::Notify;

// A null info pointer fails without reaching the player.
std::int32_t SetInfo(void* player, SourceInfo* info) { return info && P(player)->SetInfo(*info) ? 1 : 0; }

LRESULT Close(void* player)
{
    P(player)->CloseSource();
    // The close is reported to the notify window even when no file was open.
    return Notify(P(player), WM_SOURCE_CLOSED);
}

std::int32_t Shutdown(void* player)
{
    // Closes and notifies as Close does, and reports success whatever the close returned.
    Close(player);
    return 1;
}

// Loads the file; the buffer count and size asked for are not used, the whole
// song is one block.
std::int32_t Open(void* player, const OpenParams* params)
{
    // A params record of the wrong size, or one without a file name, is refused before the player
    // is touched.
    if (!params || params->size != sizeof(OpenParams) || !params->fileName)
        return 0;
    TalMidOut* self = P(player);
    SourceInfo info;
    if (!self->OpenSource(params->fileName, info))
        return 0;
    // The size is set here after OpenSource has filled the record; SetInfo's result does not
    // change what Open returns.
    info.size = sizeof(SourceInfo);
    self->SetInfo(info);
    Notify(self, WM_SOURCE_OPENED);
    return 1;
}

std::int32_t Play(void* player)
{
    // This check comes first, so the player's Play is never reached without an open file, and a
    // refusal sends no playing message.
    if (!P(player)->IsFileOpen() || !P(player)->Play())
        return 0;
    Notify(P(player), WM_SOURCE_PLAYING);
    return 1;
}

const void* GetEvents(void* player) { return P(player)->GetEvents(); }
double GetTempo(void* player) { return P(player)->GetTempo(); }
// Hands out the address of the player's own sequencer, so the pointer is valid only as long as the
// player is.
void* GetStreamState(void* player) { return &P(player)->Sequencer(); }
std::int32_t Seek(void* player, std::uint32_t position) { return P(player)->Seek(position) ? 1 : 0; }
std::uint32_t GetPosition(void* player) { return P(player)->GetPosition(); }
std::uint32_t GetLength(void* player) { return P(player)->GetLength(); }
std::int32_t GetNoteTable(void* player, MidiNoteTable* out)
{
    // Snapshot empties the table first, so when the sequencer is not running the caller gets an
    // empty table along with the 0.
    return out && P(player)->Sequencer().Snapshot(*out) ? 1 : 0;
}
std::uint32_t GetLengthMs(void* player) { return P(player)->GetLengthMs(); }
std::uint32_t GetPositionMs(void* player) { return P(player)->PositionMs(); }
void SeekMs(void* player, std::uint32_t ms) { P(player)->SeekMs(ms); }
void SetBeatLevel(void* player, char level) { P(player)->Sequencer().SetBeatLevel(level); }
void SetMidiDevice(void* player, std::uint32_t device) { P(player)->SetMidiDevice(device); }
std::int32_t HasChannel(void* player, std::int32_t channel) { return P(player)->HasChannel(channel) ? 1 : 0; }
const char* GetErrorText(void* player) { return P(player)->OpenText(); }
std::int32_t NextBeat(void* player, MidiBeat* out)
{
    // A beat record of the wrong size is refused without advancing the player.
    return out && out->size == sizeof(MidiBeat) && P(player)->NextBeat(*out) ? 1 : 0;
}

}  // namespace

TNA_PLUGIN_EXPORT AudioSourceInterface* GetInterface()
{
    auto player = std::make_unique<TalMidOut>();
    auto record = std::make_unique<AudioSourceInterface>();
    *record = AudioSourceInterface{};
    record->destroyTable = kDestroyTable;
    record->type = kSourceMidiFile;
    record->version = player->version;
    record->name = player->name;
    record->filter = player->filter;
    record->module = tna::ModuleBaseOf(reinterpret_cast<const void*>(&GetInterface));
    record->format = nullptr;
    // midiValue carries the player's TimeDivision.
    record->midiValue = player->TimeDivision();
    record->player = player.get();
    record->SetInfo = &SetInfo;
    record->Shutdown = &Shutdown;
    record->Open = &Open;
    record->Close = &Close;
    // The Play that Fill sets is replaced on the next line; the other six shared slots stay as
    // Fill set them.
    Transport::Fill(*record);
    record->Play = &Play;  // refuses to play without an open file
    record->GetEvents = &GetEvents;
    record->GetTempo = &GetTempo;
    record->GetStreamState = &GetStreamState;
    record->Seek = &Seek;
    record->GetPosition = &GetPosition;
    record->GetLength = &GetLength;
    record->GetNoteTable = &GetNoteTable;
    record->GetLengthMs = &GetLengthMs;
    record->GetPositionMs = &GetPositionMs;
    record->SeekMs = &SeekMs;
    record->SetBeatLevel = &SetBeatLevel;
    record->SetMidiDevice = &SetMidiDevice;
    record->HasChannel = &HasChannel;
    record->GetErrorText = &GetErrorText;
    record->NextBeat = &NextBeat;
    // Ownership of the player and the record passes to Objects::Keep, and the record pointer it
    // returns is the module's answer.
    return Objects::Keep(std::move(player), std::move(record));
}
