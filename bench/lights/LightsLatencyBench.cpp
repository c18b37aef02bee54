// Sound to light latency: a click track (a 600 ms note of 1 kHz every two
// seconds) is recorded by the program's live input plug-in through SDL's disk
// audio driver, which hands the samples over at the pace of time as a sound
// card does. A watcher notes when each click's first sample has reached the
// program; the analysis clock runs at the music panel's period and hands each
// frame's voices to the lights' sender, as the program does; a receiver on
// the loopback notes when the first sACN packet with the first fixture lit
// arrives. Prints, per period, the latency from arrival to packet against the
// goal of one period and 15 ms.
//   LightsLatencyBench [CLICKS]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HearingThreshold.h"
#include "HostAnalysisSource.h"
#include "LightSender.h"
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
        (std::filesystem::temp_directory_path() / ("tintonia-light-clicks-" + std::to_string(::getpid()) + ".raw"))
            .string();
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

// Each analysis frame's voices go to the lights, as the music panel hands them on.
class LightsSink : public AnalysisSink {
public:
    explicit LightsSink(LightSender& sender) : sender_(sender) { }
    void OnVoices(const MusicVoice* voices, int count) override { sender_.Show(VoicesFrame(voices, count, 4)); }

private:
    LightSender& sender_;
};

// A UDP socket on the loopback noting when a packet first lights fixture 1
// (its dimmer) after packets that left it dark.
class Receiver {
public:
    Receiver()
    {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~Receiver()
    {
        done_ = true;
        thread_.join();
        close(fd_);
    }
    int Port() const { return port_; }
    std::vector<Clock::time_point> Lit()
    {
        std::lock_guard guard(lock_);
        return lit_;
    }

private:
    void Run()
    {
        bool wasLit = false;
        uint8_t packet[1024];
        while (!done_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = recv(fd_, packet, sizeof packet, 0);
            const auto now = Clock::now();
            if (n <= 126)
                continue;
            const bool lit = packet[126] > 0;
            if (lit && !wasLit) {
                std::lock_guard guard(lock_);
                lit_.push_back(now);
            }
            wasLit = lit;
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> done_{false};
    std::thread thread_;
    std::mutex lock_;
    std::vector<Clock::time_point> lit_;
};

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
    Receiver receiver;
    LightSettings settings;
    settings.host = "127.0.0.1";
    settings.port = receiver.Port();
    settings.layout = FixtureLayout::DimmerRgb;
    settings.feed = LightFeed::Music;
    LightSender sender(settings);
    CMusicAnalyser analyser;
    analyser.SetThreshold(threshold.data(), int(threshold.size()));
    HostAnalysisSource source(input);
    LightsSink sink(sender);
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
    const auto start = Clock::now();
    for (int tick = 1; Clock::now() - start < std::chrono::seconds((clicks + 1) * kSpacing); ++tick) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(tick * periodMs));
        analyser.Analyse(1, source, sink);
    }
    done = true;
    watcher.join();
    sender.Stop();
    input.UnloadAll();
    tna::UnregisterWindow(window);

    const std::vector<Clock::time_point> lit = receiver.Lit();
    std::vector<double> latencies;
    for (const Clock::time_point a : arrived) {
        if (a == Clock::time_point::max())
            continue;
        const auto first = std::lower_bound(lit.begin(), lit.end(), a);
        if (first != lit.end() && *first - a < std::chrono::seconds(kSpacing))
            latencies.push_back(std::chrono::duration<double, std::milli>(*first - a).count());
    }
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        std::printf("period %3d ms: no click lit the lights\n", periodMs);
        return;
    }
    std::printf("period %3d ms: %zu clicks, arrival to packet median %.1f ms, worst %.1f ms (goal %d ms)\n", periodMs,
        latencies.size(), latencies[latencies.size() / 2], latencies.back(), periodMs + 15);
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
