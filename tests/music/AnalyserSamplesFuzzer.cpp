// Fuzz target for the analyser's sample path: the first eight bytes give the
// format a source claims (channels, bits per sample, integer or float, sample
// rate; the fourth byte's second bit picks the analysis, Classic or Notes), the
// rest are the samples it plays, pulled as the panel's timer does until they run
// out. Every voice must be a finite colour in range.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "MusicAnalyser.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class FuzzSource : public AnalysisSource {
public:
    FuzzSource(const uint8_t* data, size_t size) : data_(data), size_(size) { }
    bool IsFileSource() const override { return true; }
    bool IsMidiSource() const override { return false; }
    int32_t PullPlayed(uint8_t* buffer, int32_t count, uint32_t* offset) override
    {
        if (count < 0 || at_ >= size_)
            return 0;
        const size_t n = std::min(size_t(count), size_ - at_);
        std::memcpy(buffer, data_ + at_, n);
        *offset = uint32_t(at_);
        at_ += std::max<size_t>(n / 2, 1);
        return int32_t(n);
    }
    uint32_t SampleRate() const override { return rate; }
    uint32_t Channels() const override { return channels; }
    uint32_t BitsPerSample() const override { return bits; }
    bool FloatSamples() const override { return isFloat; }
    bool NoteTable(MidiNoteTable&) override { return false; }
    bool Done() const { return at_ >= size_; }

    uint32_t rate = 44100, channels = 2, bits = 16;
    bool isFloat = false;

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

class CheckingSink : public AnalysisSink {
public:
    void OnVoices(const MusicVoice* voices, int count) override
    {
        Check(count >= 0 && count <= CMusicAnalyser::kMaxVoices);
        for (int i = 0; i < count; ++i) {
            Check(std::isfinite(voices[i].amplitude) && std::isfinite(voices[i].pan) &&
                std::isfinite(voices[i].frequency));
            Check(voices[i].bin >= 0);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    CMusicAnalyser analyser;
    FuzzSource source(data + 8, size - 8);
    // Any channel count and depth a damaged header could claim, mostly real ones.
    source.channels = data[0] < 0xE0 ? 1u + data[0] % 8
        : data[0] < 0xF0              ? uint32_t(data[1]) << 8 | data[0]
                                      : uint32_t(data[1]) << 24 | data[0];
    static const uint32_t depths[] = {8, 16, 24, 32, 64, 0, 12, 20};
    source.bits = data[2] < 0xF0 ? depths[data[2] % 8] : data[2];
    source.isFloat = data[3] & 1;
    analyser.SetAnalysis(data[3] & 2 ? MusicAnalysis::Notes : MusicAnalysis::Classic);
    source.rate = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 | uint32_t(data[7]) << 24;
    CheckingSink sink;
    for (int pulls = 0; pulls < 16 && !source.Done(); ++pulls) analyser.Analyse(1, source, sink);
    return 0;
}
