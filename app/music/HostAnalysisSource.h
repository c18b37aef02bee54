#pragma once
// HostAnalysisSource: the plug-in host as the analyser sees it. Pulls go
// through GetPlayedDataAligned with a step of half the pull; the sample coding
// is the tag of the source's format record; the note table is asked for only
// while a source plays. A live source counts as a file source here: it has
// data to analyse just as a file has.
#include "MusicAnalyser.h"
#include "PlugInHost.h"

class HostAnalysisSource : public AnalysisSource {
public:
    explicit HostAnalysisSource(PlugInHost& host) : host_(host) { }
    bool IsFileSource() const override { return host_.IsFileSource() != 0 || host_.IsLiveSource() != 0; }
    bool IsMidiSource() const override { return host_.IsMidiSource() != 0; }
    int32_t PullPlayed(uint8_t* buffer, int32_t count, uint32_t* offset) override
    {
        return host_.GetPlayedDataAligned(buffer, count, offset, 2);
    }
    uint32_t SampleRate() const override { return host_.GetSampleRate(); }
    uint32_t Channels() const override { return host_.GetChannels(); }
    uint32_t BitsPerSample() const override { return host_.GetBitsPerSample(); }
    bool FloatSamples() const override
    {
        const AudioSourceInterface* source = host_.CurrentSource();
        return source && source->format && source->format->formatTag == kSampleTagFloat;
    }
    bool NoteTable(MidiNoteTable& out) override { return host_.GetNoteTable(out) != 0; }

private:
    PlugInHost& host_;
};
