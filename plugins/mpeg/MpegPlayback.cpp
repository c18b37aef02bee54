/*
 * Plays one file through the decoding engine. OpenFile opens the input, starts the engine and
 * decodes a first frame to fix the channel count and rate. ReadData then refills pending_ one
 * decoded, converted frame at a time and copies whole blocks out of it. Seek turns a PCM byte
 * position into seconds for the engine. pendingBytes_ and pendingOffset_ carry a partly copied
 * frame between calls and are cleared at open, close and seek.
 */
#include "MpegPlayback.h"

#include "EngineModules.h"

#include <algorithm>
#include <cstring>

namespace mpeg {

MpegPlayback::MpegPlayback()
{
    engine_.RegisterCodec(MpegAudioCodec());
    engine_.RegisterInput(FileInputModule());
}

void MpegPlayback::TakeStatus()
{
    // Only a status with change flags set is copied, so a call where nothing changed keeps the
    // last duration and bit rate.
    const EngineStatus& status = engine_.Status();
    if (status.changeFlags != 0) {
        durationMs_ = status.durationMs;
        bitRateKbps_ = status.bitRateKbps;
    }
}

bool MpegPlayback::OpenFile(const char* name)
{
    // Closing first lets OpenFile be called while a file is open; CloseFile simply returns false
    // when none is.
    CloseFile();
    if (!name || !*name)
        return false;
    if (engine_.OpenInput(name, -1) < 0)
        return false;
    if (engine_.Start() < 0) {
        engine_.ReleaseInput();
        return false;
    }
    TakeStatus();
    // The first frame tells the format; playback after an open starts with the next one.
    if (engine_.Decode() < 0) {
        engine_.ReleaseInput();
        return false;
    }
    TakeStatus();
    const DecodedFrame& frame = engine_.Frame();
    if (frame.changeFlags != 0) {
        channels_ = frame.channels;
        sampleRate_ = frame.sampleRate;
    }
    // Values of 0 or below refuse the file, since BlockAlign, the converter target and every byte
    // count derive from them.
    if (channels_ <= 0 || sampleRate_ <= 0) {
        engine_.ReleaseInput();
        return false;
    }
    converter_.SetTarget(channels_, sampleRate_);
    pendingBytes_ = pendingOffset_ = 0;
    path_ = name;
    open_ = true;
    return true;
}

bool MpegPlayback::CloseFile()
{
    if (!open_)
        return false;
    engine_.Stop();
    engine_.ReleaseInput();
    path_.clear();
    open_ = false;
    pendingBytes_ = pendingOffset_ = 0;
    return true;
}

int64_t MpegPlayback::GetLength() const
{
    if (durationMs_ <= 0)
        return 0;
    // Example: 10000 ms of stereo at 44100 Hz gives 10 * 176400 = 1764000 bytes.
    return static_cast<int64_t>(
        static_cast<double>(durationMs_) * 0.001 * static_cast<double>(AverageBytesPerSecond()));
}

int MpegPlayback::ReadData(uint8_t* buffer, int capacity)
{
    if (capacity <= 0 || !buffer || !open_)
        return -1;
    int total = 0;
    // Each pass either refills pending_ with one converted frame or copies from it. The loop ends
    // when the buffer is full, the engine fails or ends, or a frame does not fit after something
    // was already placed.
    while (total < capacity) {
        if (pendingBytes_ == 0) {
            if (engine_.Decode() < 0)
                break;
            TakeStatus();
            const DecodedFrame& frame = engine_.Frame();
            const int samples =
                converter_.Convert(frame.data, frame.samples, frame.channels, frame.sampleRate, pending_);
            // Convert counts samples per channel, so the bytes are samples times BlockAlign; 1152
            // stereo samples give 4608 bytes.
            pendingBytes_ = samples * BlockAlign();
            pendingOffset_ = 0;
            continue;
        }
        const int room = capacity - total;
        if (pendingBytes_ > room && total > 0)
            break;  // the frame waits for the next buffer
        // Only a buffer smaller than one frame takes part of one; whole blocks always.
        int count = std::min(pendingBytes_, room);
        // Example: a room of 6 bytes with stereo (align 4) takes 4 bytes; a room of 3 rounds to 0
        // and stops rather than split a block.
        count -= count % BlockAlign();
        if (count == 0)
            break;
        std::memcpy(
            buffer + total, reinterpret_cast<const uint8_t*>(pending_) + pendingOffset_, static_cast<size_t>(count));
        total += count;
        pendingOffset_ += count;
        pendingBytes_ -= count;
    }
    // A total of 0, from the end of data or from a capacity below one block, is reported as -1.
    return total > 0 ? total : -1;
}

bool MpegPlayback::Seek(int64_t position, int64_t& seekBase)
{
    const int64_t length = GetLength();
    const int align = BlockAlign();
    if (position < 0)
        position = 0;
    // Example: position 1001 in stereo (align 4) becomes 1000.
    if (align > 1)
        position -= position % align;
    seekBase = position;
    if (!open_)
        return false;
    if (length == 0 && position != 0)
        return true;  // without a length only the seek base moves
    const int64_t perSecond = AverageBytesPerSecond();
    const double seconds = perSecond > 0 ? static_cast<double>(position) / static_cast<double>(perSecond) : 0.0;
    // Dropping pending PCM and the converter's phase keeps samples from before the seek out of the
    // new position.
    pendingBytes_ = pendingOffset_ = 0;
    converter_.Reset();
    return engine_.SeekSeconds(seconds) >= 0;
}

}  // namespace mpeg
