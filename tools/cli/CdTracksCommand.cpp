// tintonia-cli cd-tracks [--read NAME OUT.wav]: the CD drives with the tracks of
// their discs and the names that open them; with --read, one track read the way
// the CD source plays it and written as 16-bit stereo PCM WAVE.

#include <cstdio>
#include <cstring>
#include <string>

#include "CdAudioReader.h"
#include "CdTrackList.h"
#include "CliCommand.h"

namespace {

void Put(std::FILE* file, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) std::fputc(int(value >> (8 * i)) & 0xFF, file);
}

int ReadTrack(const char* name, const char* outPath)
{
    cd::CdAudioReader reader(tna::CurrentScsiBus());
    if (cd::OpenTrackByName(reader, name) < 0) {
        std::fprintf(stderr, "cd-tracks: no drive holds a disc with the track %s\n", name);
        return 1;
    }
    std::FILE* out = std::fopen(outPath, "wb");
    if (!out) {
        std::fprintf(stderr, "cd-tracks: cannot write %s\n", outPath);
        return 1;
    }
    const std::uint32_t data = reader.TrackLength() * cd::kFrameBytes;
    std::fwrite("RIFF", 1, 4, out);
    Put(out, 36 + data, 4);
    std::fwrite("WAVEfmt ", 1, 8, out);
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 2, 2);
    Put(out, 44100, 4);
    Put(out, 44100 * 4, 4);
    Put(out, 4, 2);
    Put(out, 16, 2);
    std::fwrite("data", 1, 4, out);
    Put(out, data, 4);
    std::uint32_t written = 0;
    const cd::ChunkBuffer* chunk = nullptr;
    cd::ChunkResult result;
    while ((result = reader.ReadNextChunk(chunk)) == cd::ChunkResult::Read)
        written += std::uint32_t(std::fwrite(chunk->Bytes(), 1, chunk->held, out));
    const bool ok = std::fclose(out) == 0 && written == data;
    if (!ok) {
        std::fprintf(stderr, "cd-tracks: %s after %u of %u bytes (%s)\n",
            result == cd::ChunkResult::Failed ? "the drive failed to read" : "cannot write", written, data,
            reader.LastSense().Describe().c_str());
        return 1;
    }
    std::printf("%s: %u frames, read type %u, %u re-read frames differed\n", name, reader.TrackLength(),
        reader.SlotReadType(reader.CurrentHandle()), reader.OverlapMismatches());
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
    const auto drives = cd::ListCdTracks(tna::CurrentScsiBus());
    if (drives.empty()) {
        std::printf("No CD drive found (or no read access to /dev/sr*).\n");
        return 0;
    }
    for (const auto& drive : drives) {
        std::printf("%s\n", drive.description.c_str());
        if (drive.tracks.empty())
            std::printf("  no audio CD\n");
        for (const auto& track : drive.tracks)
            std::printf("  %-10s %6s  %s\n", track.title.c_str(), cd::FormatTrackLength(track.frames).c_str(),
                track.fileName.c_str());
    }
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(CdTracks, "cd-tracks", "cd-tracks [--read NAME OUT.wav]  list (or read) audio CD tracks", Run);
