#include "MpegFrameReader.h"

#include "FrameFit.h"
#include "FrameHeaderTables.h"

#include <algorithm>
#include <cstring>

namespace mpeg {

void MpegFrameReader::Restart(int64_t streamOffset, bool atStreamStart)
{
    cursor_ = filled_ = 0;
    ended_ = false;
    bufferOffset_ = streamOffset;
    frameOffset_ = streamOffset;
    inStep_ = false;
    atStart_ = atStreamStart;
    probing_ = false;
    refused_ = false;
}

bool MpegFrameReader::Ensure(size_t count)
{
    if (filled_ - cursor_ >= count)
        return true;
    if (cursor_ > 0) {
        std::memmove(buffer_, buffer_ + cursor_, filled_ - cursor_);
        bufferOffset_ += static_cast<int64_t>(cursor_);
        filled_ -= cursor_;
        cursor_ = 0;
    }
    while (!ended_ && filled_ < kBufferSize && filled_ < count + 16384) {
        size_t got = source_ ? source_->Read(buffer_ + filled_, kBufferSize - filled_) : 0;
        if (got == 0)
            ended_ = true;
        filled_ += got;
    }
    std::memset(buffer_ + filled_, 0, 8);
    return filled_ - cursor_ >= count;
}

bool MpegFrameReader::SkipId3()
{
    if (!Ensure(10) || std::memcmp(buffer_ + cursor_, "ID3", 3) != 0)
        return false;
    const uint8_t* s = buffer_ + cursor_ + 6;
    if ((s[0] | s[1] | s[2] | s[3]) & 0x80)
        return false;
    int64_t size = 10 + ((int64_t(s[0]) << 21) | (int64_t(s[1]) << 14) | (int64_t(s[2]) << 7) | s[3]);
    if (buffer_[cursor_ + 5] & 0x10)
        size += 10;  // footer
    while (size > 0) {
        if (!Ensure(1))
            return true;
        size_t step = filled_ - cursor_;
        if (static_cast<int64_t>(step) > size)
            step = static_cast<size_t>(size);
        cursor_ += step;
        skipped_ += static_cast<int64_t>(step);
        size -= static_cast<int64_t>(step);
    }
    return true;
}

namespace {

// Fields that stay the same from frame to frame of one stream as it is probed: version,
// layer, sampling frequency, free format or not, and the channel count. The channel count
// rather than the mode, since encoders may switch between stereo and joint stereo.
bool SameRun(const FrameHeader& a, const FrameHeader& b)
{
    return a.SameStream(b) && a.IsFreeFormat() == b.IsFreeFormat() && a.channels == b.channels;
}

}  // namespace

// Length of the frame whose header is at the cursor; 0 when it cannot be told.
int MpegFrameReader::FrameLength(const FrameHeader& header)
{
    if (!header.IsFreeFormat())
        return header.frameBytes;
    const int pad = header.padding ? header.SlotBytes() : 0;
    if (freeBytes_ != 0 && header.SameStream(last_))
        return freeBytes_ + pad;
    // Measure: the nearest following header with the same fields, itself free format.
    Ensure(kMaxFrameBytes + 4);  // or whatever is left
    const size_t at = cursor_;
    const uint8_t* h = buffer_ + at;
    for (size_t d = 16; at + d + 4 <= filled_ && d <= static_cast<size_t>(kMaxFrameBytes); ++d) {
        const uint8_t* n = h + d;
        FrameHeader next;
        if (n[0] != 0xFF || !FrameHeader::Parse(n, next) || !SameRun(next, header))
            continue;
        const int length = static_cast<int>(d) - pad;
        if (length <= 0)
            continue;
        freeBytes_ = length;
        int slots = header.layer == 1 ? length / 4 : length;
        int64_t bitsPerFrame = int64_t(slots) * (header.layer == 1 ? 32 : 8);
        freeKbps_ = static_cast<int>(bitsPerFrame * header.sampleRate / header.samplesPerFrame / 1000);
        return static_cast<int>(d);
    }
    return 0;
}

namespace {

// Whether a free-format stream's frame length could come from an encoder: MPEG 2.5
// defines layer III only, and the bit rate the length gives is at most twice the
// largest in the table for its version and layer (640 kbit/s at most, what free-format
// encoders go up to). A periodic signal read as frames gives any length.
bool PlausibleFreeFormat(const FrameHeader& h, size_t freeLength)
{
    if (h.version == MpegVersion::Mpeg25 && h.layer != 3)
        return false;
    const int64_t slots = h.layer == 1 ? int64_t(freeLength) / 4 : int64_t(freeLength);
    const int64_t bits = slots * (h.layer == 1 ? 32 : 8);
    const int64_t kbps = bits * h.sampleRate / h.samplesPerFrame / 1000;
    const int64_t largest = kBitRates[h.IsLowSampleRate() ? 1 : 0][h.layer - 1][14];
    return kbps >= 8 && kbps <= std::min<int64_t>(2 * largest, 640);
}

// Whether the bytes at p (count of them left) begin a tag that closes or joins streams:
// ID3v1, APEv2, Lyrics3, or an ID3v2 tag of a following piece.
bool TagStarts(const uint8_t* p, size_t count)
{
    auto starts = [&](const char* tag, size_t length) { return count >= length && std::memcmp(p, tag, length) == 0; };
    return starts("TAG", 3) || starts("APETAGEX", 8) || starts("LYRICSBEGIN", 11) || starts("ID3", 3);
}

}  // namespace

// Walks the buffered bytes from the frame at the cursor and judges them by the rules in the
// class comment. Looks only at buffered bytes; moves nothing.
bool MpegFrameReader::AcceptsStream(const FrameHeader& first, size_t firstLength)
{
    Ensure(kBufferSize);
    const uint8_t* base = buffer_ + cursor_;
    const size_t available = filled_ - cursor_;
    const size_t freeLength = first.IsFreeFormat() ? firstLength - (first.padding ? first.SlotBytes() : 0) : 0;
    size_t at = 0;
    size_t junk = 0;
    int firstRun = 0;  // frames before the first byte passed over
    bool inFirstRun = true;
    bool chained = false;  // the previous frame ends here
    // Layer III main data follow each other: a frame's main data cannot begin before the
    // previous frame's, so it points back no further than that frame did plus its bytes.
    int64_t reachBack = 0;
    bool reachedEnd = false;
    bool sound = false;   // some frame carries sound
    bool varied = false;  // some frame's bytes differ from the one before it
    const uint8_t* previousFrame = nullptr;
    size_t previousLength = 0;
    FrameHeader previous;
    while (at + 4 <= available) {
        const uint8_t* p = base + at;
        FrameHeader h;
        size_t length = 0;
        if (p[0] == 0xFF && FrameHeader::Parse(p, h)) {
            if (!h.IsFreeFormat())
                length = static_cast<size_t>(h.frameBytes);
            else if (SameRun(h, first) && freeLength != 0)
                length = freeLength + (h.padding ? h.SlotBytes() : 0);
            if (inFirstRun && !SameRun(h, first))
                length = 0;
        }
        if (length >= 4 && length <= static_cast<size_t>(kMaxFrameBytes)) {
            if (at + length > available) {
                // The window ends inside this frame, or the data does (a cut last frame).
                reachedEnd = ended_;
                break;
            }
            bool confirmed = chained && h.SameStream(previous);
            if (!confirmed) {
                FrameHeader next;
                const size_t after = at + length;
                confirmed = (after + 4 <= available && base[after] == 0xFF && FrameHeader::Parse(base + after, next) &&
                                next.SameStream(h)) ||
                    (ended_ && (after + 4 > available || TagStarts(base + after, available - after)));
            }
            const int kbps = h.IsFreeFormat() ? freeKbps_ : h.bitRateKbps;
            const FrameFit fit = confirmed ? FrameFit::Check(p, length, h, kbps) : FrameFit{};
            const bool pointsBackInRun = h.layer != 3 || !chained || fit.mainDataBegin <= reachBack;
            if (fit.fits && pointsBackInRun) {
                sound = sound || !fit.silent;
                varied = varied ||
                    (chained && (length != previousLength || std::memcmp(p + 4, previousFrame + 4, length - 4) != 0));
                previousFrame = p;
                previousLength = length;
                reachBack = fit.mainDataBegin + fit.mainDataBytes;
                chained = true;
                previous = h;
                at += length;
                if (inFirstRun)
                    ++firstRun;
                continue;
            }
        }
        if (ended_ && TagStarts(p, available - at)) {
            reachedEnd = true;
            break;
        }
        if (inFirstRun && firstRun < kProbeFrames)
            return false;  // the first frame does not begin a run
        inFirstRun = false;
        chained = false;
        ++junk;
        ++at;
    }
    if (at + 4 > available)
        reachedEnd = reachedEnd || ended_;
    if (firstRun < (reachedEnd ? 2 : kProbeFrames))
        return false;
    ++probeAttempts_;
    // Rows of a picture repeat at one distance, as free-format frames do; the frames such
    // rows make hold nothing but an empty allocation. So do the periods of a tone in PCM
    // samples, whose frames repeat byte for byte at a length no encoder chooses.
    if (first.IsFreeFormat() && (!sound || !varied || !PlausibleFreeFormat(first, freeLength)))
        return false;
    const int64_t lead = ConsumedOffset() - probeStart_;
    const int64_t seen = lead + static_cast<int64_t>(at);
    const int64_t size = source_ ? source_->Size() : -1;
    const bool leadSmall = lead * kJunkShare <= seen || (size > 0 && lead * kLeadShare <= size);
    return leadSmall && static_cast<int64_t>(junk) * kJunkShare <= static_cast<int64_t>(at);
}

bool MpegFrameReader::Next(const uint8_t*& frame, size_t& frameBytes, FrameHeader& header)
{
    if (atStart_) {
        atStart_ = false;
        SkipId3();
        probing_ = !accepted_;
        probeAttempts_ = 0;
        probeStart_ = ConsumedOffset();
        probeEnd_ = probeStart_ + kProbeSearchBytes;
    }
    if (refused_)
        return false;
    for (;;) {
        if (probing_ && (ConsumedOffset() >= probeEnd_ || probeAttempts_ >= kProbeAttempts)) {
            refused_ = true;
            return false;
        }
        if (!Ensure(4)) {
            refused_ = probing_;
            return false;
        }
        FrameHeader h;
        const uint8_t* p = buffer_ + cursor_;
        if (p[0] != 0xFF || !FrameHeader::Parse(p, h)) {
            ++cursor_;
            ++skipped_;
            inStep_ = false;
            continue;
        }
        int length = FrameLength(h);
        if (length < 4 || length > kMaxFrameBytes) {
            ++cursor_;
            ++skipped_;
            inStep_ = false;
            continue;
        }
        const size_t size = static_cast<size_t>(length);
        const bool haveNext = Ensure(size + 4);
        p = buffer_ + cursor_;
        if (probing_) {
            if (!AcceptsStream(h, size)) {
                ++cursor_;
                ++skipped_;
                continue;
            }
            probing_ = false;
            accepted_ = true;
            p = buffer_ + cursor_;
        }
        if (!haveNext && filled_ - cursor_ < size) {
            // A frame cut off by the end of the data: nothing more to decode.
            skipped_ += static_cast<int64_t>(filled_ - cursor_);
            cursor_ = filled_;
            return false;
        }
        const bool confirmed = inStep_ && h.SameStream(last_);
        if (!confirmed && haveNext) {
            FrameHeader next;
            if (!FrameHeader::Parse(p + size, next) || !next.SameStream(h)) {
                ++cursor_;
                ++skipped_;
                inStep_ = false;
                continue;
            }
        }
        frame = p;
        frameBytes = size;
        header = h;
        frameOffset_ = bufferOffset_ + static_cast<int64_t>(cursor_);
        cursor_ += size;
        last_ = h;
        inStep_ = true;
        return true;
    }
}

}  // namespace mpeg
