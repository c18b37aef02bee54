#include "PlugInGlue.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "Module.h"
#include "ModuleObjects.h"
#include "TransportSlots.h"

namespace {

using Objects = ModuleObjects<TalWaveOutBase>;

constexpr SourceDestroyProc kDestroyTable[1] = {&Objects::DestroyRecord};

using Transport = TransportSlots<TalWaveOutBase>;
constexpr auto P = &Transport::P;
constexpr auto Notify = &Transport::Notify;

// The steps of Close without its message: stop, join the worker, free the
// buffers, close the file.
void CloseQuietly(TalWaveOutBase* player)
{
    player->FreeBuffers();
    player->CloseSource();
}

}  // namespace

bool IsValidOpenParams(const OpenParams* params)
{
    return params && params->size == sizeof(OpenParams) && params->bufferCount != 0 && params->bufferSize != 0 &&
        params->fileName != nullptr;
}

namespace pcm_slots {

std::int32_t SetInfo(void* player, SourceInfo* info) { return info && P(player)->SetInfo(*info) ? 1 : 0; }

std::int32_t Shutdown(void* player)
{
    Close(player);
    return 1;
}

std::int32_t Open(void* player, const OpenParams* params)
{
    if (!IsValidOpenParams(params))
        return 0;
    TalWaveOutBase* self = P(player);
    CloseQuietly(self);
    if (!self->AllocateBuffers(params->bufferCount, params->bufferSize))
        return 0;
    SourceInfo format;
    if (!self->OpenSource(params->fileName, format)) {
        self->FreeBuffers();
        return 0;
    }
    format.size = sizeof(SourceInfo);
    format.flags = kInfoPcmFormat;
    self->SetInfo(format);
    Notify(self, WM_SOURCE_OPENED);
    return 1;
}

LRESULT Close(void* player)
{
    CloseQuietly(P(player));
    return Notify(P(player), WM_SOURCE_CLOSED);
}

std::int32_t GetPlayedData(void* player, std::uint8_t* buffer, std::int32_t count)
{
    return P(player)->GetPlayedData(buffer, count);
}

std::int32_t GetPlayedDataAligned(
    void* player, std::uint8_t* buffer, std::int32_t count, std::uint32_t* outOffset, std::int32_t divisor)
{
    return P(player)->GetPlayedDataAligned(buffer, count, outOffset, divisor);
}

std::uint32_t GetBitRate(void* player) { return P(player)->GetBitRate(); }
std::int32_t Seek(void* player, std::uint32_t position) { return P(player)->Seek(position) ? 1 : 0; }
std::uint32_t GetPosition(void* player) { return P(player)->GetPosition(); }
std::uint32_t GetLength(void* player) { return P(player)->GetLength(); }
const char* GetErrorText(void* player) { return P(player)->ErrorText(); }
std::int32_t ReadData(void* player, std::uint8_t* buffer, std::int32_t count)
{
    if (!buffer || count <= 0)
        return -1;
    return P(player)->ReadStraight(buffer, std::uint32_t(count));
}

}  // namespace pcm_slots

AudioSourceInterface* CreatePcmSourceInterface(std::unique_ptr<TalWaveOutBase> player, std::int32_t type)
{
    if (!player)
        return nullptr;
    auto record = std::make_unique<AudioSourceInterface>();
    *record = AudioSourceInterface{};
    record->destroyTable = kDestroyTable;
    record->type = type;
    record->version = player->version;
    record->name = player->name;
    record->filter = player->filter;
    record->module = tna::ModuleBaseOf(reinterpret_cast<const void*>(&CreatePcmSourceInterface));
    record->format = &player->Format();
    record->midiValue = 0;
    record->player = player.get();

    record->SetInfo = pcm_slots::SetInfo;
    record->Shutdown = pcm_slots::Shutdown;
    record->Open = pcm_slots::Open;
    record->Close = pcm_slots::Close;
    Transport::Fill(*record);
    record->GetPlayedData = pcm_slots::GetPlayedData;
    record->GetPlayedDataAligned = pcm_slots::GetPlayedDataAligned;
    record->GetBitRate = pcm_slots::GetBitRate;
    record->Seek = pcm_slots::Seek;
    record->GetPosition = pcm_slots::GetPosition;
    record->GetLength = pcm_slots::GetLength;
    record->GetErrorText = pcm_slots::GetErrorText;
    record->ReadData = pcm_slots::ReadData;

    return Objects::Keep(std::move(player), std::move(record));
}
