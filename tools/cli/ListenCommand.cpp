// tintonia-cli listen [--seconds N] [--device NAME] [--every MS] [--scheme N] [--analysis classic|notes]:
// records from a sound input through the program's live input source (its plug-in) and runs the
// music analyser on what arrives, at the music panel's analysis rate, so a
// person can check their input without a window.
#include "CliCommand.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AnalysisOption.h"
#include "AnalysisPrinting.h"
#include "CliSources.h"
#include "HearingThreshold.h"
#include "HostAnalysisSource.h"
#include "MusicAnalyser.h"
#include "MusicPanelRules.h"
#include "PieceSummary.h"

namespace {

// The text before the first run of two spaces is the synopsis, and the rest is the description
// that help output prints.
const char kUsage[] =
    "listen [--seconds N] [--device NAME] [--every MS] [--scheme N] [--analysis classic|notes]   colour voices of a sound input, one line per "
    "analysis frame as analyse prints them, until N seconds have passed or Ctrl-C; --scheme prints the N colours "
    "that sum up what was heard, listen --devices lists the inputs";

// This flag is set by the SIGINT handler and checked once per tick by the listening loop. It is a
// volatile sig_atomic_t, a type a handler may write. So Ctrl-C ends the loop after the current
// wait, and the host is still stopped and the summary still printed.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

// Receives the voices of each analysed frame. It prints them stamped with `now` unless a scheme
// summary was asked for, and it always adds them to the piece summary, weighted by the tick period
// in seconds.
class FramePrinter : public AnalysisSink {
public:
    FramePrinter(PieceSummary& summary, bool print, double period) : summary_(summary), print_(print), period_(period)
    {
    }
    // Seconds since listening began. The loop sets it before each Analyse call, so a printed frame
    // carries its tick's time.
    double now = 0;
    void OnVoices(const MusicVoice* voices, int count) override
    {
        if (print_)
            PrintFrame(now, voices, count);
        summary_.Add(voices, count, period_);
    }

private:
    PieceSummary& summary_;
    bool print_;
    double period_;
};

int RunListen(int argc, char** argv)
{
    const char* device = "";
    // Zero means no time limit: only Ctrl-C or a failing input ends the loop.
    long seconds = 0;
    long every = MusicPanelRules::kStartTimerMs;
    long scheme = 0;
    MusicAnalysis analysis = MusicAnalysis::Classic;
    bool usage = false, list = false;
    // An option that takes a value needs a following argument. Without one, it falls through to
    // the final else and sets `usage`, as an unknown word does. A value outside its range also
    // sets `usage`: seconds 1 to 86400, every 10 to 60000 ms, scheme 1 to 100.
    for (int i = 0; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (TakeAnalysisOption(argc, argv, i, analysis, usage))
            continue;
        if (std::strcmp(argv[i], "--seconds") == 0 && hasValue)
            usage |= !ParseCount(argv[++i], 1, 86400, seconds);
        else if (std::strcmp(argv[i], "--device") == 0 && hasValue)
            device = argv[++i];
        else if (std::strcmp(argv[i], "--every") == 0 && hasValue)
            usage |= !ParseCount(argv[++i], 10, 60000, every);
        else if (std::strcmp(argv[i], "--scheme") == 0 && hasValue)
            usage |= !ParseCount(argv[++i], 1, 100, scheme);
        else if (std::strcmp(argv[i], "--devices") == 0)
            list = true;
        else
            usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
        return 2;
    }

    CliSources sources;
    PlugInHost& host = sources.Host();
    // Listing inputs returns before the threshold file is read or any input is opened, so
    // --devices works without setup data.
    if (list) {
        std::printf("(default input)\n");
        for (const std::string& name : host.DeviceNames(kSourcePcmNoFile)) std::printf("%s\n", name.c_str());
        return 0;
    }

    std::vector<double> threshold;
    const std::string athPath = CliSetupFolder() + "/ath.dat";
    // The hearing threshold comes from ath.dat in the setup folder. Failing to read it ends with
    // status 1 before any input is opened.
    if (FileResult r = ReadAthFile(athPath, threshold); !r) {
        std::fprintf(stderr, "listen: %s: %s\n", athPath.c_str(), r.error.c_str());
        return 1;
    }
    // An empty device name asks the host for the default input.
    if (!host.OpenLive(kSourcePcmNoFile, device)) {
        const std::string why = host.ErrorText();
        std::fprintf(stderr, "listen: %s\n", why.empty() ? "there is no live input source" : why.c_str());
        return 1;
    }
    const unsigned channels = host.GetChannels();
    std::fprintf(stderr, "listen: %s, %u Hz, %u channel%s\n", *device ? device : "default input", host.GetSampleRate(),
        channels, channels == 1 ? "" : "s");

    CMusicAnalyser analyser;
    analyser.SetThreshold(threshold.data(), static_cast<int>(threshold.size()));
    analyser.SetAnalysis(analysis);
    PieceSummary summary;
    HostAnalysisSource source(host);
    // Printing is off when --scheme is given. The period is the tick length in seconds, e.g.
    // every=250 gives 0.25.
    FramePrinter printer(summary, scheme == 0, every / 1000.0);
    // The handler is installed only after setup, so Ctrl-C during setup still ends the process at
    // once.
    std::signal(SIGINT, OnInterrupt);
    host.Play();
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    // Each deadline is measured from `start`, not from the previous wake-up, so time spent
    // analysing does not add up as drift. With every=250 and seconds=2, ticks 1 to 8 wake at 250
    // to 2000 ms, and tick 9 (2250 > 2000) breaks before sleeping.
    for (long tick = 1; !interrupted; ++tick) {
        const long ms = tick * every;
        if (seconds && ms > seconds * 1000)
            break;
        std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
        // If the host has stopped playing, its error text is reported, the loop ends and the
        // status becomes 1.
        if (!host.IsPlaying()) {
            std::fprintf(stderr, "listen: %s\n", host.ErrorText().c_str());
            status = 1;
            break;
        }
        printer.now = ms / 1000.0;
        analyser.Analyse(1, source, printer);
        // Flushing after every tick makes each frame's line appear at once even when stdout is a
        // pipe.
        std::fflush(stdout);
    }
    host.Stop();
    // The summary is printed only after the host is stopped, from every frame added during the
    // run.
    if (scheme)
        PrintSummary(summary, static_cast<int>(scheme));
    return status;
}

}  // namespace

TINTONIA_CLI_COMMAND(Listen, "listen", kUsage, RunListen);
