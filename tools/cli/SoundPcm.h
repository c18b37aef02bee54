#pragma once
// A sound file read whole to PCM by the program's source plug-ins, for the
// commands that analyse it at their own pace.
#include <cstdint>
#include <string>
#include <vector>

#include "MusicAnalyser.h"
#include "PlugInHost.h"

struct SoundPcm {
    std::vector<uint8_t> bytes;
    uint32_t rate = 0;
    PcmLayout layout;
};

// The file read to its end by the first PCM source that opens it (the one that
// claims its extension first); the reasons the sources gave go to `reasons`.
bool DecodeSound(PlugInHost& host, const char* path, SoundPcm& pcm, std::vector<std::string>& reasons);

// The first four bytes of a file, empty when it cannot be read.
std::string SoundMagic(const char* path);
