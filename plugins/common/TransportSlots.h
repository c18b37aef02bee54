#pragma once
// TransportSlots: the slot functions every player record shares, for any
// player class with NotifyWindow, Play, Stop, Pause, Resume and the three
// state queries: each forwards to the player, and a successful play or stop is
// told to the notify window (sent, as the calls come from the window thread).
#include <cstdint>

#include "AudioSourceInterface.h"
#include "WindowMessage.h"

template <typename Player> struct TransportSlots {
    static Player* P(void* player) { return static_cast<Player*>(player); }

    static LRESULT Notify(Player* player, UINT message)
    {
        const HWND window = player->NotifyWindow();
        return window ? tna::SendMessage(window, message, 0, 0) : 0;
    }

    static std::int32_t Play(void* player)
    {
        if (!P(player)->Play())
            return 0;
        Notify(P(player), WM_SOURCE_PLAYING);
        return 1;
    }
    static std::int32_t Stop(void* player)
    {
        if (!P(player)->Stop())
            return 0;
        Notify(P(player), WM_SOURCE_STOPPED);
        return 1;
    }
    static std::int32_t Pause(void* player) { return P(player)->Pause() ? 1 : 0; }
    static std::int32_t Resume(void* player) { return P(player)->Resume() ? 1 : 0; }
    static std::int32_t IsPlaying(void* player) { return P(player)->IsPlaying() ? 1 : 0; }
    static std::int32_t IsStopped(void* player) { return P(player)->IsStopped() ? 1 : 0; }
    static std::int32_t IsPaused(void* player) { return P(player)->IsPaused() ? 1 : 0; }

    // Puts the shared slots into a player record; a record whose Play does
    // more sets its own afterwards.
    template <typename Record> static void Fill(Record& record)
    {
        record.Play = &Play;
        record.Stop = &Stop;
        record.Pause = &Pause;
        record.Resume = &Resume;
        record.IsPlaying = &IsPlaying;
        record.IsStopped = &IsStopped;
        record.IsPaused = &IsPaused;
    }
};
