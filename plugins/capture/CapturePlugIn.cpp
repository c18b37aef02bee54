// The liveinput module's entry point: one TalCaptureIn per record, a live PCM
// source (no file, no seeking) that names its input devices.

#include <memory>
#include <mutex>

#include "Module.h"
#include "ModuleObjects.h"
#include "TalCaptureIn.h"
#include "TransportSlots.h"

namespace {

using Objects = ModuleObjects<TalCaptureIn>;

constexpr SourceDestroyProc kDestroyTable[1] = {&Objects::DestroyRecord};

using Transport = TransportSlots<TalCaptureIn>;
constexpr auto P = &Transport::P;
constexpr auto Notify = &Transport::Notify;

std::int32_t SetInfo(void* player, SourceInfo* info) { return info && P(player)->SetInfo(*info) ? 1 : 0; }

LRESULT Close(void* player)
{
    P(player)->CloseSource();
    return Notify(P(player), WM_SOURCE_CLOSED);
}

std::int32_t Shutdown(void* player)
{
    Close(player);
    return 1;
}

// The file name is the device's name; the buffer count and size are not used.
std::int32_t Open(void* player, const OpenParams* params)
{
    if (!params || params->size != sizeof(OpenParams) || !params->fileName)
        return 0;
    if (!P(player)->OpenSource(params->fileName))
        return 0;
    Notify(P(player), WM_SOURCE_OPENED);
    return 1;
}

std::int32_t GetPlayedDataAligned(
    void* player, std::uint8_t* buffer, std::int32_t count, std::uint32_t* outOffset, std::int32_t /*divisor*/)
{
    return P(player)->GetPlayedDataAligned(buffer, count, outOffset);
}

std::int32_t GetPlayedData(void* player, std::uint8_t* buffer, std::int32_t count)
{
    std::uint32_t offset = 0;
    return P(player)->GetPlayedDataAligned(buffer, count, &offset);
}

std::uint32_t GetPosition(void* player) { return P(player)->GetPosition(); }

const char* GetDeviceName(void* player, std::int32_t index)
{
    if (index == 0)
        P(player)->RefreshDevices();
    return P(player)->DeviceName(index);
}

const char* GetErrorText(void* player) { return P(player)->ErrorText(); }

}  // namespace

TNA_PLUGIN_EXPORT AudioSourceInterface* GetInterface()
{
    auto player = std::make_unique<TalCaptureIn>();
    auto record = std::make_unique<AudioSourceInterface>();
    *record = AudioSourceInterface{};
    record->destroyTable = kDestroyTable;
    record->type = kSourcePcmNoFile;
    record->version = player->version;
    record->name = player->name;
    record->filter = player->filter;
    record->module = tna::ModuleBaseOf(reinterpret_cast<const void*>(&GetInterface));
    record->format = &player->Format();
    record->player = player.get();
    record->SetInfo = &SetInfo;
    record->Shutdown = &Shutdown;
    record->Open = &Open;
    record->Close = &Close;
    Transport::Fill(*record);
    record->GetPlayedData = &GetPlayedData;
    record->GetPlayedDataAligned = &GetPlayedDataAligned;
    record->GetPosition = &GetPosition;
    record->GetDeviceName = &GetDeviceName;
    record->GetErrorText = &GetErrorText;
    AudioSourceInterface* result = record.get();
    Objects& objects = Objects::Instance();
    std::lock_guard lock(objects.mutex);
    objects.players.push_back(std::move(player));
    objects.records.push_back(std::move(record));
    return result;
}
