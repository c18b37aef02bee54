// tintonia-cli cd-tracks [--read NAME OUT.wav]: the CD drives with the tracks of
// their discs and the names that open them; with --read, one track read the way
// the CD source plays it and written as 16-bit stereo PCM WAVE.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "CdAudioReader.h"
#include "CdTrackList.h"
#include "CliCommand.h"
#include "SafeFile.h"
#include "SystemScsiBus.h"

namespace {

void Put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// The track goes to the file through the safe save: a read that fails half way
// leaves no half-written file, and an earlier file of that name whole.
int ReadTrack(const char* name, const char* outPath)
{
    cd::CdAudioReader reader(tna::CurrentScsiBus());
    if (cd::OpenTrackByName(reader, name) < 0) {
        std::fprintf(stderr, "cd-tracks: no drive holds a disc with the track %s\n", name);
        return 1;
    }
    SafeFileWriter out;
    if (FileResult r = out.Open(outPath); !r) {
        std::fprintf(stderr, "cd-tracks: %s\n", r.error.c_str());
        return 1;
    }
    const std::uint32_t data = reader.TrackLength() * cd::kFrameBytes;
    std::string header = "RIFF";
    Put(header, 36 + data, 4);
    header += "WAVEfmt ";
    Put(header, 16, 4);
    Put(header, 1, 2);
    Put(header, 2, 2);
    Put(header, 44100, 4);
    Put(header, 44100 * 4, 4);
    Put(header, 4, 2);
    Put(header, 16, 2);
    header += "data";
    Put(header, data, 4);
    FileResult written = out.Write(header);
    std::uint32_t done = 0;
    const cd::ChunkBuffer* chunk = nullptr;
    cd::ChunkResult result = cd::ChunkResult::Read;
    while (written && (result = reader.ReadNextChunk(chunk)) == cd::ChunkResult::Read) {
        written = out.Write(std::string_view(reinterpret_cast<const char*>(chunk->Bytes()), chunk->held));
        done += written ? std::uint32_t(chunk->held) : 0;
    }
    if (!written) {
        std::fprintf(stderr, "cd-tracks: %s\n", written.error.c_str());
        return 1;
    }
    if (done != data) {
        std::fprintf(stderr, "cd-tracks: %s after %u of %u bytes (%s); %s not written\n",
            result == cd::ChunkResult::Failed ? "the drive failed to read" : "the track ended early", done, data,
            reader.LastSense().Describe().c_str(), outPath);
        return 1;
    }
    if (FileResult r = out.Commit(); !r) {
        std::fprintf(stderr, "cd-tracks: %s\n", r.error.c_str());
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
