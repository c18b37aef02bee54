#include "StreamHead.h"

#include <cmath>
#include <cstring>

#include "ByteOrder.h"

namespace mpeg {

double AverageKbps(int64_t audioBytes, int64_t frames, const FrameHeader& header)
{
    if (frames <= 0 || audioBytes <= 0 || header.sampleRate <= 0 || header.samplesPerFrame <= 0)
        return 0.0;
    const double seconds = static_cast<double>(frames) * header.samplesPerFrame / header.sampleRate;
    return static_cast<double>(audioBytes) * 8.0 / seconds / 1000.0;
}

bool PlausibleKbps(const FrameHeader& header, double kbps)
{
    // Between the lowest and the highest bit rate of the table, with room for tags and
    // padding; free format may go a little past the table.
    const int lowest = header.IsLowSampleRate() ? 8 : 32;
    const int highest = header.layer == 1 ? 448 : header.IsLowSampleRate() ? 256 : header.layer == 2 ? 384 : 320;
    return kbps >= lowest * 0.9 && kbps <= highest * 1.25;
}

int64_t DurationFromBitRate(int64_t audioBytes, int kbps)
{
    if (kbps <= 0 || audioBytes <= 0)
        return 0;
    return audioBytes * 8 / kbps;
}

int64_t DurationFromFrames(int64_t frames, int samplesPerFrame, int sampleRate)
{
    if (sampleRate <= 0 || frames <= 0)
        return 0;
    return frames * samplesPerFrame * 1000 / sampleRate;
}

int64_t PcmLengthBytes(int64_t durationMs, int64_t averageBytesPerSecond)
{
    if (durationMs <= 0)
        return 0;
    return static_cast<int64_t>(static_cast<double>(durationMs) * 0.001 * static_cast<double>(averageBytesPerSecond));
}

int64_t StreamHead::Id3v2Size(const uint8_t* bytes, size_t count)
{
    if (count < 10 || std::memcmp(bytes, "ID3", 3) != 0)
        return 0;
    return 10 +
        ((int64_t(bytes[6] & 0x7F) << 21) | (int64_t(bytes[7] & 0x7F) << 14) | (int64_t(bytes[8] & 0x7F) << 7) |
            int64_t(bytes[9] & 0x7F));
}

StreamHead StreamHead::Analyse(const uint8_t* bytes, size_t count, int64_t fileSize, int64_t id3Size)
{
    StreamHead head;
    head.audioStart = id3Size;
    head.audioSize = fileSize - id3Size;
    if (id3Size > fileSize) {
        head.audioStart = fileSize;
        head.audioSize = 0;
    }
    if (count < 4 || bytes[0] != 0xFF || bytes[1] < 0xE0 || !FrameHeader::Parse(bytes, head.header))
        return head;
    head.valid = true;
    const FrameHeader& h = head.header;
    head.bitRateKbps = h.bitRateKbps;
    head.durationMs = DurationFromBitRate(head.audioSize, h.bitRateKbps);

    const size_t xing = h.IsLowSampleRate() ? (h.channels == 1 ? 13 : 21) : (h.channels == 1 ? 21 : 36);
    // A frame count is believed only when the average bit rate it gives for the audio
    // bytes is one the stream could have; a damaged count or a cut file leaves the
    // length to the estimate from the bit rate. An "Info" frame marks a constant bit rate, which the frame
    // headers give exactly.
    auto exactFrom = [&](int64_t frames, bool constantRate) {
        if (frames == 0) {
            // A count of 0 says the length is not known; playback then runs without one.
            head.durationMs = 0;
            head.exactDuration = true;
            return;
        }
        const double kbps = AverageKbps(head.audioSize, frames, h);
        if (!PlausibleKbps(h, kbps))
            return;
        head.frameCount = frames;
        head.durationMs = DurationFromFrames(frames, h.samplesPerFrame, h.sampleRate);
        if (!constantRate || h.bitRateKbps == 0)
            head.bitRateKbps = static_cast<int>(std::lround(kbps));
        head.exactDuration = true;
    };
    if (xing + 8 <= count &&
        (std::memcmp(bytes + xing, "Xing", 4) == 0 || std::memcmp(bytes + xing, "Lame", 4) == 0 ||
            std::memcmp(bytes + xing, "Info", 4) == 0)) {
        const bool constantRate = std::memcmp(bytes + xing, "Info", 4) == 0;
        const uint32_t flags = bytes::Be32(bytes + xing + 4);
        size_t at = xing + 8;
        if ((flags & 1) && at + 4 <= count) {
            exactFrom(bytes::Be32(bytes + at), constantRate);
            at += 4;
        }
        if (flags & 2)
            at += 4;
        if ((flags & 4) && at + 100 <= count) {
            std::memcpy(head.toc, bytes + at, 100);
            head.hasToc = true;
        }
    } else if (36 + 18 <= count && std::memcmp(bytes + 36, "VBRI", 4) == 0) {
        exactFrom(bytes::Be32(bytes + 36 + 14), false);
    }
    return head;
}

double StreamHead::FractionToFileFraction(double f) const
{
    if (!(f > 0.0))
        f = 0.0;
    if (f > 1.0)
        f = 1.0;
    if (hasToc) {
        const double p = f * 100.0;
        int i = static_cast<int>(p);
        double next;
        if (i >= 99) {
            i = 99;
            next = 256.0;
        } else {
            next = toc[i + 1];
        }
        f = (toc[i] + (p - i) * (next - toc[i])) / 256.0;
    }
    if (audioStart != 0 && audioSize != 0)
        f = (f * static_cast<double>(audioSize) + static_cast<double>(audioStart)) /
            static_cast<double>(audioStart + audioSize);
    return f;
}

double StreamHead::OffsetToFraction(int64_t offset) const
{
    if (offset < audioStart || audioSize <= 0)
        return 0.0;
    return static_cast<double>(offset - audioStart) / static_cast<double>(audioSize);
}

}  // namespace mpeg
