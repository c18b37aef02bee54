// One analysis frame of 16-bit stereo at 44.1 kHz: two 2048-point spectra,
// two peak searches, the channel merge and the voice recogniser.
#include "MusicAnalyser.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Builds 2048 stereo frames of five tones: the left channel has equal amplitudes of 3000, and the
// right channel rises from 1000 to 4200 with a phase offset of k radians, so the two channels
// differ.
static void AnalyseStereoFrame(benchmark::State& state)
{
    std::vector<uint8_t> pcm;
    const double hz[] = {261.6, 329.6, 392.0, 523.3, 1046.5};
    for (int i = 0; i < 2048; ++i) {
        double l = 0, r = 0;
        for (int k = 0; k < 5; ++k) {
            l += 3000 * std::sin(2 * M_PI * hz[k] * i / 44100);
            r += (1000 + 800 * k) * std::sin(2 * M_PI * hz[k] * i / 44100 + k);
        }
        for (double v : {l, r}) {
            // Each sample is stored as two little-endian bytes, giving 2048 × 2 × 2 = 8192 bytes,
            // the size passed to AnalysePcm.
            const auto s = static_cast<int16_t>(std::lround(v));
            pcm.push_back(static_cast<uint8_t>(s & 0xFF));
            pcm.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
        }
    }
    // A flat threshold of 1024 zero entries, so no file is needed.
    std::vector<double> threshold(1024, 0.0);
    CMusicAnalyser analyser;
    analyser.SetThreshold(threshold.data(), 1024);
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyser.AnalysePcm(pcm.data(), 8192, 44100, 2, 16, voices));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(AnalyseStereoFrame);

// The two 2048-point spectra alone.
static void TwoSpectra(benchmark::State& state)
{
    // Fills both transforms' inputs once with fixed sines; each iteration then times only the two
    // Run calls, which write into one shared output array.
    DecibelTransform left, right;
    for (int i = 0; i < DecibelTransform::kSize; ++i) {
        left.Input()[i] = static_cast<float>(3000 * std::sin(0.0627 * i));
        right.Input()[i] = static_cast<float>(2000 * std::sin(0.0941 * i));
    }
    double out[DecibelTransform::kBins];
    for (auto _ : state) {
        left.Run(out);
        right.Run(out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(TwoSpectra);
