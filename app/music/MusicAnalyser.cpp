/*
 * Turns what is playing into frames of coloured voices and hands each frame to the sink. Analyse
 * pulls the bytes just played from a PCM source, or the note table from a MIDI source. PCM bytes
 * go either through FillBlocks, decibel transform, peak finder and voice recogniser (Classic), or
 * through NoteAnalysis (Notes). MIDI notes are spread over pitch slots by AnalyseMidi. The consona
 * colour system is made once and shared by the recogniser and both colouring paths.
 */
#include "MusicAnalyser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ConsonaSystem.h"
#include "PercussionTables.h"

namespace {
constexpr int kFftSize = DecibelTransform::kSize;
constexpr int kBins = DecibelTransform::kBins;
constexpr int kMaxInputs = VoiceRecognizer::kMaxVoices;
constexpr double kBinsPerHertz = 0.046439909297052155;  // 2048 / 44100
constexpr float kAmplitudePerLoudness = 0.78125f;       // 100 / 128
constexpr double kDrumsBelowNotes = 20;                 // dB
constexpr double kQuietestDrums = 40;                   // amplitude: 60 dB below full scale

// One little-endian sample as the analyser's 16-bit value: the most significant
// 16 bits of an integer (8-bit samples are unsigned and are centred first), or a
// float scaled from -1..1 to the nearest 16-bit value, clipped, NaN as silence.
int16_t Sample16(const uint8_t* p, int bytesPerSample, bool isFloat)
{
    // A float layout whose width is neither 4 nor 8 bytes falls through to the integer path below.
    if (isFloat && (bytesPerSample == 4 || bytesPerSample == 8)) {
        double v = 0;
        if (bytesPerSample == 4) {
            float f;
            std::memcpy(&f, p, 4);
            v = f;
        } else {
            std::memcpy(&v, p, 8);
        }
        if (std::isnan(v))
            return 0;
        // A float of 0.5 gives 16384. A value of 1.0 would give 32768 and is clipped to 32767.
        return static_cast<int16_t>(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0)));
    }
    switch (bytesPerSample) {
    // 8-bit samples are unsigned: 128 is silence and becomes 0, and 255 becomes 32512.
    case 1: return static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256);
    // Takes the top two bytes of the little-endian sample. For 24 bits these are bytes 1 and 2, so
    // the lowest byte is dropped.
    default: return static_cast<int16_t>(p[bytesPerSample - 2] | (p[bytesPerSample - 1] << 8));
    }
}

}  // namespace

// recognizer_ is built from *consona_, which works only because consona_ is declared before
// recognizer_ in the class.
CMusicAnalyser::CMusicAnalyser()
    : consona_(std::make_unique<ConsonaSystem>()),
      recognizer_(*consona_),
      midi_(std::make_unique<MidiScratch>())
{
    recognizer_.SetMode(1);
}

CMusicAnalyser::~CMusicAnalyser() = default;

void CMusicAnalyser::SetThreshold(const double* table, int count)
{
    threshold_ = table;
    // A null table always gets a count of 0, so the finders are never given a count without
    // storage.
    thresholdCount_ = table ? count : 0;
}

int CMusicAnalyser::Analyse(int kind, AnalysisSource& source, AnalysisSink& sink)
{
    (void)kind;
    if (!source.IsFileSource())
        return 1;
    MusicVoice voices[kMaxVoices];
    if (source.IsMidiSource()) {
        MidiNoteTable table;
        // With no snapshot of sounding notes, no frame is sent at all, not even an empty one.
        if (!source.NoteTable(table))
            return 1;
        sink.OnVoices(voices, AnalyseMidi(table, voices));
        return 1;
    }
    // A format no real stream has (from a damaged header) makes no frame:
    // its frames would not fit the pull buffer.
    if (source.Channels() < 1 || source.Channels() > 64 || source.BitsPerSample() < 1 || source.BitsPerSample() > 64)
        return 1;
    const PcmLayout layout{
        static_cast<int>(source.Channels()), static_cast<int>(source.BitsPerSample()), source.FloatSamples()};
    // The whole pull must fit pull_, whose size is kMaxPullBytes; PullBytes caps it there.
    const int pull = PullBytes(layout, analysis_);
    uint32_t offset = 0;
    // lastOffset_ starts at -1, and an unsigned offset never equals it, so the first full pull
    // always makes a frame. A repeated offset means nothing new has played since the last frame.
    if (source.PullPlayed(pull_, pull, &offset) != pull || offset == lastOffset_)
        return 1;
    lastOffset_ = offset;
    const int count = AnalysePcm(pull_, pull, source.SampleRate(), layout, voices);
    sink.OnVoices(voices, count);
    return 1;
}

int CMusicAnalyser::PullBytes(const PcmLayout& layout, MusicAnalysis analysis)
{
    // Zero or negative frame bytes (a layout of no channels) falls back to the fixed 8192.
    const int frameBytes = layout.FrameBytes();
    if (frameBytes <= 0)
        return kPullBytes;
    if (analysis == MusicAnalysis::Notes)
        return std::max(std::min(NoteAnalysis::kBlock, kMaxPullBytes / frameBytes), 1) * frameBytes;
    // Whole frames only. For six 24-bit channels (18 bytes) this is 8192 / 18 = 455 frames, raised
    // to kFftSize and capped at 36864 / 18 = 2048. For a 64-channel, 64-bit layout the cap is
    // 36864 / 512 = 72 frames.
    const int frames = std::min(std::max(kPullBytes / frameBytes, kFftSize), kMaxPullBytes / frameBytes);
    return std::max(frames, 1) * frameBytes;
}

void CMusicAnalyser::FillBlocks(const uint8_t* bytes, int size, const PcmLayout& layout)
{
    const int bytesPerSample = std::max(layout.SampleBytes(), 1);
    const int channels = std::max(layout.channels, 1);
    const int frameBytes = bytesPerSample * channels;
    // The bytes end on a frame boundary; a part frame can only lead.
    bytes += size % frameBytes;
    // At most one transform block. Longer pulls keep their oldest whole frames, and shorter ones
    // are zero-padded by the loop at the end.
    const int frames = std::min(kFftSize, size / frameBytes);
    float* left = left_.transform.Input();
    float* right = right_.transform.Input();
    for (int i = 0; i < frames; ++i) {
        const uint8_t* frame = bytes + i * frameBytes;
        left[i] = Sample16(frame, bytesPerSample, layout.isFloat);
        if (channels >= 2)
            right[i] = Sample16(frame + bytesPerSample, bytesPerSample, layout.isFloat);
    }
    // Without this, samples from an earlier, longer pull would stay in the tail of the block.
    for (int i = frames; i < kFftSize; ++i) left[i] = right[i] = 0;
}

int CMusicAnalyser::AnalysePcm(
    const uint8_t* bytes, int size, uint32_t sampleRate, const PcmLayout& layout, MusicVoice* out)
{
    if (analysis_ == MusicAnalysis::Notes)
        return AnalyseNotes(bytes, std::max(size, 0), sampleRate, layout, out);
    const bool stereo = layout.channels >= 2;
    FillBlocks(bytes, std::max(size, 0), layout);

    left_.transform.Run(left_.spectrum);
    left_.finder.SetAth(threshold_, thresholdCount_);
    left_.finder.AddFftData(left_.spectrum, kFftSize);
    int count = left_.finder.PeakGet(left_.peaks);
    // combined_ collects the left peaks first, then the right ones behind them, before PusionCh
    // merges them and returns the merged count.
    std::copy(left_.peaks, left_.peaks + count, combined_);
    if (stereo) {
        right_.transform.Run(right_.spectrum);
        right_.finder.SetAth(threshold_, thresholdCount_);
        right_.finder.AddFftData(right_.spectrum, kFftSize);
        const int rightCount = right_.finder.PeakGet(right_.peaks);
        std::copy(right_.peaks, right_.peaks + rightCount, combined_ + count);
        count = PartialFinder::PusionCh(combined_, count + rightCount, kFftSize);
    }
    PartialFinder::SortPeakData(combined_, count);

    VoiceInput inputs[kMaxInputs];
    const int inputCount = std::min(count, kMaxInputs);
    for (int i = 0; i < inputCount; ++i) {
        // The index is clamped for the spectrum lookup only; the recogniser still gets the
        // finder's own bin.
        const int bin = std::clamp(combined_[i].bin, 0, kBins - 1);
        inputs[i].bin = combined_[i].bin;
        inputs[i].amplitude = combined_[i].amplitude;
        // Pan is the right level minus the left level in decibels at the peak's bin, so a peak
        // louder on the right has a positive pan. Mono pulls get 0.
        inputs[i].pan = stereo ? static_cast<float>(right_.spectrum[bin] - left_.spectrum[bin]) : 0.0f;
    }
    // The recogniser turns bins into hertz with this width, so it follows the source's own sample
    // rate.
    recognizer_.SetBinWidth(static_cast<double>(sampleRate) / kFftSize);
    return recognizer_.Recognize(inputs, inputCount, out);
}

int CMusicAnalyser::AnalyseNotes(
    const uint8_t* bytes, int size, uint32_t sampleRate, const PcmLayout& layout, MusicVoice* out)
{
    // Every note the analysis can find must fit out, which holds kMaxPcmVoices.
    static_assert(NoteAnalysis::kMaxNotes <= kMaxPcmVoices);
    const int bytesPerSample = std::max(layout.SampleBytes(), 1);
    const int channels = std::max(layout.channels, 1);
    const int frameBytes = bytesPerSample * channels;
    // The newest whole frames; the first two channels mixed.
    const int frames = std::min(NoteAnalysis::kBlock, size / frameBytes);
    // Moves to the newest whole frames. Any remainder, and any older frames beyond one block, are
    // skipped.
    bytes += size - frames * frameBytes;
    // Two channels are summed, so halving keeps the mix within -1..1. Both channels at 16384 give
    // 32768 * 0.5 / 32768 = 0.5.
    const float scale = channels >= 2 ? 0.5f / 32768 : 1.0f / 32768;
    float* mono = notes_.Input();
    for (int i = 0; i < frames; ++i) {
        const uint8_t* frame = bytes + i * frameBytes;
        int sum = Sample16(frame, bytesPerSample, layout.isFloat);
        if (channels >= 2)
            sum += Sample16(frame + bytesPerSample, bytesPerSample, layout.isFloat);
        mono[i] = static_cast<float>(sum) * scale;
    }
    std::fill(mono + frames, mono + NoteAnalysis::kBlock, 0.0f);
    FoundNote found[NoteAnalysis::kMaxNotes];
    const int count = notes_.Run(sampleRate, found, frames);
    for (int i = 0; i < count; ++i) {
        MusicVoice& v = out[i];
        v = MusicVoice{};
        v.frequency = static_cast<float>(found[i].frequency);
        // The bin that the Classic path would report for this frequency, so both analyses use the
        // same bin scale. The rate is kept at least 1 to avoid dividing by zero.
        v.bin = static_cast<int32_t>(std::lround(found[i].frequency * kFftSize / std::max(sampleRate, 1u)));
        // The level in dBFS plus 100, clamped to 0..100: -20 dBFS gives 80, and -120 dBFS gives 0.
        v.amplitude = static_cast<float>(std::clamp(found[i].level + 100.0, 0.0, 100.0));
        // The colour comes from the note number's equal-tempered pitch (A4 = 69 at 440 Hz), not
        // from the measured frequency. Note 60 gives about 261.6 Hz.
        consona_->GetRGB(440.0 * std::pow(2.0, (found[i].note - 69) / 12.0), &v.red, &v.green, &v.blue);
    }
    const double drums = notes_.PercussiveLevel() + 100.0;
    // What little a steady mixture leaves between its partials is no drum: the
    // drums show when they come near the loudest note.
    if (!showDrums_ || count >= kMaxPcmVoices || drums < kQuietestDrums ||
        (count > 0 && drums < out[0].amplitude - kDrumsBelowNotes))
        return count;
    // The drums take their place among the notes by level.
    int at = count;
    // Insertion by shifting down: the drums end up after every note at least as loud, so equal
    // levels keep the notes first.
    while (at > 0 && out[at - 1].amplitude < drums) {
        out[at] = out[at - 1];
        --at;
    }
    MusicVoice& v = out[at];
    v = MusicVoice{};
    // The drums level is capped at 100, but unlike the notes it is not floored at 0; the 40
    // threshold already rules out low values.
    v.amplitude = static_cast<float>(std::min(drums, 100.0));
    v.red = v.green = v.blue = kDrumGrey;
    return count + 1;
}

int CMusicAnalyser::AnalyseMidi(const MidiNoteTable& table, MusicVoice* out)
{
    using Note = MidiScratch::Note;
    Note* notes = midi_->notes;
    int n = 0;
    int lowest = 127, highest = 0;
    for (int c = 0; c < MidiNoteTable::kChannels; ++c) {
        for (int k = 0; k < MidiNoteTable::kNotes; ++k) {
            const MidiNoteEntry& e = table.notes[c][k];
            if (!e.present || e.loudness == 0)
                continue;
            // Loudness above 127 is capped there. Zero-loudness or absent entries were skipped
            // above, so n counts only sounding notes.
            notes[n++] = Note{k, std::min<int>(e.loudness, 127), c, e.frequency};
            lowest = std::min(lowest, k);
            highest = std::max(highest, k);
        }
    }
    // Loudest first. The stable sort keeps channel-then-key order among equal loudness, and that
    // order decides ties in take.
    std::stable_sort(notes, notes + n, [](const Note& a, const Note& b) { return a.loudness > b.loudness; });

    // Slots by pitch; a solo line (one note number) puts everything in slot 0.
    const int slots = n;
    auto slotOf = [&](int note) {
        if (highest == lowest)
            return 0;
        // Note numbers are spread linearly over n slots. With lowest 40, highest 80 and five
        // notes, note 60 gives 2.5 and so slot 2. Note 80 gives 5, which the min turns into slot
        // 4.
        const int slot = static_cast<int>(static_cast<double>(note - lowest) / (highest - lowest) * slots);
        return std::min(slot, slots - 1);
    };
    int* occupant = midi_->occupant;
    bool* placed = midi_->placed;
    for (int s = 0; s < slots; ++s) occupant[s] = -1;
    for (int i = 0; i < n; ++i) placed[i] = false;
    auto take = [&](int i) {
        const int slot = slotOf(notes[i].note);
        // A slot keeps its occupant unless the newcomer is strictly louder. Since notes are
        // visited loudest first, a newcomer can only win over an occupant of equal or lower
        // loudness.
        if (occupant[slot] >= 0 && notes[occupant[slot]].loudness >= notes[i].loudness)
            return;
        if (occupant[slot] >= 0)
            placed[occupant[slot]] = false;
        occupant[slot] = i;
        placed[i] = true;
    };
    auto anyPlaced = [&](auto same) {
        for (int s = 0; s < slots; ++s)
            if (occupant[s] >= 0 && same(notes[occupant[s]]))
                return true;
        return false;
    };
    for (int i = 0; i < n; ++i) {
        // First pass: a note is taken only if no note of its pitch class already occupies a slot.
        if (!anyPlaced([&](const Note& o) { return o.note % 12 == notes[i].note % 12; }))
            take(i);
    }
    for (int i = 0; i < n; ++i) {
        // Second pass: an unplaced note is taken only if its channel has no note in any slot yet,
        // so each channel tends to show at least once.
        if (placed[i] || anyPlaced([&](const Note& o) { return o.channel == notes[i].channel; }))
            continue;
        take(i);
    }

    int count = 0;
    // Slots are walked from low pitch to high, and the amplitude sort at the end reorders the
    // voices.
    for (int s = 0; s < slots && count < kMaxMidiVoices; ++s) {
        if (occupant[s] < 0)
            continue;
        const Note& note = notes[occupant[s]];
        MusicVoice v;
        if (note.channel == kPercussionChannel) {
            // Percussion keys outside the colour table make no voice.
            if (note.note < kFirstPercussionNote || note.note > kLastPercussionNote)
                continue;
            const PercussionColor& c = kPercussionColors[note.note - kFirstPercussionNote];
            v.red = c.red;
            v.green = c.green;
            v.blue = c.blue;
        } else {
            consona_->GetRGB(note.frequency, &v.red, &v.green, &v.blue);
        }
        // Truncated, so 440 Hz gives 20.43 and then bin 20.
        v.bin = static_cast<int32_t>(static_cast<double>(note.frequency) * kBinsPerHertz);
        // Loudness 127 gives amplitude 99.2.
        v.amplitude = static_cast<float>(note.loudness) * kAmplitudePerLoudness;
        v.pan = 0;
        v.frequency = note.frequency;
        out[count++] = v;
    }
    std::stable_sort(
        out, out + count, [](const MusicVoice& a, const MusicVoice& b) { return a.amplitude > b.amplitude; });
    return count;
}
