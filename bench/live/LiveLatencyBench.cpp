// Live input latency: a click track (a 600 ms note of 1 kHz every two seconds,
// long enough to be sounding at the next tick of the slowest clock) is
// recorded by the program's live input plug-in, loaded by the program's host,
// through SDL's disk audio driver, which hands the samples over at
// the pace of time, one 512-frame block after another, as a sound card does.
// A watcher notes when each click's first sample has reached the program; the
// analysis clock runs at the music panel's period and pulls the newest 2048
// frames, as the panel does; a click's column is the first frame with a voice
// near 1 kHz. Prints, per period, the latency from arrival to column (the
// device's own block, 11.6 ms at 44.1 kHz, comes on top).
//   LiveLatencyBench [CLICKS]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "HearingThreshold.h"
#include "HostAnalysisSource.h"
#include "MusicAnalyser.h"
#include "PlugInHost.h"
#include "WindowMessage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr int kSpacing = 2;                   // seconds from click to click
constexpr int kClickFrames = kRate * 6 / 10;  // each sounds for 600 ms

std::string WriteClickTrack(int clicks)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tintonia-clicks-" + std::to_string(::getpid()) + ".raw")).string();
    std::vector<std::int16_t> samples;
    for (int click = 0; click < clicks + 1; ++click)
        for (int i = 0; i < kRate * kSpacing; ++i) {
            const double v = i < kClickFrames && click > 0 ? 16000 * std::sin(2 * M_PI * 1000.0 * i / kRate) : 0;
            samples.push_back(std::int16_t(std::lround(v)));
            samples.push_back(std::int16_t(std::lround(v)));
        }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
    return path;
}

class Sink : public AnalysisSink {
public:
    bool click = false;
    void OnVoices(const MusicVoice* voices, int count) override
    {
        click =
            std::any_of(voices, voices + count, [](const MusicVoice& v) { return std::abs(v.frequency - 1000) < 30; });
    }
};

// The host's notifications go nowhere: the bench asks for the state it needs.
class Quiet : public tna::MessageTarget {
public:
    LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }
};

std::string SetupFolder() { return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "SetUp").string(); }

void Measure(int periodMs, int clicks, const std::vector<double>& threshold)
{
    Quiet quiet;
    const HWND window = tna::RegisterWindow(&quiet);
    PlugInHost input;
    input.Init(window, 20, 47040, "");
    if (!input.OpenLive(kSourcePcmNoFile, "")) {
        std::fprintf(stderr, "no live input: %s\n", input.ErrorText().c_str());
        std::exit(1);
    }
    CMusicAnalyser analyser;
    analyser.SetThreshold(threshold.data(), int(threshold.size()));
    HostAnalysisSource source(input);
    Sink sink;
    std::vector<Clock::time_point> arrived(std::size_t(clicks), Clock::time_point::max());
    std::atomic<bool> done{false};
    input.Play();
    const std::uint32_t bytesPerSecond = input.GetSampleRate() * input.GetChannels() * input.GetBitsPerSample() / 8;
    std::thread watcher([&] {
        while (!done) {
            const std::uint64_t position = input.GetPosition();
            const auto now = Clock::now();
            for (int c = 0; c < clicks; ++c)
                if (arrived[std::size_t(c)] == Clock::time_point::max() &&
                    position > std::uint64_t(c + 1) * kSpacing * bytesPerSecond)
                    arrived[std::size_t(c)] = now;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::vector<double> latencies;
    const auto start = Clock::now();
    bool before = false;
    for (int tick = 1; Clock::now() - start < std::chrono::seconds((clicks + 1) * kSpacing); ++tick) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(tick * periodMs));
        analyser.Analyse(1, source, sink);
        if (sink.click && !before) {
            const auto now = Clock::now();
            const int c = int(input.GetPosition() / bytesPerSecond / kSpacing) - 1;
            if (c >= 0 && c < clicks && arrived[std::size_t(c)] != Clock::time_point::max())
                latencies.push_back(std::chrono::duration<double, std::milli>(now - arrived[std::size_t(c)]).count());
        }
        before = sink.click;
    }
    done = true;
    watcher.join();
    input.UnloadAll();
    tna::UnregisterWindow(window);
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        std::printf("period %3d ms: no click was seen\n", periodMs);
        return;
    }
    std::printf("period %3d ms: %zu clicks, arrival to column median %.1f ms, worst %.1f ms (goal %d ms)\n", periodMs,
        latencies.size(), latencies[latencies.size() / 2], latencies.back(), 60 + periodMs);
}

}  // namespace

int main(int argc, char** argv)
{
    const int clicks = argc > 1 ? std::max(2, std::atoi(argv[1])) : 8;
    std::vector<double> threshold;
    if (FileResult r = ReadAthFile(SetupFolder() + "/ath.dat", threshold); !r) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        return 1;
    }
    const std::string track = WriteClickTrack(clicks);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILEIN", track.c_str(), 1);
    for (int period : {100, 300, 500}) Measure(period, clicks, threshold);
    std::filesystem::remove(track);
    return 0;
}
