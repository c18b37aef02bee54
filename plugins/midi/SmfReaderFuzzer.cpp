// Feeds arbitrary bytes to the Standard MIDI File reader and checks what it keeps.

#include <cstddef>
#include <cstdint>

#include "SmfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MidiSong song;
    if (!ReadSmf(data, size, song))
        return 0;
    // Every kept event took at least one byte of the input, and time never runs back.
    if (song.events.size() > size || song.division == 0)
        __builtin_trap();
    for (std::size_t i = 1; i < song.events.size(); ++i)
        if (song.events[i].ms < song.events[i - 1].ms || song.events[i].quarters < song.events[i - 1].quarters)
            __builtin_trap();
    for (const MidiEvent& e : song.events)
        if (e.message == kMetaTempo && e.meta == 0)
            __builtin_trap();
    return 0;
}
