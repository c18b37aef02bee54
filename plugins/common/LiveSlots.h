#pragma once
// LiveSlots: what every live source's record shares (a source with no file and
// no seeking, opened by the name of a device or port), for a player class with
// SetInfo, OpenSource(name), CloseSource, RefreshDevices, DeviceName, ErrorText,
// ItemText(device) with kOffersDefault, and the transport of TransportSlots. Record() makes a record with these
// slots filled; the module adds its own (samples or a note table) and hands
// the pair to Keep(), which holds both until the module is unloaded.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "AudioSourceInterface.h"
#include "ModuleObjects.h"
#include "TransportSlots.h"

template <typename Player> struct LiveSlots {
    using Objects = ModuleObjects<Player>;
    using Transport = TransportSlots<Player>;
    static constexpr SourceDestroyProc kDestroyTable[1] = {&Objects::DestroyRecord};

    static Player* P(void* player) { return Transport::P(player); }

    static std::int32_t SetInfo(void* player, SourceInfo* info) { return info && P(player)->SetInfo(*info) ? 1 : 0; }

    static LRESULT Close(void* player)
    {
        P(player)->CloseSource();
        return Transport::Notify(P(player), WM_SOURCE_CLOSED);
    }

    static std::int32_t Shutdown(void* player)
    {
        Close(player);
        return 1;
    }

    // The file name is the device's or port's name; the buffer count and size
    // are not used.
    static std::int32_t Open(void* player, const OpenParams* params)
    {
        if (!params || params->size != sizeof(OpenParams) || !params->fileName)
            return 0;
        if (!P(player)->OpenSource(params->fileName))
            return 0;
        Transport::Notify(P(player), WM_SOURCE_OPENED);
        return 1;
    }

    static const char* GetDeviceName(void* player, std::int32_t index)
    {
        if (index == 0)
            P(player)->RefreshDevices();
        return P(player)->DeviceName(index);
    }

    static const char* GetErrorText(void* player) { return P(player)->ErrorText(); }

    // The entries: the default device where the source has one, then every
    // device the list names now. Texts and names live in a table per player
    // until the list is read again.
    static std::int32_t GetItem(void* player, std::int32_t index, SourceItem* out)
    {
        if (!out || out->size != sizeof(SourceItem) || index < 0)
            return 0;
        using Entries = std::vector<std::pair<std::string, std::string>>;
        static std::map<void*, Entries> tables;
        Entries& entries = tables[player];
        if (index == 0) {
            entries.clear();
            if (Player::kOffersDefault)
                entries.emplace_back(Player::ItemText(nullptr), "");
            const int count = P(player)->RefreshDevices();
            for (int i = 0; i < count; ++i)
                if (const char* name = P(player)->DeviceName(i))
                    entries.emplace_back(Player::ItemText(name), name);
        }
        if (std::size_t(index) >= entries.size())
            return 0;
        out->flags = kItemSelectable;
        out->text = entries[std::size_t(index)].first.c_str();
        out->openName = entries[std::size_t(index)].second.c_str();
        return 1;
    }

    static std::unique_ptr<AudioSourceInterface> Record(Player& player, std::int32_t type, void* module)
    {
        auto record = std::make_unique<AudioSourceInterface>();
        *record = AudioSourceInterface{};
        record->destroyTable = kDestroyTable;
        record->type = type;
        record->version = player.version;
        record->name = player.name;
        record->filter = player.filter;
        record->module = module;
        record->player = &player;
        record->SetInfo = &SetInfo;
        record->Shutdown = &Shutdown;
        record->Open = &Open;
        record->Close = &Close;
        Transport::Fill(*record);
        record->GetDeviceName = &GetDeviceName;
        record->GetErrorText = &GetErrorText;
        record->GetItem = &GetItem;
        return record;
    }

    static AudioSourceInterface* Keep(std::unique_ptr<Player> player, std::unique_ptr<AudioSourceInterface> record)
    {
        return Objects::Keep(std::move(player), std::move(record));
    }
};
