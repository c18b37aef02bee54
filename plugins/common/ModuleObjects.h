#pragma once
// ModuleObjects: every player and interface record one plug-in module made,
// kept until the module is unloaded (the list is the module's own static
// object), and the record's destroy slot that frees a record the program is
// done with. One list per module and player type.
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "AudioSourceInterface.h"

template <typename Player> struct ModuleObjects {
    std::mutex mutex;
    std::vector<std::unique_ptr<Player>> players;
    std::vector<std::unique_ptr<AudioSourceInterface>> records;

    ~ModuleObjects()
    {
        records.clear();
        players.clear();
    }

    static ModuleObjects& Instance()
    {
        static ModuleObjects objects;
        return objects;
    }

    // Keeps a new player and its record; returns the record for the program.
    static AudioSourceInterface* Keep(std::unique_ptr<Player> player, std::unique_ptr<AudioSourceInterface> record)
    {
        AudioSourceInterface* result = record.get();
        ModuleObjects& objects = Instance();
        std::lock_guard lock(objects.mutex);
        objects.players.push_back(std::move(player));
        objects.records.push_back(std::move(record));
        return result;
    }

    static void DestroyRecord(AudioSourceInterface* record)
    {
        ModuleObjects& objects = Instance();
        std::lock_guard lock(objects.mutex);
        std::erase_if(objects.records, [record](const auto& owned) { return owned.get() == record; });
    }
};
