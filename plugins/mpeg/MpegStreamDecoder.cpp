/*
 * Pairs a frame reader with an audio decoder. DecodeNext pulls frames until one yields audio, then
 * updates the running figures from its header. Restart clears those figures together with the
 * state of both parts.
 */
#include "MpegStreamDecoder.h"

namespace mpeg {

void MpegStreamDecoder::Restart(int64_t streamOffset, bool atStreamStart)
{
    reader_.Restart(streamOffset, atStreamStart);
    decoder_.Reset();
    frames_ = concealed_ = audioBytes_ = 0;
    audioSeconds_ = 0.0;
    constantRate_ = true;
    formatChanged_ = false;
    fromStart_ = atStreamStart;
}

int MpegStreamDecoder::DecodeNext(int16_t* pcm)
{
    for (;;) {
        const uint8_t* frame = nullptr;
        size_t size = 0;
        FrameHeader header;
        if (!reader_.Next(frame, size, header))
            return -1;
        int samples = 0;
        MpegAudioDecoder::Result result = decoder_.Decode(frame, size, header, reader_.FreeFormatKbps(), pcm, samples);
        // A header frame gives no samples; skipping it here keeps it out of the counters, the byte
        // and time totals and the first header.
        if (result == MpegAudioDecoder::Result::HeaderFrame)
            continue;
        header_ = header;
        if (frames_ == 0) {
            first_ = header;
        } else {
            constantRate_ = constantRate_ && header.bitRateIndex == first_.bitRateIndex;
            formatChanged_ = formatChanged_ || !header.SameStream(first_) || header.channels != first_.channels;
        }
        // This check also runs on the first frame, so a free-format first frame alone marks the
        // rate as not constant.
        constantRate_ = constantRate_ && !header.IsFreeFormat();
        audioBytes_ += static_cast<int64_t>(size);
        // Example: 1152 samples at 44100 Hz add about 0.0261 s.
        audioSeconds_ += static_cast<double>(header.samplesPerFrame) / header.sampleRate;
        ++frames_;
        if (result == MpegAudioDecoder::Result::Concealed)
            ++concealed_;
        return samples;
    }
}

}  // namespace mpeg
