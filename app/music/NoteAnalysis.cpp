#include "NoteAnalysis.h"

#include <fftw3.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "DecibelTransform.h"

namespace {
constexpr int kCandidates = NoteAnalysis::kCandidates;
constexpr int kHalf = NoteAnalysis::kFftSize / 2;
constexpr double kTopHz = 5000;
constexpr double kLowHz = 30;
constexpr double kPeakSpan = 1e-6;                    // power: 60 dB below the frame's strongest
constexpr double kQuietest = 1e-12;                   // power: -120 dB of full scale
constexpr double kSideLobe = 1e-3;                    // power: 30 dB below the strongest bin around
constexpr int kSideLobeReach = 8;                     // bins of the padded transform: 4 of the block's
constexpr double kHalfSemitone = 1.0293022366434920;  // 2^(1/24)
constexpr double kAlpha = 52, kBeta = 320;            // Hz, for 93 ms frames
constexpr double kWhitening = 0.33 - 1;
constexpr double kPolyphony = 0.5;
constexpr double kFundamentalShare = 0.001;  // of the candidate's strongest partial: -60 dB
constexpr double kBelowLoudest = 13;         // dB
constexpr int kFrequencyHarmonics = 6;       // the low partials that place the fundamental
constexpr int kBands = 30;
constexpr int kSpread = 8;                // short bins either side of the percussive median
constexpr int kPercussiveStep = 4;        // short bins between the percussive medians
constexpr double kProminence = 2.0;       // power: 3 dB above the median around a peak
constexpr double kHighProminence = 31.6;  // 15 dB from kHighFrom up, where hi-hats and cymbals hiss
constexpr double kHighFrom = 1000;        // Hz
constexpr double kLowRuleHz = 200;        // below: a note needs an overtone
constexpr double kLowOvertones = 0.01;    // power: the strongest overtone within 20 dB of the fundamental
constexpr int kPartialFrom = 3;           // harmonics from the third up ...
constexpr double kPartialBelow = 8;       // ... of a note this many dB louder are its partials
constexpr double kStretch = 1.03;         // how far a stiff string's upper partials run sharp
constexpr double kWide = 0.063;           // power: -12 dB at kWideReach from a peak is a wide lobe
constexpr int kWideReach = 4;             // bins of the padded transform: 2 of the block's
constexpr double kFading = 0.4;           // power: 4 dB less in the newer half than the older
constexpr int kFadingPartials = 4;        // the low partials that tell
constexpr double kHoldShare = 0.2;        // of the mean salience of the notes found: a note named in the last block
constexpr int kHoldRuns = 2;              // goes on with this much, for this many blocks after the search last found it
constexpr double kPercussiveMargin = 4;   // power: percussive where above 4 times the harmonic part

double NoteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Centre of whitening band b, Hz: equally spaced on the critical-band scale.
double BandCentre(int b) { return 229.0 * (std::pow(10.0, (b + 1) / 21.4) - 1.0); }

struct Tables {
    std::array<double, kCandidates> f0{};
    std::array<std::array<double, NoteAnalysis::kMaxHarmonics>, kCandidates> weight{};
    std::array<double, kBands + 1> centre{};
    Tables()
    {
        for (int c = 0; c < kCandidates; ++c) {
            f0[c] = NoteHz(NoteAnalysis::kLowNote + c);
            for (int m = 0; m < NoteAnalysis::kMaxHarmonics; ++m)
                weight[c][m] = (f0[c] + kAlpha) / ((m + 1) * f0[c] + kBeta);
        }
        for (int b = 0; b <= kBands; ++b) centre[b] = BandCentre(b);
    }
};
const Tables& Table()
{
    static const Tables tables;
    return tables;
}
}  // namespace

NoteAnalysis::NoteAnalysis()
{
    std::lock_guard<std::mutex> hold(FftwPlannerLock());
    input_ = fftwf_alloc_real(kBlock);
    windowed_ = fftwf_alloc_real(kFftSize);
    auto* out = fftwf_alloc_complex(kHalf + 1);
    output_ = out;
    std::fill(input_, input_ + kBlock, 0.0f);
    std::fill(windowed_, windowed_ + kFftSize, 0.0f);
    plan_ = fftwf_plan_dft_r2c_1d(kFftSize, windowed_, out, FFTW_ESTIMATE);
    shortIn_ = fftwf_alloc_real(kShort);
    auto* shortOut = fftwf_alloc_complex(kShortBins);
    shortOut_ = shortOut;
    std::fill(shortIn_, shortIn_ + kShort, 0.0f);
    shortPlan_ = fftwf_plan_dft_r2c_1d(kShort, shortIn_, shortOut, FFTW_ESTIMATE);
    for (int i = 0; i < kBlock; ++i) window_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * M_PI * i / kBlock));
    halfIn_ = fftwf_alloc_real(kHalfBlock);
    auto* halfOut = fftwf_alloc_complex(kHalfBins);
    halfOut_ = halfOut;
    std::fill(halfIn_, halfIn_ + kHalfBlock, 0.0f);
    halfPlan_ = fftwf_plan_dft_r2c_1d(kHalfBlock, halfIn_, halfOut, FFTW_ESTIMATE);
    for (int i = 0; i < kHalfBlock; ++i)
        halfWindow_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * M_PI * i / kHalfBlock));
    for (int i = 0; i < kShort; ++i) shortWindow_[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * M_PI * i / kShort));
}

NoteAnalysis::~NoteAnalysis()
{
    std::lock_guard<std::mutex> hold(FftwPlannerLock());
    fftwf_destroy_plan(halfPlan_);
    fftwf_free(halfOut_);
    fftwf_free(halfIn_);
    fftwf_destroy_plan(shortPlan_);
    fftwf_free(shortOut_);
    fftwf_free(shortIn_);
    fftwf_destroy_plan(plan_);
    fftwf_free(output_);
    fftwf_free(windowed_);
    fftwf_free(input_);
}

void NoteAnalysis::SplitPercussion()
{
    const auto* spectrum = static_cast<const fftwf_complex*>(shortOut_);
    constexpr float kScale = 4.0f / kShort;
    // Only the short spectra within the filled samples: the zeros after a short
    // block would make every steady partial look like a burst.
    const int frames = std::clamp((filled_ - kShort) / kShortHop + 1, 1, kShortFrames);
    for (int t = 0; t < frames; ++t) {
        const float* from = input_ + t * kShortHop;
        for (int i = 0; i < kShort; ++i) shortIn_[i] = from[i] * shortWindow_[i];
        fftwf_execute(shortPlan_);
        for (int k = 0; k < kShortBins; ++k) {
            const float re = spectrum[k][0] * kScale, im = spectrum[k][1] * kScale;
            shortPower_[t][k] = re * re + im * im;
        }
    }
    // Harmonic: each bin's median over time. Percussive: each short spectrum's
    // median over the bins around.
    float harmonic[kShortBins];
    float scratch[std::max(kShortFrames, 2 * kSpread + 1)];
    for (int k = 0; k < kShortBins; ++k) {
        for (int t = 0; t < frames; ++t) scratch[t] = shortPower_[t][k];
        std::nth_element(scratch, scratch + frames / 2, scratch + frames);
        harmonic[k] = scratch[frames / 2];
    }
    double percussive = 0;
    double kept[kShortBins]{}, whole[kShortBins]{};
    constexpr int kSteps = (kShortBins - 1) / kPercussiveStep + 1;
    float across[kSteps + 1];
    for (int t = 0; t < frames; ++t) {
        for (int i = 0; i < kSteps; ++i) {
            const int k = i * kPercussiveStep;
            const int first = std::max(0, k - kSpread), last = std::min(kShortBins - 1, k + kSpread);
            const int n = last - first + 1;
            std::copy(&shortPower_[t][first], &shortPower_[t][first] + n, scratch);
            std::nth_element(scratch, scratch + n / 2, scratch + n);
            across[i] = scratch[n / 2];
        }
        across[kSteps] = across[kSteps - 1];
        for (int k = 0; k < kShortBins; ++k) {
            const int i = k / kPercussiveStep;
            const float f = static_cast<float>(k - i * kPercussiveStep) / kPercussiveStep;
            // Soft masks H^2 / (H^2 + P^2).
            const double pa = across[i] + f * (across[i + 1] - across[i]), ha = harmonic[k];
            const double p = pa * pa, h = ha * ha;
            const double share = p + h > 0 ? h / (h + p) : 1.0;
            kept[k] += share * shortPower_[t][k];
            whole[k] += shortPower_[t][k];
            // The drums' level counts only what is clearly percussive.
            if (p > kPercussiveMargin * h)
                percussive += shortPower_[t][k];
        }
    }
    for (int k = 0; k < kShortBins; ++k)
        harmonicShare_[k] = whole[k] > 0 ? static_cast<float>(kept[k] / whole[k]) : 1.0f;
    // The window's power gain (3/8) is counted so that noise reads its mean power.
    percussive /= frames * (3.0 / 8.0) * kShort / 4.0;
    percussiveLevel_ = percussive > kQuietest ? 10 * std::log10(percussive) : -120.0;
}

void NoteAnalysis::TransformHalves()
{
    const auto* spectrum = static_cast<const fftwf_complex*>(halfOut_);
    for (int half = 0; half < 2; ++half) {
        const float* from = input_ + half * kHalfBlock;
        for (int i = 0; i < kHalfBlock; ++i) halfIn_[i] = from[i] * halfWindow_[i];
        fftwf_execute(halfPlan_);
        for (int k = 0; k < kHalfBins; ++k)
            halves_[half][k] = spectrum[k][0] * spectrum[k][0] + spectrum[k][1] * spectrum[k][1];
    }
}

double NoteAnalysis::Fading(const int* at, int count, double sampleRate) const
{
    const double binHz = sampleRate / kHalfBlock;
    double older = 0, newer = 0;
    for (int m = 0; m < count; ++m) {
        if (at[m] < 0)
            continue;
        const int k = static_cast<int>(std::lround(peaks_[at[m]].frequency / binHz));
        if (k < 1 || k + 1 >= kHalfBins)
            continue;
        older += std::max({halves_[0][k - 1], halves_[0][k], halves_[0][k + 1]});
        newer += std::max({halves_[1][k - 1], halves_[1][k], halves_[1][k + 1]});
    }
    return older > 0 ? newer / older : 1.0;
}

int NoteAnalysis::FindPeaks(double sampleRate)
{
    const double binHz = sampleRate / kFftSize;
    const int low = std::max(2, static_cast<int>(kLowHz / binHz));
    const int top = std::min(kHalf - 2, static_cast<int>(kTopHz / binHz) + 1);
    float strongest = 0;
    for (int k = low; k <= top; ++k) strongest = std::max(strongest, power_[k]);
    const double floor = std::max(strongest * kPeakSpan, kQuietest);
    // A shorter window's lobes are wider by as much.
    const int stretch = std::clamp(kBlock / std::max(filled_, 1), 1, 8);
    const int sideLobeReach = kSideLobeReach * stretch, wideReach = kWideReach * stretch;
    int n = 0;
    for (int k = low; k <= top && n < kMaxPeaks; ++k) {
        const double p = power_[k];
        if (p <= floor || p <= power_[k - 1] || p < power_[k + 1])
            continue;
        if (p < floor_[(k + kFloorStep / 2) / kFloorStep] * (k * binHz >= kHighFrom ? kHighProminence : kProminence))
            continue;
        float nearby = 0;
        for (int j = std::max(0, k - sideLobeReach); j <= std::min(kHalf, k + sideLobeReach); ++j)
            nearby = std::max(nearby, power_[j]);
        // A partial's main lobe is narrow; a short burst of noise makes a wide one.
        if (k >= wideReach && k + wideReach <= kHalf &&
            std::min(power_[k - wideReach], power_[k + wideReach]) > p * kWide)
            continue;
        if (p < nearby * kSideLobe)
            continue;
        // A parabola through the three log powers places the peak between bins.
        const double a = std::log(power_[k - 1] + 1e-30), b = std::log(p), c = std::log(power_[k + 1] + 1e-30);
        const double curve = a - 2 * b + c;
        const double offset = curve < 0 ? std::clamp(0.5 * (a - c) / curve, -0.5, 0.5) : 0.0;
        const double logPower = b - 0.25 * (a - c) * offset;
        peaks_[n++] = Peak{(k + offset) * binHz, std::exp(0.5 * logPower), 0};
    }
    return n;
}

void NoteAnalysis::Whiten(double sampleRate)
{
    const Tables& t = Table();
    const double binHz = sampleRate / kFftSize;
    double gain[kBands];
    for (int b = 0; b < kBands; ++b) {
        const double lowHz = b == 0 ? 0.0 : t.centre[b - 1], mid = t.centre[b], highHz = t.centre[b + 1];
        const int first = std::max(1, static_cast<int>(std::ceil(lowHz / binHz)));
        const int last = std::min(kHalf, static_cast<int>(highHz / binHz));
        double sum = 0, weights = 0;
        for (int k = first; k <= last; ++k) {
            const double hz = k * binHz;
            const double h = hz <= mid ? (hz - lowHz) / (mid - lowHz) : (highHz - hz) / (highHz - mid);
            sum += h * power_[k];
            weights += h;
        }
        const double rms = weights > 0 ? std::sqrt(sum / weights) : 0.0;
        gain[b] = std::pow(rms + 1e-7, kWhitening);
    }
    for (int i = 0; i < peakCount_; ++i) {
        Peak& p = peaks_[i];
        double g = gain[kBands - 1];
        if (p.frequency <= t.centre[0]) {
            g = gain[0];
        } else {
            for (int b = 0; b + 1 < kBands; ++b) {
                if (p.frequency < t.centre[b + 1]) {
                    const double f = (p.frequency - t.centre[b]) / (t.centre[b + 1] - t.centre[b]);
                    g = gain[b] + f * (gain[b + 1] - gain[b]);
                    break;
                }
            }
        }
        p.whitened = p.amplitude * g;
        residual_[i] = p.whitened;
    }
}

void NoteAnalysis::Transform()
{
    // A short block is windowed over its own samples: a window cut off at its
    // middle would smear every partial into a wide lobe.
    if (filled_ == kBlock) {
        for (int i = 0; i < kBlock; ++i) windowed_[i] = input_[i] * window_[i];
    } else {
        for (int i = 0; i < filled_; ++i)
            windowed_[i] = input_[i] * static_cast<float>(0.5 - 0.5 * std::cos(2 * M_PI * i / filled_));
        std::fill(windowed_ + filled_, windowed_ + kBlock, 0.0f);
    }
    fftwf_execute(plan_);
    // The Hann window sums to half its length: a sine of peak amplitude A gives
    // a magnitude of A length / 4.
    const auto* spectrum = static_cast<const fftwf_complex*>(output_);
    const float kScale = 4.0f / static_cast<float>(std::max(filled_, 1));
    SplitPercussion();
    TransformHalves();
    for (int k = 0; k <= kHalf; ++k) {
        const float re = spectrum[k][0] * kScale, im = spectrum[k][1] * kScale;
        power_[k] = re * re + im * im;
    }
    // What lies around each bin, before the drums are taken out: medians of
    // 2 kFloorStep bins every kFloorStep. A peak the split has weakened must
    // stand out of the noise it came with.
    float scratch[2 * kFloorStep];
    for (int f = 0; f < kFloors; ++f) {
        const int first = std::max(0, f * kFloorStep - kFloorStep);
        const int last = std::min(kHalf, first + 2 * kFloorStep);
        const int n = last - first;
        std::copy(power_ + first, power_ + last, scratch);
        std::nth_element(scratch, scratch + n / 2, scratch + n);
        floor_[f] = scratch[n / 2];
    }
    // Each long bin keeps the harmonic share of the short bin it falls in
    // (interpolated between short bins' centres).
    constexpr int kPerShort = kFftSize / kShort;
    for (int k = 0; k <= kHalf; ++k) {
        const int s = std::min(k / kPerShort, kShortBins - 2);
        const float f = static_cast<float>(k - s * kPerShort) / kPerShort;
        power_[k] *= harmonicShare_[s] + f * (harmonicShare_[s + 1] - harmonicShare_[s]);
    }
}

void NoteAnalysis::PlaceHarmonics(double sampleRate)
{
    // Each candidate's harmonics as ranges of the peak list (which runs up in
    // frequency): half a semitone either side, less where harmonics crowd.
    const Tables& t = Table();
    const double limit = std::min(kTopHz, sampleRate * 0.475);
    auto lowerBound = [this](double hz) {
        return static_cast<int16_t>(std::lower_bound(peaks_, peaks_ + peakCount_, hz, [](const Peak& p, double f) {
            return p.frequency < f;
        }) - peaks_);
    };
    for (int c = 0; c < kCandidates; ++c) {
        const double f0 = t.f0[c];
        int h = 0;
        double strongest = 0, fundamental = 0;
        for (; h < kMaxHarmonics && (h + 1) * f0 * kHalfSemitone < limit; ++h) {
            const double centre = (h + 1) * f0;
            const double reach = std::min(centre * (kHalfSemitone - 1), 0.45 * f0);
            range_[c][h] = {lowerBound(centre - reach), lowerBound(centre + reach)};
            for (int p = range_[c][h][0]; p < range_[c][h][1]; ++p) {
                strongest = std::max(strongest, peaks_[p].amplitude);
                if (h == 0)
                    fundamental = std::max(fundamental, peaks_[p].amplitude);
            }
        }
        harmonics_[c] = h;
        voiced_[c] = h > 0 && fundamental > 0 && fundamental >= strongest * kFundamentalShare;
    }
}

int NoteAnalysis::StrongestIn(const std::array<int16_t, 2>& r) const
{
    int best = -1;
    for (int p = r[0]; p < r[1]; ++p)
        if (residual_[p] > 0 && (best < 0 || residual_[p] > residual_[best]))
            best = p;
    return best;
}

double NoteAnalysis::Salience(int c) const
{
    const Tables& t = Table();
    double s = 0;
    for (int h = 0; h < harmonics_[c]; ++h) {
        const int p = StrongestIn(range_[c][h]);
        if (p >= 0)
            s += t.weight[c][h] * residual_[p];
    }
    return s;
}

bool NoteAnalysis::Take(int best, double sampleRate, FoundNote* found, bool* lone)
{
    const Tables& t = Table();
    voiced_[best] = false;
    // Cancel the note's partials, each by at most what its neighbours predict (their
    // mean; the one neighbour at either end), so that a partial shared with another
    // note keeps that note's part.
    int at[kMaxHarmonics];
    double part[kMaxHarmonics];
    const int h = harmonics_[best];
    for (int m = 0; m < h; ++m) {
        at[m] = StrongestIn(range_[best][m]);
        part[m] = at[m] >= 0 ? residual_[at[m]] : 0.0;
    }
    double power = 0, weighted = 0, weights = 0, firstPower = 0, overtones = 0;
    for (int m = 0; m < h; ++m) {
        if (at[m] < 0)
            continue;
        const double below = m > 0 ? part[m - 1] : 0.0, above = m + 1 < h ? part[m + 1] : 0.0;
        const double neighbour = m > 0 && m + 1 < h ? (below + above) / 2 : std::max(below, above);
        const double own = std::min(part[m], neighbour > 0 ? neighbour : part[m]);
        const Peak& p = peaks_[at[m]];
        const double unwhitened = own * p.amplitude / p.whitened;
        power += unwhitened * unwhitened;
        if (m == 0)
            firstPower = unwhitened * unwhitened;
        else if (m < kFrequencyHarmonics)
            overtones = std::max(overtones, unwhitened * unwhitened);
        if (m < kFrequencyHarmonics)
            weighted += own * p.frequency / (m + 1), weights += own;
        residual_[at[m]] = std::max(0.0, residual_[at[m]] - own);
    }
    if (power <= 0 || weights <= 0)
        return false;
    // A low sine without overtones is a drum's ring (a kick, a tom), not a note.
    const bool alone = overtones < firstPower * kLowOvertones;
    if (t.f0[best] < kLowRuleHz && alone)
        return false;
    // A note dying away through the block has been let go: its release, no note.
    if (filled_ == kBlock && Fading(at, std::min(h, kFadingPartials), sampleRate) < kFading)
        return false;
    *lone = alone;
    // The summed squares of the partials' peak amplitudes: a full-scale sine
    // reads 0 dB.
    *found = FoundNote{kLowNote + best, weighted / weights, 10 * std::log10(power)};
    return true;
}

int NoteAnalysis::Estimate(double sampleRate, FoundNote* found, bool* lone)
{
    int count = 0, taken = 0;
    double saliences = 0, score = 0;
    bool sought[kCandidates]{};
    for (int j = 1; j <= kMaxNotes; ++j) {
        int best = -1;
        double bestSalience = 0;
        for (int c = 0; c < kCandidates; ++c) {
            if (!voiced_[c])
                continue;
            const double s = Salience(c);
            if (s > bestSalience)
                bestSalience = s, best = c;
        }
        if (best < 0)
            break;
        const double nextScore = (saliences + bestSalience) / std::pow(j, kPolyphony);
        if (nextScore <= score)
            break;
        score = nextScore;
        saliences += bestSalience;
        ++taken;
        sought[best] = true;
        if (Take(best, sampleRate, found + count, lone + count))
            ++count;
        else
            sought[best] = false;
    }
    // A note named in the last block goes on while its partials still stand out
    // of what is left, by less than a new note needs.
    const double hold = taken > 0 ? kHoldShare * saliences / taken : 0.0;
    while (count < kMaxNotes && hold > 0) {
        int best = -1;
        double bestSalience = hold;
        for (int c = 0; c < kCandidates; ++c) {
            if (!voiced_[c] || !held_[c] || since_[c] >= kHoldRuns)
                continue;
            const double s = Salience(c);
            if (s >= bestSalience)
                bestSalience = s, best = c;
        }
        if (best < 0)
            break;
        if (Take(best, sampleRate, found + count, lone + count))
            ++count;
    }
    for (int c = 0; c < kCandidates; ++c) since_[c] = sought[c] ? 0 : std::min(since_[c] + 1, 1000);
    return count;
}

int NoteAnalysis::Prune(FoundNote* found, bool* lone, int count, FoundNote* out)
{
    // Loudest first (a handful of notes: insertion).
    for (int i = 1; i < count; ++i)
        for (int k = i; k > 0 && found[k].level > found[k - 1].level; --k)
            std::swap(found[k], found[k - 1]), std::swap(lone[k], lone[k - 1]);
    // A note on a partial of a clearly louder one is that partial, standing out.
    auto onPartial = [&](int i) {
        for (int j = 0; j < i; ++j) {
            const double ratio = found[i].frequency / found[j].frequency;
            const double m = std::round(ratio);
            if (m >= kPartialFrom && (lone[i] || found[i].level < found[j].level - kPartialBelow) &&
                ratio > m / kHalfSemitone && ratio < m * kHalfSemitone * kStretch)
                return true;
        }
        return false;
    };
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (found[i].level >= found[0].level - kBelowLoudest && !onPartial(i))
            out[kept++] = found[i];
    return kept;
}

int NoteAnalysis::Run(double sampleRate, FoundNote* out, int frames)
{
    filled_ = std::clamp(frames, 0, kBlock);
    percussiveLevel_ = -120;
    peakCount_ = 0;
    if (sampleRate >= 8000 && std::isfinite(sampleRate)) {
        Transform();
        peakCount_ = FindPeaks(sampleRate);
    }
    if (peakCount_ == 0) {
        std::fill(std::begin(held_), std::end(held_), false);
        return 0;
    }
    Whiten(sampleRate);
    PlaceHarmonics(sampleRate);
    FoundNote found[kMaxNotes];
    bool lone[kMaxNotes];  // no overtone within kLowOvertones of the fundamental
    const int count = Estimate(sampleRate, found, lone);
    const int kept = Prune(found, lone, count, out);
    std::fill(std::begin(held_), std::end(held_), false);
    for (int i = 0; i < kept; ++i) held_[out[i].note - kLowNote] = true;
    return kept;
}
