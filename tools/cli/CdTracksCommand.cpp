// tintonia-cli cd-tracks [--read NAME OUT.wav]: what the program's sources offer
// to open (the tracks of the discs in the CD drives) with the names that open
// them; with --read, one track read by the source that opens it, the way it
// plays it, and written as PCM WAVE.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "CliCommand.h"
#include "CliSources.h"
#include "SafeFile.h"
#include "WaveHeader.h"

namespace {

// The track goes to the file through the safe save: a read that fails half way
// leaves no half-written file, and an earlier file of that name whole.
int ReadTrack(const char* name, const char* outPath)
{
    CliSources sources;
    PlugInHost& host = sources.Host();
    if (!host.OpenFile(name)) {
        const std::string why = host.ErrorText();
        std::fprintf(
            stderr, "cd-tracks: %s\n", why.empty() ? ("no source opens " + std::string(name)).c_str() : why.c_str());
        return 1;
    }
    SafeFileWriter out;
    if (FileResult r = out.Open(outPath); !r) {
        std::fprintf(stderr, "cd-tracks: %s\n", r.error.c_str());
        return 1;
    }
    const std::uint32_t data = host.GetLength();
    const std::uint32_t frameBytes = host.GetChannels() * host.GetBitsPerSample() / 8;
    FileResult written =
        out.Write(PcmWaveHeader(host.GetSampleRate(), host.GetChannels(), host.GetBitsPerSample(), data));
    std::uint32_t done = 0;
    std::vector<std::uint8_t> chunk(65536);
    while (written && done < data) {
        const std::int32_t n = host.ReadData(chunk.data(), std::int32_t(chunk.size()));
        if (n <= 0)
            break;
        written = out.Write(std::string_view(reinterpret_cast<const char*>(chunk.data()), std::size_t(n)));
        done += written ? std::uint32_t(n) : 0;
    }
    if (!written) {
        std::fprintf(stderr, "cd-tracks: %s\n", written.error.c_str());
        return 1;
    }
    if (done != data) {
        const std::string why = host.ErrorText();
        std::fprintf(stderr, "cd-tracks: %s after %u of %u bytes; %s not written\n",
            why.empty() ? "the track ended early" : why.c_str(), done, data, outPath);
        return 1;
    }
    if (FileResult r = out.Commit(); !r) {
        std::fprintf(stderr, "cd-tracks: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("%s: %u bytes, %u sample frames\n", name, data, frameBytes ? data / frameBytes : 0);
    return 0;
}

int Run(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[0], "--read") == 0)
        return ReadTrack(argv[1], argv[2]);
    if (argc != 0) {
        std::fprintf(stderr, "usage: tintonia-cli cd-tracks [--read NAME OUT.wav]\n");
        return 2;
    }
    CliSources sources;
    std::vector<PlugInHost::OfferedItem> items;
    for (PlugInHost::OfferedItem& item : sources.Host().OfferedItems())
        if (item.type == kSourcePcmFile || item.type == kSourceMidiFile)
            items.push_back(std::move(item));
    if (items.empty()) {
        std::printf("No CD drive found (or no read access to /dev/sr*).\n");
        return 0;
    }
    for (const PlugInHost::OfferedItem& item : items)
        std::printf("%s%s%s\n", item.text.c_str(), item.openName.empty() ? "" : "  ", item.openName.c_str());
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(CdTracks, "cd-tracks", "cd-tracks [--read NAME OUT.wav]  list (or read) audio CD tracks", Run);
