// One analysis frame of 16-bit stereo at 44.1 kHz with the Notes analysis: a
// chord of three harmonic tones over a bass note, a whole block of 4096 frames.
#include "MusicAnalyser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

static void AnalyseNotesFrame(benchmark::State& state)
{
    std::vector<uint8_t> pcm;
    const double hz[] = {65.4, 261.6, 329.6, 392.0};
    for (int i = 0; i < 4096; ++i) {
        double l = 0, r = 0;
        for (int k = 0; k < 4; ++k) {
            for (int m = 1; m <= 10; ++m) {
                const double s = 2000.0 / m * std::sin(2 * M_PI * hz[k] * m * i / 44100);
                l += s;
                r += (k % 2 ? 0.6 : 1.0) * s;
            }
        }
        for (double v : {l, r}) {
            const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -32767.0, 32767.0)));
            pcm.push_back(static_cast<uint8_t>(s & 0xFF));
            pcm.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
        }
    }
    CMusicAnalyser analyser;
    analyser.SetAnalysis(MusicAnalysis::Notes);
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    for (auto _ : state) {
        benchmark::DoNotOptimize(analyser.AnalysePcm(pcm.data(), 16384, 44100, 2, 16, voices));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(AnalyseNotesFrame);
