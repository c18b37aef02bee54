/*
 * Connects WaveFileReader to TalWaveOutBase. The format reported to the host is the reader's
 * SampleFormat, so expanded or narrowed data is announced as what ReadData hands out, and lengths
 * and seek positions count those bytes. Closing stops the worker before the reader closes, and
 * seeking works only while stopped.
 */
#include "TalWavOut.h"

#include <algorithm>
#include <cstring>

TalWavOut::TalWavOut()
{
    version = 0x10008;
    name = "TalWavOut";
    filter = "Microsoft Waveform Audio Files (*.WAV)|*.WAV|";
}

TalWavOut::~TalWavOut() { FreeBuffers(); }

bool TalWavOut::OpenSource(const char* fileName, SourceInfo& format)
{
    CloseSource();
    if (!fileName || std::strlen(fileName) > kMaxFileName)
        return false;
    if (!reader_.Open(fileName))
        return false;
    std::strcpy(fileName_, fileName);
    fileOpen_ = true;
    format.flags = kInfoPcmFormat;
    format.samplesPerSec = reader_.SampleFormat().samplesPerSec;
    format.channels = reader_.SampleFormat().channels;
    format.bitsPerSample = reader_.SampleFormat().bitsPerSample;
    return true;
}

void TalWavOut::CloseSource()
{
    // The worker reads the file: it has to end before the file closes.
    Stop();
    reader_.Close();
    fileName_[0] = '\0';
    fileOpen_ = false;
}

// The file's own rate, from its frame size rather than its average-bytes field.
std::uint32_t TalWavOut::GetBitRate() const { return reader_.Format().samplesPerSec * reader_.Format().blockAlign * 8; }

// A-law and µ-law count as integer, since they are handed out as 16-bit PCM.
std::uint16_t TalWavOut::SampleTag() const { return reader_.HasFloatSamples() ? kSampleTagFloat : kSampleTagInteger; }

bool TalWavOut::Seek(std::uint32_t position)
{
    // The worker reads the file while playing; the program stops before seeking.
    if (!IsStopped() || !fileOpen_)
        return false;
    const std::uint32_t align = reader_.SampleFormat().blockAlign;
    position = std::min(position, reader_.DataSize());
    // This is the alignment of the handed-out frames: stereo µ-law gives 4, so position 4099
    // becomes 4096.
    if (align > 1)
        position -= position % align;
    SetSeekBase(position);
    // The seek base is set first; with an empty data chunk the reader is not moved and the seek
    // still succeeds.
    if (GetLength() != 0 && !reader_.SeekData(position))
        return false;
    return true;
}

std::uint32_t TalWavOut::GetLength() { return reader_.DataSize(); }

bool TalWavOut::OnStop() { return reader_.Rewind(); }

std::int32_t TalWavOut::ReadData(std::uint8_t* buffer, std::uint32_t capacity)
{
    return reader_.Read(buffer, capacity);
}

void TalWavOut::OnEndOfData() { PostToNotifyWindow(WM_SOURCE_ENDED); }

void TalWavOut::OnReadError() { PostToNotifyWindow(WM_SOURCE_FAILED); }
