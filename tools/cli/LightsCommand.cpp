// tintonia-cli lights --to TARGET ...: the colours of a scheme, of a sound file's
// analysis or of a live input out to the lights over sACN, Art-Net or OSC, by
// the same sender the program's Lights dialog drives.
#include "CliCommand.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "AnalysisOption.h"
#include "CliSources.h"
#include "HearingThreshold.h"
#include "HostAnalysisSource.h"
#include "LightSender.h"
#include "MusicAnalyser.h"
#include "MusicPanelRules.h"
#include "SoundPcm.h"

namespace {

const char kUsage[] =
    "lights --to TARGET [--start CHANNEL] [--layout rgb|rgbw|drgb] [--fixtures N] (--scheme '#RRGGBB,...' | --from "
    "SOUND [--analysis classic|notes] | --listen [--device NAME]) [--seconds N]   sends colours to lights: the "
    "scheme's, or each analysis frame's voices loudest first (up to 12 fixtures); TARGET is sacn:HOST[:UNIVERSE] "
    "(port 5568; no HOST: the universe's multicast group), artnet:HOST[:UNIVERSE] (port 6454) or osc:HOST:PORT, "
    "universe 1 unless given; --from plays the file's analysis at real-time pace, silently; --seconds ends it "
    "(fractions allowed), else the sound's end or Ctrl-C";

using Clock = std::chrono::steady_clock;

// Written only by OnInterrupt. volatile sig_atomic_t is the type a signal handler may set and the
// waiting loops may read.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// The whole text must be a finite number above 0 and at most a day: "1.5" passes, while "0",
// "inf", "2s" and "" fail.
bool ParseSeconds(const char* text, double& seconds)
{
    char* end = nullptr;
    seconds = std::strtod(text, &end);
    return end != text && *end == 0 && std::isfinite(seconds) && seconds > 0 && seconds <= 86400;
}

// "#RRGGBB,..." as packed 0x00BBGGRR colours; false for anything else.
bool ParseScheme(const char* text, std::vector<uint32_t>& colours)
{
    // Items run up to each comma and past the last one, so an empty list or a trailing comma gives
    // an empty item and false. Each item, with an optional '#', must be six hex digits. "#FF8000"
    // reads 0xFF8000 and is stored as 0x000080FF, with red moved to the low byte. One to seven
    // colours are accepted.
    std::string list = text;
    std::size_t at = 0;
    while (at <= list.size()) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos)
            comma = list.size();
        std::string item = list.substr(at, comma - at);
        if (!item.empty() && item[0] == '#')
            item.erase(0, 1);
        if (item.size() != 6 || item.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        const auto rgb = static_cast<uint32_t>(std::strtoul(item.c_str(), nullptr, 16));
        colours.push_back((rgb >> 16) | (rgb & 0xff00) | ((rgb & 0xff) << 16));
        at = comma + 1;
    }
    return colours.size() >= 1 && colours.size() <= 7;
}

// Says on stderr when the sender's problem changes, never once per packet.
class ProblemReporter {
public:
    explicit ProblemReporter(const LightSender& sender) : sender_(sender) { }
    // shown_ starts empty, so nothing is printed while the sender has had no problem. A problem
    // that clears prints "sending again" once.
    void Check()
    {
        const std::string problem = sender_.Problem();
        if (problem == shown_)
            return;
        if (problem.empty())
            std::fprintf(stderr, "lights: sending again\n");
        else
            std::fprintf(stderr, "lights: %s\n", problem.c_str());
        shown_ = problem;
    }

private:
    const LightSender& sender_;
    std::string shown_;
};

// end is Clock::time_point::max() when --seconds was not given, so then only an interrupt stops
// Going().
struct Run {
    LightSender& sender;
    ProblemReporter& reporter;
    Clock::time_point end;
    bool Going() const { return !interrupted && Clock::now() < end; }
    // Waits until `when` or the end, reporting problems meanwhile; false at the end.
    bool WaitUntil(Clock::time_point when)
    {
        // Sleeps in slices of at most 100 ms, so Ctrl-C, the end and sender problems are noticed
        // within that time even when `when` is far off or max().
        while (Going()) {
            reporter.Check();
            const auto next = std::min({when, end, Clock::now() + std::chrono::milliseconds(100)});
            std::this_thread::sleep_until(next);
            // Reaching `when` still returns false if it lies at or past the end, so the caller
            // does not act on a tick after it.
            if (Clock::now() >= when)
                return Going();
        }
        return false;
    }
};

int PlayPcm(Run& run, const SoundPcm& pcm, MusicAnalysis analysis, CMusicAnalyser& analyser, int fixtures)
{
    // A zero frame size or rate would break the position arithmetic, so nothing is played and the
    // result is 1.
    const int frameBytes = pcm.layout.FrameBytes();
    const double bytesPerSecond = static_cast<double>(pcm.rate) * frameBytes;
    if (frameBytes == 0 || bytesPerSecond <= 0)
        return 1;
    // pull is the number of bytes each tick analyses; it depends on the layout and the analysis
    // kind.
    const int pull = CMusicAnalyser::PullBytes(pcm.layout, analysis);
    const auto total = static_cast<int64_t>(pcm.bytes.size());
    const auto start = Clock::now();
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    // The panel's timer: each tick analyses the pull before the play position.
    for (int64_t tick = 1;; ++tick) {
        // Positions follow the clock, not any audio output: at 44100 Hz with 4-byte frames, a tick
        // at 0.5 s lands on byte 88200. Playing ends once a tick's position passes the data.
        const double seconds = static_cast<double>(tick) * MusicPanelRules::kStartTimerMs / 1000.0;
        int64_t position = static_cast<int64_t>(seconds * bytesPerSecond);
        if (position > total)
            break;
        // Waits first, so each tick is analysed at its real time; an interrupt or --seconds ends
        // the loop.
        if (!run.WaitUntil(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))))
            break;
        // Rounded down to a multiple of half a pull, then of the frame: with a pull of 4096 and
        // 4-byte frames, 10000 becomes 8192. Ticks before a whole pull has played are skipped. The
        // analysed window is the pull bytes just before the position.
        position -= position % (pull / 2);
        position -= position % frameBytes;
        if (position < pull)
            continue;
        const int count = analyser.AnalysePcm(pcm.bytes.data() + position - pull, pull, pcm.rate, pcm.layout, voices);
        run.sender.Show(VoicesFrame(voices, count, fixtures));
    }
    return 0;
}

// Beat times are milliseconds from the start, and each beat waits for its time. Beats where
// nothing changed send nothing, and a silent beat sends a frame of zero voices.
int PlayMidi(Run& run, PlugInHost& host, CMusicAnalyser& analyser, int fixtures)
{
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    MidiBeat beat;
    const auto start = Clock::now();
    while (host.NextBeat(beat)) {
        if (!run.WaitUntil(start +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(beat.beatMs))))
            break;
        if (!beat.changed)
            continue;
        const int count = beat.sounding ? analyser.AnalyseMidi(beat.notes, voices) : 0;
        run.sender.Show(VoicesFrame(voices, count, fixtures));
    }
    return 0;
}

int Listen(Run& run, PlugInHost& host, const char* device, CMusicAnalyser& analyser, int fixtures)
{
    // Opened with the --device name, which is empty when none was given. The host's error text is
    // printed when it has one.
    if (!host.OpenLive(kSourcePcmNoFile, device)) {
        const std::string why = host.ErrorText();
        std::fprintf(stderr, "lights: %s\n", why.empty() ? "there is no live input source" : why.c_str());
        return 1;
    }
    HostAnalysisSource source(host);
    // Passes each set of voices from the analyser's callback to the sender, spread over the
    // fixtures.
    struct Sink : AnalysisSink {
        LightSender* sender;
        int fixtures;
        void OnVoices(const MusicVoice* voices, int count) override
        {
            sender->Show(VoicesFrame(voices, count, fixtures));
        }
    } sink;
    sink.sender = &run.sender;
    sink.fixtures = fixtures;
    host.Play();
    const auto start = Clock::now();
    int status = 0;
    for (long tick = 1;; ++tick) {
        // One analysis runs per panel tick, at start plus tick times kStartTimerMs. An input that
        // stops playing ends the loop with the host's error and status 1. host.Stop runs on every
        // way out of the loop.
        if (!run.WaitUntil(start + std::chrono::milliseconds(tick * MusicPanelRules::kStartTimerMs)))
            break;
        if (!host.IsPlaying()) {
            std::fprintf(stderr, "lights: %s\n", host.ErrorText().c_str());
            status = 1;
            break;
        }
        analyser.Analyse(1, source, sink);
    }
    host.Stop();
    return status;
}

int RunLights(int argc, char** argv)
{
    LightSettings settings;
    const char* target = nullptr;
    const char* sound = nullptr;
    const char* device = "";
    std::vector<uint32_t> scheme;
    bool listen = false, usage = false, haveScheme = false;
    long start = 1, fixtures = 0;
    double seconds = 0;
    MusicAnalysis analysis = MusicAnalysis::Classic;
    // Bad values and unknown arguments only set usage, so all arguments are read and then one
    // usage message is printed. --analysis is taken first by TakeAnalysisOption. An option that
    // needs a value and has none falls to the final else.
    for (int i = 0; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (TakeAnalysisOption(argc, argv, i, analysis, usage))
            continue;
        if (std::strcmp(argv[i], "--to") == 0 && hasValue) {
            target = argv[++i];
        } else if (std::strcmp(argv[i], "--start") == 0 && hasValue) {
            usage |= !ParseCount(argv[++i], 1, 512, start);
        } else if (std::strcmp(argv[i], "--layout") == 0 && hasValue) {
            const auto layout = LayoutNamed(argv[++i]);
            usage |= !layout;
            if (layout)
                settings.layout = *layout;
        } else if (std::strcmp(argv[i], "--fixtures") == 0 && hasValue) {
            usage |= !ParseCount(argv[++i], 1, 512, fixtures);
        } else if (std::strcmp(argv[i], "--scheme") == 0 && hasValue) {
            // A second --scheme, like a second --from below, is a usage error.
            usage |= haveScheme || !ParseScheme(argv[++i], scheme);
            haveScheme = true;
        } else if (std::strcmp(argv[i], "--from") == 0 && hasValue) {
            usage |= sound != nullptr;
            sound = argv[++i];
        } else if (std::strcmp(argv[i], "--listen") == 0) {
            listen = true;
        } else if (std::strcmp(argv[i], "--device") == 0 && hasValue) {
            device = argv[++i];
        } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
            usage |= !ParseSeconds(argv[++i], seconds);
        } else {
            usage = true;
        }
    }
    // Exactly one of --scheme, --from and --listen must be given.
    const int feeds = int(haveScheme) + int(sound != nullptr) + int(listen);
    if (usage || !target || feeds != 1) {
        std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
        return 2;
    }
    if (const std::string problem = ParseTarget(target, settings); !problem.empty()) {
        std::fprintf(stderr, "lights: %s\n", problem.c_str());
        return 2;
    }
    settings.startChannel = static_cast<int>(start);
    settings.feed = haveScheme ? LightFeed::Scheme : LightFeed::Music;
    // Only voice fixtures are capped; a scheme may address up to 512. With no --fixtures, a scheme
    // uses one fixture per colour and voices use the cap.
    if (!haveScheme && fixtures > LightSettings::kMaxVoiceFixtures) {
        std::fprintf(stderr, "lights: at most %d fixtures follow the voices\n", LightSettings::kMaxVoiceFixtures);
        return 2;
    }
    if (fixtures == 0)
        fixtures = haveScheme ? static_cast<long>(scheme.size()) : LightSettings::kMaxVoiceFixtures;
    // Checked before the hearing threshold or a sound is loaded, so a bad target fails early. A
    // failure here gives status 1, not 2.
    if (const std::string problem = LightSender::Lookup(settings); !problem.empty()) {
        std::fprintf(stderr, "lights: %s\n", problem.c_str());
        return 1;
    }

    std::vector<double> threshold;
    CMusicAnalyser analyser;
    CliSources sources;
    SoundPcm pcm;
    bool midi = false;
    if (!haveScheme) {
        // The hearing threshold from the setup folder is needed only when analysing sound.
        const std::string athPath = CliSetupFolder() + "/ath.dat";
        if (FileResult r = ReadAthFile(athPath, threshold); !r) {
            std::fprintf(stderr, "lights: %s: %s\n", athPath.c_str(), r.error.c_str());
            return 1;
        }
        analyser.SetThreshold(threshold.data(), static_cast<int>(threshold.size()));
        analyser.SetAnalysis(analysis);
    }
    if (sound) {
        if (!CliInputReadable("lights", sound))
            return 1;
        std::vector<std::string> reasons;
        // Files that start with the MIDI header "MThd" are opened as MIDI through the host. Other
        // files are decoded to PCM in memory before sending starts.
        midi = SoundMagic(sound) == "MThd";
        const bool opened = midi ? sources.Host().OpenFileWithAny(sound, kSourceMidiFile, &reasons) != 0
                                 : DecodeSound(sources.Host(), sound, pcm, reasons);
        if (!opened) {
            std::fprintf(stderr, "lights: %s: %s\n", sound,
                reasons.empty() ? "not a WAVE, MPEG audio or MIDI file that can be read" : reasons.front().c_str());
            return 1;
        }
    }

    // Installed just before sending, so Ctrl-C or SIGTERM ends the wait loops. The code after them
    // still runs, stopping the sender and reporting.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    LightSender sender(settings);
    ProblemReporter reporter(sender);
    const auto begin = Clock::now();
    Run run{sender, reporter,
        seconds > 0 ? begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))
                    : Clock::time_point::max()};
    std::fprintf(stderr, "lights: %s to %s:%d\n", settings.Describe(static_cast<int>(fixtures)).c_str(),
        settings.WireHost().c_str(), settings.WirePort());
    int status = 0;
    if (haveScheme) {
        sender.Show(SchemeFrame(scheme.data(), static_cast<int>(scheme.size()), static_cast<int>(fixtures)));
        // A scheme is shown once. The wait only reports sender problems until Ctrl-C or --seconds,
        // since its own target is max().
        run.WaitUntil(Clock::time_point::max());
    } else if (sound) {
        status = midi ? PlayMidi(run, sources.Host(), analyser, static_cast<int>(fixtures))
                      : PlayPcm(run, pcm, analysis, analyser, static_cast<int>(fixtures));
    } else {
        status = Listen(run, sources.Host(), device, analyser, static_cast<int>(fixtures));
    }
    // Stopped before the last Check, so a problem from the final packets is still reported.
    sender.Stop();
    reporter.Check();
    const int fitted = sender.FixturesShown();
    // Told only for sACN and Art-Net, and only when packets went out, if fewer fixtures fitted
    // than were asked for.
    if (settings.protocol != LightProtocol::Osc && sender.PacketsSent() > 0 && fitted < fixtures)
        std::fprintf(
            stderr, "lights: only %d of %ld fixtures fit in the universe from channel %ld\n", fitted, fixtures, start);
    // A run that ended without error but sent no packet still fails with status 1.
    if (sender.PacketsSent() == 0 && status == 0) {
        std::fprintf(stderr, "lights: nothing was sent\n");
        status = 1;
    }
    return status;
}

}  // namespace

TINTONIA_CLI_COMMAND(Lights, "lights", kUsage, RunLights);
