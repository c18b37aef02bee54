#pragma once
// NoteAnalysis: the notes sounding in a block of samples, each with its level.
//
// Multiple-pitch estimation by harmonic summation with spectral whitening and
// iterative estimation and cancellation, after A. Klapuri, "Multiple fundamental
// frequency estimation by summing harmonic amplitudes" (ISMIR 2006):
//  1. The block (at most 4096 samples) is Hann-windowed, zero-padded to 8192 and
//     transformed; magnitudes are scaled so that a sine of peak amplitude A reads A.
//  2. Drums: the block is also cut into short spectra (512 samples every 256),
//     and each short bin is split into a harmonic part (the median over time:
//     steady) and a percussive part (the median over frequency: broadband),
//     after D. FitzGerald, "Harmonic/percussive separation using median
//     filtering" (DAFx 2010). Every bin of the long spectrum is weighed by the
//     harmonic share of its short bin, so a drum hit's noise does not make
//     peaks; the percussive part gives PercussiveLevel.
//     Peaks are the local maxima within 60 dB of the frame's strongest, within
//     30 dB of the strongest bin around them (this drops the window's side
//     lobes) and 3 dB above the median of the bins around them, 15 dB from 1 kHz
//     up where cymbals hiss (a partial stands out of noise; noise's own maxima
//     do not); each is placed by a parabola through the log magnitudes.
//  3. Whitening: the magnitudes are divided among 30 triangular bands on a
//     critical-band scale; every peak is weighed by its band's RMS to the power
//     0.33 - 1, so loud low partials do not hide the rest.
//  4. Every note from E1 to C7 is a candidate; its salience is the sum over its
//     harmonics (up to 20, below 5 kHz) of the strongest whitened peak within
//     half a semitone, weighted by (f0 + 52) / (m f0 + 320). A candidate needs a
//     peak at its own fundamental, down to 60 dB below its strongest partial
//     (weaker than its overtones is fine), which keeps a chord from being heard
//     as the note an octave below it.
//  5. The most salient note is taken; its partials are cancelled from the
//     whitened peaks, each by at most the mean of its two neighbouring harmonics
//     (the one neighbour at either end), so that a partial shared with another
//     note keeps that note's part; then the next note is sought. The search stops
//     when the sum of saliences over j^0.5 no longer grows (j notes found), or
//     after kMaxNotes. A note given by the last Run, and found by the search
//     itself within the last two, then goes on while its salience in what is left
//     is a fifth of the mean of the notes found (a held note that a louder one
//     briefly outweighs).
//  6. What is not a note is dropped: below 200 Hz, a note without an overtone
//     within 20 dB of its fundamental (a kick's or a tom's ring); a note on the
//     third or a higher partial of a louder note (up to 3 % sharp, as a stiff
//     string's run), when it is 8 dB quieter or has no overtone of its own (a
//     partial of that note standing out); a note whose low partials are 4 dB
//     weaker in the newer half of the block than in the older (each half
//     transformed alone) is dying away after being let go.
// A note's level is the power sum of the unwhitened parts of the partials it
// was given, in decibels of full scale; notes more than 13 dB below the loudest
// are dropped. A block not filled to kBlock samples is windowed and split over
// the samples it has. Sample rates below 8000 Hz give no notes. Owns its FFTW
// plans and scratch, made once; one analysis per thread and per stream (it
// remembers the notes of the last Run).
#include <array>
#include <cstdint>

struct fftwf_plan_s;

struct FoundNote {
    int note = 0;          // MIDI note number, A4 = 69 = 440 Hz
    double frequency = 0;  // fundamental from the partials, Hz
    double level = 0;      // decibels of full scale (a full-scale sine is 0)
};

class NoteAnalysis {
public:
    static constexpr int kBlock = 4096;
    static constexpr int kFftSize = 8192;
    static constexpr int kMaxNotes = 8;
    static constexpr int kLowNote = 28;   // E1
    static constexpr int kHighNote = 96;  // C7
    static constexpr int kMaxHarmonics = 20;
    static constexpr int kMaxPeaks = 400;
    static constexpr int kCandidates = kHighNote - kLowNote + 1;

    NoteAnalysis();
    ~NoteAnalysis();
    NoteAnalysis(const NoteAnalysis&) = delete;
    NoteAnalysis& operator=(const NoteAnalysis&) = delete;

    // The samples to analyse, full scale +-1; fill all kBlock of them (zeros
    // after a short block) before Run.
    float* Input() { return input_; }

    // The notes of Input() at the sample rate, loudest first, into out (room for
    // kMaxNotes); returns their count. frames: how many of the samples were
    // filled (the rest zeros).
    int Run(double sampleRate, FoundNote* out, int frames = kBlock);

    // The level of the drums (the percussive part) of the last Run, in decibels
    // of full scale; -120 when there was none.
    double PercussiveLevel() const { return percussiveLevel_; }

private:
    struct Peak {
        double frequency;
        double amplitude;  // unwhitened, full scale 1
        double whitened;
    };
    static constexpr int kShort = 512;  // the short spectra of the harmonic-percussive split
    static constexpr int kShortHop = 256;
    static constexpr int kShortFrames = (kBlock - kShort) / kShortHop + 1;
    static constexpr int kShortBins = kShort / 2 + 1;

    // The stages of Run, in order.
    void Transform();  // power_ with the drums taken out, floor_, the percussive level
    void SplitPercussion();
    void TransformHalves();
    // The power of the newer half of the block over the older one's at the
    // given partials.
    double Fading(const int* at, int count, double sampleRate) const;
    int FindPeaks(double sampleRate);
    void Whiten(double sampleRate);
    void PlaceHarmonics(double sampleRate);  // range_, harmonics_, voiced_
    int Estimate(double sampleRate, FoundNote* found, bool* lone);
    // Takes candidate c as a note: cancels its partials, and gives it unless it is
    // a drum's ring or dying away.
    bool Take(int c, double sampleRate, FoundNote* found, bool* lone);
    static int Prune(FoundNote* found, bool* lone, int count, FoundNote* out);
    int StrongestIn(const std::array<int16_t, 2>& range) const;
    double Salience(int candidate) const;

    float* input_ = nullptr;
    float* windowed_ = nullptr;
    void* output_ = nullptr;  // fftwf_complex[kFftSize / 2 + 1]
    fftwf_plan_s* plan_ = nullptr;
    float* shortIn_ = nullptr;
    void* shortOut_ = nullptr;  // fftwf_complex[kShortBins]
    fftwf_plan_s* shortPlan_ = nullptr;
    // The block's two halves, each transformed alone: whether a note fades.
    static constexpr int kHalfBlock = kBlock / 2;
    static constexpr int kHalfBins = kHalfBlock / 2 + 1;
    float* halfIn_ = nullptr;
    void* halfOut_ = nullptr;  // fftwf_complex[kHalfBins]
    fftwf_plan_s* halfPlan_ = nullptr;
    float halfWindow_[kHalfBlock]{};
    float halves_[2][kHalfBins]{};  // power, the older half first
    int filled_ = kBlock;           // how many of the block's samples were filled
    float window_[kBlock]{};
    float shortWindow_[kShort]{};
    float shortPower_[kShortFrames][kShortBins]{};
    float harmonicShare_[kShortBins]{};
    double percussiveLevel_ = -120;
    float power_[kFftSize / 2 + 1]{};
    static constexpr int kFloorStep = 32;
    static constexpr int kFloors = kFftSize / 2 / kFloorStep + 1;
    float floor_[kFloors]{};
    Peak peaks_[kMaxPeaks]{};
    double residual_[kMaxPeaks]{};
    int peakCount_ = 0;
    // Per candidate note: where each harmonic's peaks lie in peaks_ (first, end),
    // how many harmonics it has below the top, whether it may still be taken.
    std::array<std::array<std::array<int16_t, 2>, kMaxHarmonics>, kCandidates> range_{};
    int harmonics_[kCandidates]{};
    bool voiced_[kCandidates]{};
    bool held_[kCandidates]{};  // the notes given by the last Run
    int since_[kCandidates]{};  // Runs since each note was last found by the search itself
};
