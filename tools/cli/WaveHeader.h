#pragma once
// The 44-byte header of a PCM WAVE file, as the commands that write sound
// (decode, cd-tracks) put it before their samples.
#include <cstdint>
#include <string>

// The sizes a WAVE stream gives when its length is not known as its header
// goes out (a pipe or a device, which cannot be rewound to fill them in).
inline constexpr std::uint32_t kUnknownWaveSize = 0xFFFFFFFF;

// The largest data chunk a WAVE file can describe: its sizes are 32-bit, the
// RIFF size counting 36 bytes of header besides the data.
inline constexpr std::uint64_t kMaxWaveDataBytes = 0xFFFFFFFFull - 36;

// `dataBytes` of samples, or kUnknownWaveSize.
std::string PcmWaveHeader(std::uint32_t rate, std::uint32_t channels, std::uint32_t bits, std::uint32_t dataBytes);
