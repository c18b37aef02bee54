#pragma once
// CaptureAnalysisSource: a live input (the capture plug-in's player) as the
// analyser sees it, for the tools that drive the player without the plug-in
// host (tintonia-cli listen, the latency benchmark).
#include "MusicAnalyser.h"
#include "TalCaptureIn.h"

class CaptureAnalysisSource : public AnalysisSource {
public:
    explicit CaptureAnalysisSource(TalCaptureIn& input) : input_(input) { }
    bool IsFileSource() const override { return true; }
    bool IsMidiSource() const override { return false; }
    int32_t PullPlayed(uint8_t* buffer, int32_t count, uint32_t* offset) override
    {
        return input_.GetPlayedDataAligned(buffer, count, offset);
    }
    uint32_t SampleRate() const override { return input_.Format().samplesPerSec; }
    uint32_t Channels() const override { return input_.Format().channels; }
    uint32_t BitsPerSample() const override { return input_.Format().bitsPerSample; }
    bool NoteTable(MidiNoteTable&) override { return false; }

private:
    TalCaptureIn& input_;
};
