#pragma once
// WaveFileReader: walks a RIFF WAVE file and hands out the bytes of its "data"
// chunk.
//
// Opening reads the "fmt " chunk (chunks before it and between it and "data" are
// skipped) and stops at the first data byte. A file is refused with a message
// saying what is wrong when it is not RIFF/WAVE, when "fmt " is missing or shorter
// than 16 bytes, when its rate, channels, bits or block alignment is zero, when
// its samples cannot be played (a coding other than integer PCM of 8, 16, 24 or
// 32 bits, IEEE float of 32 or 64 bits, A-law or µ-law; a rate outside
// 1000..768000 Hz; more than 8 channels; a block alignment that is not one
// frame), or when there is no "data" chunk. A data chunk that claims more bytes
// than the file holds is cut to what is there.
//
// A-law and µ-law bytes are expanded to 16-bit PCM as they are read, and 64-bit
// floats narrowed to 32-bit ones (which the sound devices take): sizes and
// positions then count the bytes handed out, and SampleFormat() says so.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "RiffReader.h"
#include "WaveOut.h"

class WaveFileReader {
public:
    bool Open(const std::string& path);
    // Reads from the caller's memory, which must outlive the reader's use of it.
    bool OpenMemory(std::span<const std::uint8_t> data);
    void Close();
    bool IsOpen() const { return open_; }

    // Why the last Open failed.
    const std::string& Error() const { return error_; }

    // The file's format record; extraSize counts the bytes of FormatExtra.
    const tna::WaveFormat& Format() const { return format_; }
    std::span<const std::uint8_t> FormatExtra() const { return extra_; }
    // Whether the samples are IEEE floats, as the format tag or the sub-format
    // of an extensible format block says; otherwise they are integers.
    bool HasFloatSamples() const;
    // The samples Read hands out: the file's own, or 16-bit PCM for A-law and
    // µ-law data.
    const tna::WaveFormat& SampleFormat() const { return samples_; }

    // Bytes of samples in the data chunk, and bytes still to read.
    std::uint32_t DataSize() const { return HandedOut(data_.available); }
    std::uint32_t Remaining() const { return HandedOut(remaining_); }

    // Reads up to `capacity` data bytes: the count read, -1 at the end of the
    // data, 0 when reading failed.
    std::int32_t Read(std::uint8_t* buffer, std::uint32_t capacity);
    // Back to the first data byte.
    bool Rewind();
    // To `position` bytes into the data (at most the data size).
    bool SeekData(std::uint32_t position);

private:
    bool Parse();
    bool ReadFormat(const tna::ChunkInfo& fmt);
    std::uint16_t Coding() const;
    // Bytes handed out for bytes of the file, and the other way round.
    std::uint32_t HandedOut(std::uint32_t fileBytes) const { return narrow_ ? fileBytes / 2 : fileBytes * scale_; }
    std::uint32_t FileBytes(std::uint32_t handedOut) const { return narrow_ ? handedOut / 4 * 8 : handedOut / scale_; }
    std::int32_t ReadNarrowed(std::uint8_t* buffer, std::uint32_t capacity);
    bool CheckSamples();
    bool LocateData();
    bool Fail(std::string message);

    tna::RiffReader riff_;
    tna::WaveFormat format_;
    tna::WaveFormat samples_;
    const std::int16_t* expansion_ = nullptr;  // A-law or µ-law table, or none
    std::uint32_t scale_ = 1;                  // bytes handed out per byte of the file
    bool narrow_ = false;                      // 64-bit floats handed out as 32-bit ones
    std::vector<std::uint8_t> extra_;
    tna::ChunkInfo riffChunk_;
    tna::ChunkInfo data_;
    std::uint32_t remaining_ = 0;  // bytes of the file
    bool open_ = false;
    std::string error_;
};
