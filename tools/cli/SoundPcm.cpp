/*
 * Reads a sound file whole into memory through the plug-in host, and reads a file's first bytes.
 * DecodeSound opens the file with any PCM file source and takes the rate and sample layout from
 * the host. It then appends 64 KiB reads until the host returns zero or a negative count.
 */
#include "SoundPcm.h"

#include <fstream>

bool DecodeSound(PlugInHost& host, const char* path, SoundPcm& pcm, std::vector<std::string>& reasons)
{
    if (!host.OpenFileWithAny(path, kSourcePcmFile, &reasons))
        return false;
    const AudioSourceInterface* source = host.CurrentSource();
    pcm.rate = host.GetSampleRate();
    const auto channels = static_cast<int>(host.GetChannels());
    // A source reporting zero rate or zero channels fails before anything is read.
    if (pcm.rate == 0 || channels == 0)
        return false;
    const bool floats = source->format && source->format->formatTag == kSampleTagFloat;
    pcm.layout = PcmLayout{channels, static_cast<int>(host.GetBitsPerSample()), floats};
    std::vector<uint8_t> chunk(65536);
    for (;;) {
        const std::int32_t n = host.ReadData(chunk.data(), static_cast<std::int32_t>(chunk.size()));
        if (n < 0)
            return true;
        // A zero count ends reading, and it is a success only if at least one byte arrived.
        if (n == 0)
            return !pcm.bytes.empty();
        pcm.bytes.insert(pcm.bytes.end(), chunk.begin(), chunk.begin() + n);
    }
}

std::string SoundMagic(const char* path)
{
    char magic[4] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(magic, sizeof magic);
    // gcount gives the bytes actually read, so a file shorter than four bytes gives a shorter
    // string.
    return std::string(magic, static_cast<std::size_t>(in.gcount()));
}
