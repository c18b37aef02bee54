// The liveinput module's entry point: one TalCaptureIn per record, a live PCM
// source (no file, no seeking) that names its input devices.

#include <memory>

#include "LiveSlots.h"
#include "Module.h"
#include "TalCaptureIn.h"

namespace {

using Slots = LiveSlots<TalCaptureIn>;

std::int32_t GetPlayedDataAligned(
    void* player, std::uint8_t* buffer, std::int32_t count, std::uint32_t* outOffset, std::int32_t /*divisor*/)
{
    return Slots::P(player)->GetPlayedDataAligned(buffer, count, outOffset);
}

std::int32_t GetPlayedData(void* player, std::uint8_t* buffer, std::int32_t count)
{
    std::uint32_t offset = 0;
    return Slots::P(player)->GetPlayedDataAligned(buffer, count, &offset);
}

std::uint32_t GetPosition(void* player) { return Slots::P(player)->GetPosition(); }

}  // namespace

TNA_PLUGIN_EXPORT AudioSourceInterface* GetInterface()
{
    auto player = std::make_unique<TalCaptureIn>();
    auto record =
        Slots::Record(*player, kSourcePcmNoFile, tna::ModuleBaseOf(reinterpret_cast<const void*>(&GetInterface)));
    record->format = &player->Format();
    record->GetPlayedData = &GetPlayedData;
    record->GetPlayedDataAligned = &GetPlayedDataAligned;
    record->GetPosition = &GetPosition;
    return Slots::Keep(std::move(player), std::move(record));
}
