/*
 * Plays a CD track through TalWaveOutBase. OpenSource turns the name into a started track on
 * reader_, and ReadData hands out the reader's chunks piece by piece. Seek and OnStop move the
 * reader and clear the pending bytes together, so position and data stay in step. pending_ points
 * into the chunk the reader last returned, so it is cleared whenever the reader moves or the track
 * is dropped.
 */
#include "TalCdaOut.h"

#include <algorithm>
#include <cstring>

#include "CdTrackList.h"
#include "SystemScsiBus.h"

TalCdaOut::TalCdaOut() : TalCdaOut(tna::CurrentScsiBus()) { }

TalCdaOut::TalCdaOut(tna::ScsiBus& bus) : reader_(bus)
{
    version = 0x10008;
    name = "TalCdaOut";
    filter = "CDDA Audio Tracks (*.CDA)|*.CDA|";
}

TalCdaOut::~TalCdaOut() { FreeBuffers(); }

bool TalCdaOut::OpenSource(const char* fileName, SourceInfo& format)
{
    // Closing first stops any playback and releases the previous track, so a failed open leaves
    // nothing open.
    CloseSource();
    error_.clear();
    // The length check keeps the strcpy below within path_, which holds kMaxPath characters plus
    // the terminator.
    if (!fileName || std::strlen(fileName) > kMaxPath)
        return false;
    const int index = cd::OpenTrackByName(reader_, fileName);
    if (index < 0) {
        error_ = std::string("no drive holds a disc with the track ") + fileName;
        return false;
    }
    track_ = *reader_.Track(index);
    trackIndex_ = index;
    std::strcpy(path_, fileName);
    open_ = true;
    // The format is set the same way for every track: 44.1 kHz, 16-bit stereo, as CD audio is.
    format.flags = kInfoPcmFormat;
    format.samplesPerSec = 44100;
    format.channels = 2;
    format.bitsPerSample = 16;
    return true;
}

void TalCdaOut::CloseSource()
{
    // The worker reads the drive: it has to end before the track goes.
    Stop();
    reader_.DropTrack();
    // The drive goes back to its 2048-byte blocks as soon as no track is open, not
    // only when the next track is opened.
    if (reader_.CurrentHandle() != 0)
        reader_.ReleaseHandle(reader_.CurrentHandle());
    pending_ = nullptr;
    pendingBytes_ = skipBytes_ = 0;
    path_[0] = '\0';
    open_ = false;
    trackIndex_ = -1;
}

bool TalCdaOut::Seek(std::uint32_t position)
{
    if (!IsStopped())
        return false;
    // Clearing the low two bits rounds down to a whole 4-byte stereo sample, so 5003 becomes 5000.
    // If kFrameBytes is 2352, the CD audio frame size, that is frame 2 with 296 bytes to skip.
    position &= ~3u;
    // A failed move returns before the seek base or the pending bytes change.
    if (!reader_.MoveTo(position / cd::kFrameBytes))
        return false;
    // The seek base moves only with the reader, so the position always tells
    // where the data comes from.
    SetSeekBase(position);
    pending_ = nullptr;
    pendingBytes_ = 0;
    skipBytes_ = position % cd::kFrameBytes;
    return true;
}

// Frames times bytes per frame, so the length is in the same PCM bytes as positions.
std::uint32_t TalCdaOut::GetLength() { return reader_.TrackLength() * cd::kFrameBytes; }

bool TalCdaOut::OnStop()
{
    pending_ = nullptr;
    pendingBytes_ = skipBytes_ = 0;
    // Moves the reader back to the track's first frame, which is how every stop returns to the
    // start.
    reader_.MoveTo(0);
    return true;
}

std::int32_t TalCdaOut::ReadData(std::uint8_t* buffer, std::uint32_t capacity)
{
    // Loops because, after a seek, the bytes still to skip may use up a whole chunk.
    while (pendingBytes_ == 0) {
        const cd::ChunkBuffer* chunk = nullptr;
        const cd::ChunkResult result = reader_.ReadNextChunk(chunk);
        if (result == cd::ChunkResult::Failed)
            error_ = "the drive failed to read (" + reader_.LastSense().Describe() + ")";
        // End of track and failure both return -1; only a failure also sets an error text.
        if (result != cd::ChunkResult::Read)
            return -1;
        const std::uint32_t skip = std::min(skipBytes_, chunk->held);
        skipBytes_ -= skip;
        pending_ = chunk->Bytes() + skip;
        pendingBytes_ = chunk->held - skip;
    }
    // Hands out at most what the caller has room for; the rest stays pending for the next call.
    const std::uint32_t count = std::min(capacity, pendingBytes_);
    std::memcpy(buffer, pending_, count);
    pending_ += count;
    pendingBytes_ -= count;
    return std::int32_t(count);
}

void TalCdaOut::OnEndOfData() { PostToNotifyWindow(WM_SOURCE_ENDED); }

void TalCdaOut::OnReadError() { PostToNotifyWindow(WM_SOURCE_FAILED); }
