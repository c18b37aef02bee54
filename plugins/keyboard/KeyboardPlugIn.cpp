// The midikeyboard module's entry point: one TalMidiKeyboard per record, a
// live MIDI source (no file, no seeking, no beat) that hands out its note table.

#include <memory>

#include "LiveSlots.h"
#include "Module.h"
#include "TalMidiKeyboard.h"

namespace {

using Slots = LiveSlots<TalMidiKeyboard>;

std::int32_t GetNoteTable(void* player, MidiNoteTable* out)
{
    return out && Slots::P(player)->GetNoteTable(*out) ? 1 : 0;
}

std::uint32_t GetPositionMs(void* player) { return Slots::P(player)->PositionMs(); }

}  // namespace

TNA_PLUGIN_EXPORT AudioSourceInterface* GetInterface()
{
    auto player = std::make_unique<TalMidiKeyboard>();
    auto record =
        Slots::Record(*player, kSourceMidiNoFile, tna::ModuleBaseOf(reinterpret_cast<const void*>(&GetInterface)));
    record->format = nullptr;
    record->GetNoteTable = &GetNoteTable;
    record->GetPositionMs = &GetPositionMs;
    return Slots::Keep(std::move(player), std::move(record));
}
