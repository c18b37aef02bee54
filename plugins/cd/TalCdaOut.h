#pragma once
// TalCdaOut: the audio CD player. Plays one track of a disc in a CD drive through
// TalWaveOutBase, reading its frames with a CdAudioReader in chunks of 20 frames
// (one host buffer of 47040 bytes). The track comes from a name whose base name is
// "TrackNN.cda"; the drive named by its folder is tried first, then every drive
// in turn until one holds a disc with that track.
//
// Units: positions and lengths are bytes of 44.1 kHz 16-bit stereo PCM from the
// start of the track. Every stop rewinds to the start of the track. A read that
// fails after its retries ends playback as if the track had ended.

#include <cstdint>
#include <string>

#include "CdAudioReader.h"
#include "TalWaveOutBase.h"

class TalCdaOut : public TalWaveOutBase {
public:
    static constexpr std::size_t kMaxPath = 511;

    // The bus the reader uses: the process's current one unless given.
    TalCdaOut();
    explicit TalCdaOut(tna::ScsiBus& bus);
    ~TalCdaOut() override;

    bool OpenSource(const char* fileName, SourceInfo& format) override;
    void CloseSource() override;
    std::uint32_t GetBitRate() const override { return 1411200; }

    // Rounds down to whole samples and moves to that byte; only while stopped.
    // A position past the end changes nothing and fails.
    bool Seek(std::uint32_t position) override;
    std::uint32_t GetLength() override;
    // Why the last open or read failed: no drive with the track, or the drive's
    // sense data; "" when nothing failed.
    const char* ErrorText() const override { return error_.c_str(); }

    const char* Path() const { return path_; }
    bool IsOpen() const { return open_; }
    const cd::CdTrack& Track() const { return track_; }
    int TrackIndex() const { return trackIndex_; }
    cd::CdAudioReader& Reader() { return reader_; }

protected:
    bool OnStop() override;
    std::int32_t ReadData(std::uint8_t* buffer, std::uint32_t capacity) override;
    void OnEndOfData() override;
    void OnReadError() override;

private:
    char path_[kMaxPath + 1] = {};
    bool open_ = false;
    cd::CdTrack track_;
    int trackIndex_ = -1;
    cd::CdAudioReader reader_;
    // The part of the last chunk not yet handed out, and bytes of the first frame
    // to skip after a seek into the middle of a frame.
    const std::uint8_t* pending_ = nullptr;
    std::uint32_t pendingBytes_ = 0;
    std::uint32_t skipBytes_ = 0;
    std::string error_;
};
