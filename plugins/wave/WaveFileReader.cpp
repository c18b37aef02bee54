/*
 * Parses a RIFF WAVE file and streams its data chunk in the format the sound devices take. Open
 * and OpenMemory both close and then run Parse, which checks the RIFF/WAVE header, reads the fmt
 * chunk, checks the samples and finds the data chunk. Any failure goes through Fail, so the reader
 * ends up either open or fully reset with a message. CheckSamples decides the conversion: a table
 * and a scale_ of 2 for A-law and µ-law, or narrow_ for 64-bit floats. remaining_ and
 * data_.available count file bytes, and HandedOut and FileBytes translate them to and from the
 * bytes Read hands out.
 */
#include "WaveFileReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ByteOrder.h"
#include "G711Tables.h"

namespace {

constexpr std::uint32_t kWave = tna::MakeFourCC('W', 'A', 'V', 'E');
constexpr std::uint32_t kFmt = tna::MakeFourCC('f', 'm', 't', ' ');
constexpr std::uint32_t kData = tna::MakeFourCC('d', 'a', 't', 'a');
constexpr std::uint32_t kRiff = tna::MakeFourCC('R', 'I', 'F', 'F');
// The basic record: tag, channels, rate, average bytes per second, block alignment and bits per
// sample.
constexpr std::uint32_t kBasicFormatSize = 16;
constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagALaw = 6;
constexpr std::uint16_t kTagMuLaw = 7;
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 768000;
constexpr std::uint16_t kMaxChannels = 8;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
// An extensible block's sub-format GUID after its leading 16-bit format code:
// xxxxxxxx-0000-0010-8000-00AA00389B71 (Microsoft's KSDATAFORMAT_SUBTYPE_* family).
constexpr std::uint8_t kSubFormatTail[14] = {
    0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Where the sub-format sits in the extra bytes: after valid bits and channel mask.
constexpr std::size_t kSubFormatOffset = 6;

using bytes::Le16;
using bytes::Le32;

// Names of codings met in the wild that are not played, for the refusal.
const char* CodingName(std::uint16_t tag)
{
    switch (tag) {
    case 0x0002: return " (Microsoft ADPCM)";
    case 0x0011: return " (IMA ADPCM)";
    case 0x0031: return " (GSM 6.10)";
    case 0x0050: return " (MPEG audio)";
    case 0x0055: return " (MPEG layer III)";
    case 0x0161:
    case 0x0162: return " (Windows Media Audio)";
    case 0x2000: return " (AC-3)";
    default: return "";
    }
}

std::string Hex16(std::uint16_t value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[value >> shift & 0xF];
    return text;
}

}  // namespace

bool WaveFileReader::Open(const std::string& path)
{
    Close();
    if (!riff_.Open(path))
        return Fail("cannot open " + path);
    return Parse();
}

bool WaveFileReader::OpenMemory(std::span<const std::uint8_t> data)
{
    Close();
    riff_.OpenMemory(data);
    return Parse();
}

void WaveFileReader::Close()
{
    riff_.Close();
    format_ = {};
    samples_ = {};
    expansion_ = nullptr;
    scale_ = 1;
    narrow_ = false;
    extra_.clear();
    riffChunk_ = {};
    data_ = {};
    remaining_ = 0;
    open_ = false;
}

bool WaveFileReader::Fail(std::string message)
{
    // Close resets every other field but leaves error_, so the message stored after it survives
    // until the next Parse.
    Close();
    error_ = std::move(message);
    return false;
}

bool WaveFileReader::Parse()
{
    // A successful open leaves Error() empty.
    error_.clear();
    if (!riff_.Descend(riffChunk_, nullptr, tna::RiffFind::Next) || riffChunk_.id != kRiff ||
        riffChunk_.formType != kWave)
        return Fail("not a RIFF WAVE file");

    tna::ChunkInfo fmt;
    fmt.id = kFmt;
    if (!riff_.Descend(fmt, &riffChunk_, tna::RiffFind::Chunk))
        return Fail("WAVE file without a fmt chunk");
    if (!ReadFormat(fmt))
        return false;
    if (!riff_.Ascend(fmt))
        return Fail("WAVE fmt chunk cannot be left");

    // These run before CheckSamples, so its checks and messages only meet nonzero fields.
    if (format_.channels == 0 || format_.samplesPerSec == 0 || format_.bitsPerSample == 0 || format_.blockAlign == 0)
        return Fail("WAVE format with zero channels, rate, bits per sample or block alignment");
    if (!CheckSamples() || !LocateData())
        return false;
    open_ = true;
    return true;
}

bool WaveFileReader::ReadFormat(const tna::ChunkInfo& fmt)
{
    const std::string where = " at offset " + std::to_string(fmt.dataOffset);
    if (fmt.size < kBasicFormatSize)
        return Fail("WAVE fmt chunk shorter than 16 bytes" + where);
    std::uint8_t basic[kBasicFormatSize];
    // Both the stated size and the bytes available must cover the 16-byte record.
    if (fmt.available < kBasicFormatSize || riff_.Read(basic, kBasicFormatSize) != kBasicFormatSize)
        return Fail("WAVE fmt chunk cut short" + where);
    format_.formatTag = Le16(basic);
    format_.channels = Le16(basic + 2);
    format_.samplesPerSec = Le32(basic + 4);
    format_.avgBytesPerSec = Le32(basic + 8);
    format_.blockAlign = Le16(basic + 12);
    format_.bitsPerSample = Le16(basic + 14);
    format_.extraSize = 0;
    // Plain PCM, or fewer than 18 bytes on hand, stops here with no extra bytes; other tags go on
    // to the size field.
    if (format_.formatTag == tna::kWaveFormatPcm || fmt.available < kBasicFormatSize + 2)
        return true;

    std::uint8_t sizeField[2];
    if (riff_.Read(sizeField, 2) != 2)
        return Fail("WAVE fmt chunk cut short" + where);
    // The stated extra size is trusted only as far as the chunk reaches.
    const std::uint32_t room = fmt.available - (kBasicFormatSize + 2);
    // With 40 bytes available, room is 22: a stated size of 22 is read whole, and one of 30 is cut
    // to 22.
    const std::uint32_t extra = std::min<std::uint32_t>(Le16(sizeField), room);
    extra_.resize(extra);
    if (extra > 0 && riff_.Read(extra_.data(), extra) != extra)
        return Fail("WAVE fmt chunk cut short" + where);
    format_.extraSize = std::uint16_t(extra);
    return true;
}

// The coding of the samples: the format tag, or for an extensible block the code
// of its sub-format. An extensible block without a known sub-format GUID is taken
// for integer PCM.
std::uint16_t WaveFileReader::Coding() const
{
    if (format_.formatTag != kTagExtensible)
        return format_.formatTag;
    // The sub-format is known only when the extra bytes reach the full 16-byte GUID at offset 6
    // (22 bytes) and its last 14 bytes match kSubFormatTail; the code is then the GUID's first two
    // bytes.
    const bool known = extra_.size() >= kSubFormatOffset + 16 &&
        std::equal(std::begin(kSubFormatTail), std::end(kSubFormatTail), extra_.begin() + kSubFormatOffset + 2);
    return known ? Le16(extra_.data() + kSubFormatOffset) : kTagPcm;
}

bool WaveFileReader::HasFloatSamples() const { return Coding() == kTagFloat; }

bool WaveFileReader::CheckSamples()
{
    const std::uint16_t coding = Coding();
    const std::uint16_t bits = format_.bitsPerSample;
    const std::string size = std::to_string(bits) + "-bit ";
    switch (coding) {
    case kTagPcm:
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return Fail("WAVE " + size + "integer samples cannot be played (8, 16, 24 or 32 bits can)");
        break;
    case kTagFloat:
        if (bits != 32 && bits != 64)
            return Fail("WAVE " + size + "float samples cannot be played (32 or 64 bits can)");
        // Only 64-bit floats are narrowed; 32-bit ones pass through as they are.
        narrow_ = bits == 64;
        break;
    case kTagALaw:
    case kTagMuLaw:
        if (bits != 8)
            return Fail(
                "WAVE " + size + (coding == kTagALaw ? "A-law" : "µ-law") + " samples cannot be played (8 bits can)");
        expansion_ = coding == kTagALaw ? g711::kALaw.data() : g711::kMuLaw.data();
        // Each file byte becomes a 16-bit sample, so two bytes are handed out.
        scale_ = 2;
        break;
    default:
        return Fail("WAVE sample coding " + Hex16(coding) + CodingName(coding) +
            " cannot be played (PCM, IEEE float, A-law and µ-law can)");
    }
    if (format_.samplesPerSec < kMinRate || format_.samplesPerSec > kMaxRate)
        return Fail("WAVE sample rate of " + std::to_string(format_.samplesPerSec) + " Hz cannot be played (" +
            std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) + " Hz can)");
    if (format_.channels > kMaxChannels)
        return Fail("WAVE file with " + std::to_string(format_.channels) + " channels cannot be played (at most " +
            std::to_string(kMaxChannels) + " can)");
    // Bits are already whole bytes here, so this is exact: 2 channels of 24 bits need 6.
    if (format_.blockAlign != format_.channels * (bits / 8))
        return Fail("WAVE block alignment of " + std::to_string(format_.blockAlign) + " bytes is not one frame of " +
            std::to_string(format_.channels) + " " + size + "samples");

    samples_ = format_;
    if (expansion_ || narrow_) {
        // A converted format is described as plain PCM or plain float with no extra bytes, even
        // when it came from an extensible block.
        samples_.formatTag = expansion_ ? kTagPcm : kTagFloat;
        samples_.bitsPerSample = expansion_ ? 16 : 32;
        samples_.extraSize = 0;
    }
    // Recomputed from the handed-out frame, ignoring the file's average-bytes field: stereo µ-law
    // at 8000 Hz gives 4 and 32000 bytes a second.
    samples_.blockAlign = std::uint16_t(samples_.channels * samples_.bitsPerSample / 8);
    samples_.avgBytesPerSec = samples_.samplesPerSec * samples_.blockAlign;
    return true;
}

bool WaveFileReader::LocateData()
{
    // Back to just after the WAVE form type, so the data chunk is found even when it comes before
    // fmt.
    if (!riff_.Seek(std::uint64_t(riffChunk_.dataOffset) + 4))
        return Fail("WAVE file cannot be read");
    tna::ChunkInfo data;
    data.id = kData;
    if (!riff_.Descend(data, &riffChunk_, tna::RiffFind::Chunk))
        return Fail("WAVE file without a data chunk");
    data_ = data;
    // Expanded sizes have to fit the 32-bit positions; narrowed data is whole samples.
    data_.available = std::min(data_.available, std::uint32_t(INT32_MAX) / scale_);
    if (narrow_)
        data_.available -= data_.available % 8;
    remaining_ = data_.available;
    return true;
}

std::int32_t WaveFileReader::Read(std::uint8_t* buffer, std::uint32_t capacity)
{
    if (!open_)
        return 0;
    if (narrow_)
        return ReadNarrowed(buffer, capacity);
    // count is in file bytes: capacity 4097 with scale 2 reads 2048 bytes and hands out 4096.
    const std::uint32_t count = std::min({capacity / scale_, remaining_, std::uint32_t(INT32_MAX) / scale_});
    if (count == 0)
        return -1;
    // Companded bytes land in the upper half and are widened from the front:
    // each sample written ends at or before the byte it was read from.
    std::uint8_t* raw = buffer + count * (scale_ - 1);
    if (riff_.Read(raw, count) != count)
        return 0;
    remaining_ -= count;
    if (expansion_) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const auto sample = std::uint16_t(expansion_[raw[i]]);
            buffer[2 * i] = std::uint8_t(sample & 0xFF);
            buffer[2 * i + 1] = std::uint8_t(sample >> 8);
        }
    }
    return std::int32_t(count * scale_);
}

std::int32_t WaveFileReader::ReadNarrowed(std::uint8_t* buffer, std::uint32_t capacity)
{
    // Only whole samples are read: capacity 1000 gives 250 floats out of 2000 file bytes.
    const std::uint32_t samples = std::min({capacity / 4, remaining_ / 8, std::uint32_t(INT32_MAX) / 4});
    if (samples == 0)
        return -1;
    std::uint8_t wide[4096];
    for (std::uint32_t done = 0; done < samples;) {
        const std::uint32_t n = std::min<std::uint32_t>(samples - done, sizeof wide / 8);
        if (riff_.Read(wide, n * 8) != n * 8)
            return 0;
        remaining_ -= n * 8;
        for (std::uint32_t i = 0; i < n; ++i) {
            double value;
            std::memcpy(&value, wide + 8 * i, 8);
            // Beyond the float range (far beyond full scale) a sample is clipped there.
            const auto narrowed =
                static_cast<float>(std::isnan(value) ? value : std::clamp<double>(value, -FLT_MAX, FLT_MAX));
            std::memcpy(buffer + 4 * (done + i), &narrowed, 4);
        }
        done += n;
    }
    return std::int32_t(samples * 4);
}

bool WaveFileReader::Rewind() { return open_ && SeekData(0); }

bool WaveFileReader::SeekData(std::uint32_t position)
{
    if (!open_)
        return false;
    // The handed-out position is clamped, then turned into file bytes: when narrowed, 10 becomes
    // 10/4*8 = 16; with scale 2, 101 becomes 50.
    position = FileBytes(std::min(position, DataSize()));
    if (!riff_.Seek(std::uint64_t(data_.dataOffset) + position))
        return false;
    // remaining_ counts file bytes from the new position to the end of the data.
    remaining_ = data_.available - position;
    return true;
}
