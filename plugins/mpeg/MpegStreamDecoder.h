#pragma once
#include "MpegAudioDecoder.h"
#include "MpegFrameReader.h"

namespace mpeg {

// A byte stream in, one frame of PCM at a time out: frame search, decoding, skipping of
// Xing/Info/VBRI frames. Counts frames and concealed frames; keeps the first and the last
// header, and the figures that describe the whole stream (its audio bytes, whether the bit
// rate and the format stay the same), counted since the last restart.
class MpegStreamDecoder {
public:
    explicit MpegStreamDecoder(ByteSource* source = nullptr) : reader_(source) { }
    void SetSource(ByteSource* source) { reader_.SetSource(source); }
    void SetCrcCheck(bool check) { decoder_.SetCrcCheck(check); }
    void SetVectorPath(VectorPath path) { decoder_.SetVectorPath(path); }

    // Starts over at the given stream offset (after a seek; decoder state is cleared).
    void Restart(int64_t streamOffset, bool atStreamStart);
    // Another stream follows on the same source: its start is probed (see MpegFrameReader).
    void NewStream() { reader_.NewStream(); }

    // Decodes the next frame into pcm (room for 1152 * 2 samples). Returns the samples per
    // channel, or -1 at the end of the data.
    int DecodeNext(int16_t* pcm);

    const FrameHeader& Header() const { return header_; }
    const FrameHeader& FirstHeader() const { return first_; }
    int64_t FramesDecoded() const { return frames_; }
    int64_t AudioBytes() const { return audioBytes_; }     // frames decoded, header frames left out
    double AudioSeconds() const { return audioSeconds_; }  // playing time of those frames
    // Every frame had the same bit rate from the table (not free format).
    bool ConstantBitRate() const { return frames_ > 0 && constantRate_; }
    // A frame after the first differed from it in version, layer, sampling frequency or channels.
    bool FormatChanged() const { return formatChanged_; }
    // The frames were counted from the start of the stream (no seek since).
    bool CountedFromStart() const { return fromStart_; }
    bool Refused() const { return reader_.Refused(); }
    int64_t FramesConcealed() const { return concealed_; }
    const MpegFrameReader& Reader() const { return reader_; }

private:
    MpegFrameReader reader_;
    MpegAudioDecoder decoder_;
    FrameHeader header_;
    FrameHeader first_;
    int64_t frames_ = 0;
    int64_t audioBytes_ = 0;
    double audioSeconds_ = 0.0;
    bool constantRate_ = true;
    bool formatChanged_ = false;
    bool fromStart_ = true;
    int64_t concealed_ = 0;
};

}  // namespace mpeg
