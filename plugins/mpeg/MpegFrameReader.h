#pragma once
#include "FrameHeader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mpeg {

// Where the frame reader gets its bytes. Read returns how many bytes it placed (fewer
// than asked only at the end of the data, 0 at the end).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual size_t Read(uint8_t* buffer, size_t count) = 0;
    // Bytes in the whole stream, -1 when not known.
    virtual int64_t Size() const { return -1; }
};

// A source over bytes already in memory, which must outlive it.
class MemoryByteSource : public ByteSource {
public:
    MemoryByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) { }
    size_t Read(uint8_t* buffer, size_t count) override
    {
        const size_t n = count < size_ - position_ ? count : size_ - position_;
        if (n)
            std::memcpy(buffer, data_ + position_, n);
        position_ += n;
        return n;
    }
    int64_t Size() const override { return static_cast<int64_t>(size_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// Finds frames in a byte stream. A stream is probed once, at its start (after an ID3v2
// tag), and taken for MPEG audio only when it looks as encoders write it:
// - its first frame begins a run of kProbeFrames consecutive frames that agree in version,
//   layer, sampling frequency and channel count, found within the first kProbeSearchBytes
//   (a stream of fewer frames: a run of at least two that reaches the end of the data);
// - every frame fits its own fields (FrameFit), and a layer III frame inside a run points
//   back no further than where the previous frame's main data began;
// - from the first frame on, frames cover the buffered part of the stream (up to
//   kBufferSize bytes, or to the end of the data or a closing tag) with no more than one
//   byte in kJunkShare passed over, so a few frames by chance in a picture do not open it;
// - the bytes passed over before the first frame are no more than one part in kJunkShare
//   of what the probe saw, or one part in kLeadShare of the whole stream when its size is
//   known;
// - a free-format stream has a frame that carries sound (rows of a picture repeat at one
//   distance too, and the frames they make are empty), frames that are not copies of the
//   one before (the periods of a tone in PCM samples are), and a frame length that gives a
//   bit rate an encoder could choose (PlausibleFreeFormat), in a version and layer that
//   exist together.
// Anything else is refused as not MPEG audio, so executables, pictures, drawings and other
// foreign files do not decode into noise. Later, a header found while searching (after a
// seek or damage) is taken when the header one frame further on belongs to the same stream
// (or the data ends there); once in step, frames follow each other directly. Free-format
// frame lengths are measured from the distance to the next header with the same fields.
// Fixed buffer; never allocates.
class MpegFrameReader {
public:
    static constexpr size_t kBufferSize = 65536;
    static constexpr int kMaxFrameBytes = 8192;
    static constexpr int kProbeFrames = 4;
    static constexpr int64_t kProbeSearchBytes = 65536;
    static constexpr int kJunkShare = 4;
    static constexpr int kLeadShare = 16;
    // Starts that begin a run but fail the rest of the probe before the stream is refused.
    static constexpr int kProbeAttempts = 4;

    explicit MpegFrameReader(ByteSource* source = nullptr) : source_(source) { }
    void SetSource(ByteSource* source)
    {
        source_ = source;
        accepted_ = false;
    }

    // Forgets buffered bytes and sync; streamOffset is the byte offset the source is at now.
    // At the stream's start an ID3v2 tag is passed over, and a stream not yet accepted is
    // probed; one accepted before (a seek back to its start) is not probed again.
    void Restart(int64_t streamOffset, bool atStreamStart);
    // Another stream follows: its start is probed.
    void NewStream() { accepted_ = false; }

    // The next frame; false at the end of the data. frame stays valid until the next call.
    bool Next(const uint8_t*& frame, size_t& frameBytes, FrameHeader& header);

    int64_t FrameOffset() const { return frameOffset_; }  // stream offset of the last frame
    int64_t ConsumedOffset() const { return bufferOffset_ + static_cast<int64_t>(cursor_); }
    int64_t SkippedBytes() const { return skipped_; }  // bytes passed over while searching
    int FreeFormatKbps() const { return freeKbps_; }
    // The start of the stream showed no run of agreeing frames: not MPEG audio.
    bool Refused() const { return refused_; }

private:
    bool Ensure(size_t count);
    int FrameLength(const FrameHeader& header);
    bool SkipId3();
    bool AcceptsStream(const FrameHeader& first, size_t firstLength);

    ByteSource* source_;
    uint8_t buffer_[kBufferSize + 8] = {};
    size_t cursor_ = 0;
    size_t filled_ = 0;
    bool ended_ = false;
    int64_t bufferOffset_ = 0;
    int64_t frameOffset_ = 0;
    int64_t skipped_ = 0;
    bool inStep_ = false;
    bool atStart_ = true;
    bool probing_ = false;  // looking for the first run of a stream
    bool refused_ = false;
    bool accepted_ = false;   // the stream passed the probe
    int64_t probeStart_ = 0;  // stream offset where the probe began (after an ID3v2 tag)
    int64_t probeEnd_ = 0;    // stream offset where the search for the first run gives up
    int probeAttempts_ = 0;
    FrameHeader last_;
    int freeBytes_ = 0;  // free-format frame length without padding, 0 when unknown
    int freeKbps_ = 0;
};

}  // namespace mpeg
