#pragma once
// CMusicAnalyser: turns what is playing into a frame of coloured voices.
//
// PCM: the bytes just played (8192, or 2048 frames when those are wider than 4
// bytes) become one block of at most 2048 16-bit samples per channel (channels 0
// and 1; the oldest whole frames of the pull), each is
// transformed to a decibel spectrum, its peaks are found against the hearing
// threshold, the channels are merged, and the voice recogniser groups, thins and
// colours them. MIDI: the sounding notes of the source's note table are spread
// over slots by pitch so that each pitch class and channel shows once, and
// coloured by frequency (percussion keys by their own table).
//
// With the Notes analysis a PCM frame instead goes to NoteAnalysis (the newest
// 4096 frames of the pull, both channels mixed): each voice is a note, coloured by the note's own pitch, with
// its level in decibels of full scale plus 100 as amplitude (at most 100), pan 0;
// the drums may come as one more, grey voice (SetShowDrums).
// MIDI frames are the same with either analysis.
//
// Owns its ConsonaSystem, transforms, peak finders and scratch, all made once; borrows
// the threshold table. Every result, an empty frame included, goes to the sink.
// Runs on one thread.
#include <cstdint>
#include <memory>

#include "AudioSourceInterface.h"
#include "DecibelTransform.h"
#include "MusicAnalysisKind.h"
#include "MusicVoice.h"
#include "NoteAnalysis.h"
#include "PartialFinder.h"
#include "VoiceRecognizer.h"

class ConsonaSystem;

// How a PCM source lays out its bytes: interleaved frames of `channels` samples
// of `bitsPerSample` bits, little-endian. Integer samples of 8 bits are unsigned,
// wider ones signed; float samples are IEEE singles or doubles on -1..1.
struct PcmLayout {
    int channels = 0;
    int bitsPerSample = 0;
    bool isFloat = false;

    int SampleBytes() const { return (bitsPerSample + 7) / 8; }
    int FrameBytes() const { return SampleBytes() * channels; }
};

// Where the analyser pulls from: the plug-in host in the program, a decoder in
// the command-line tool, a fake in the tests.
class AnalysisSource {
public:
    virtual ~AnalysisSource() = default;
    virtual bool IsFileSource() const = 0;
    virtual bool IsMidiSource() const = 0;
    // The count bytes just played, aligned to count / 2; the offset of the
    // first byte goes to *offset. Returns the bytes copied (< count: none yet).
    virtual int32_t PullPlayed(uint8_t* buffer, int32_t count, uint32_t* offset) = 0;
    virtual uint32_t SampleRate() const = 0;
    virtual uint32_t Channels() const = 0;
    virtual uint32_t BitsPerSample() const = 0;
    // Whether the samples are IEEE floats rather than integers.
    virtual bool FloatSamples() const { return false; }
    // A snapshot of the sounding notes; false when there is none.
    virtual bool NoteTable(MidiNoteTable& out) = 0;
};

// Where a frame goes: the colour history and the two visualisers.
class AnalysisSink {
public:
    virtual ~AnalysisSink() = default;
    virtual void OnVoices(const MusicVoice* voices, int count) = 0;
};

class CMusicAnalyser {
public:
    static constexpr int kPullBytes = 8192;
    // The largest pull: 2048 frames of six 24-bit channels. The players'
    // buffers must hold a whole pull.
    static constexpr int kMaxPullBytes = 36864;
    static constexpr int kMaxPcmVoices = VoiceRecognizer::kStrongVoices;
    static constexpr int kMaxMidiVoices = 128;
    static constexpr int kMaxVoices = kMaxMidiVoices;
    // The General MIDI percussion channel (channel 10): its keys are drums, not pitches.
    static constexpr int kPercussionChannel = 9;

    CMusicAnalyser();
    ~CMusicAnalyser();
    CMusicAnalyser(const CMusicAnalyser&) = delete;
    CMusicAnalyser& operator=(const CMusicAnalyser&) = delete;

    // Classic (the default) or Notes, for the PCM frames that follow.
    void SetAnalysis(MusicAnalysis analysis) { analysis_ = analysis; }
    MusicAnalysis Analysis() const { return analysis_; }

    // With the Notes analysis: whether the drums show as one more voice, light
    // grey at their level, frequency 0 (they are no pitch). Off at first.
    void SetShowDrums(bool show) { showDrums_ = show; }
    bool ShowDrums() const { return showDrums_; }
    static constexpr uint8_t kDrumGrey = 200;

    // Borrows a threshold of count decibel values, one per bin; null removes it.
    void SetThreshold(const double* table, int count);

    // The bytes one PCM frame looks at: whole frames, 8192 bytes' worth or
    // 2048 frames, whichever is more, within kMaxPullBytes. 8192 for no frame.
    // The Notes analysis looks at NoteAnalysis::kBlock frames, within kMaxPullBytes.
    static int PullBytes(const PcmLayout& layout, MusicAnalysis analysis = MusicAnalysis::Classic);

    // Kind 1 is the panel's timer tick (PCM sources), kind 0 a MIDI beat. Does
    // nothing unless the source is a file source; a PCM pull that brings no new
    // step of half a pull makes no frame. Returns 1.
    int Analyse(int kind, AnalysisSource& source, AnalysisSink& sink);

    // One PCM frame from size bytes of interleaved samples that end on a frame
    // boundary; out needs room for kMaxPcmVoices. Returns the voice count.
    int AnalysePcm(const uint8_t* bytes, int size, uint32_t sampleRate, const PcmLayout& layout, MusicVoice* out);
    int AnalysePcm(
        const uint8_t* bytes, int size, uint32_t sampleRate, int channels, int bitsPerSample, MusicVoice* out)
    {
        return AnalysePcm(bytes, size, sampleRate, PcmLayout{channels, bitsPerSample, false}, out);
    }
    // One MIDI frame; out needs room for kMaxMidiVoices.
    int AnalyseMidi(const MidiNoteTable& table, MusicVoice* out);

    // The spectra of the last PCM frame, in decibels (kBins values each).
    const double* LeftSpectrum() const { return left_.spectrum; }

private:
    struct Channel {
        DecibelTransform transform;
        PartialFinder finder;
        double spectrum[DecibelTransform::kBins]{};
        PeakData peaks[DecibelTransform::kBins]{};
    };
    // What a MIDI frame sorts and places: every channel's every note at most.
    struct MidiScratch {
        struct Note {
            int note, loudness, channel;
            float frequency;
        };
        static constexpr int kMaxNotes = MidiNoteTable::kChannels * MidiNoteTable::kNotes;
        Note notes[kMaxNotes];
        int occupant[kMaxNotes];
        bool placed[kMaxNotes];
    };
    void FillBlocks(const uint8_t* bytes, int size, const PcmLayout& layout);
    int AnalyseNotes(const uint8_t* bytes, int size, uint32_t sampleRate, const PcmLayout& layout, MusicVoice* out);

    std::unique_ptr<ConsonaSystem> consona_;
    VoiceRecognizer recognizer_;
    NoteAnalysis notes_;
    std::unique_ptr<MidiScratch> midi_;
    MusicAnalysis analysis_ = MusicAnalysis::Classic;
    bool showDrums_ = false;
    Channel left_;
    Channel right_;
    PeakData combined_[DecibelTransform::kSize]{};
    const double* threshold_ = nullptr;
    int thresholdCount_ = 0;
    int64_t lastOffset_ = -1;
    uint8_t pull_[kMaxPullBytes]{};
};
