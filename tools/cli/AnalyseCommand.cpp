// tintonia-cli analyse SOUND [--every MS] [--scheme N] [--export OUT.EXT]
// [--analysis classic|notes]: runs the music analyser over a whole sound file, read straight from the program's
// source plug-in that opens it (no sound device, faster than real time). A MIDI file runs through
// the player's sequencer on a virtual clock with no port, and the analyser reads
// its note table at every beat, as the music panel does.
#include "AnalysisOption.h"
#include "CliCommand.h"

#include "AnalysisPrinting.h"
#include "CliSources.h"

#include "ConsonaSystem.h"
#include "HearingThreshold.h"
#include "MusicAnalyser.h"
#include "PaletteExport.h"
#include "PieceSummary.h"
#include "SoundPcm.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "analyse SOUND [--every MS] [--scheme N] [--export OUT.EXT] [--analysis classic|notes]   colour voices of a WAVE,"
    " MPEG audio or MIDI file, one line per frame (MIDI: per beat, --every unused); --scheme prints the N colours"
    " that sum the piece up, --export writes them as a palette; --analysis notes names the notes (default classic)";

int Summarise(const PieceSummary& summary, int scheme, const char* exportPath, const char* sound);

// A frame at every beat of the song, played by the MIDI source on its virtual
// clock; a beat with no event since the last frame repeats that frame, and a
// run of such beats is printed as one line that says how long it lasts.
// The summary is of pitches, so the drums of the percussion channel stay out of it.
void AnalyseMidi(PlugInHost& host, CMusicAnalyser& analyser, PieceSummary& summary, bool print)
{
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    int count = 0;
    MidiBeat beat;
    while (host.NextBeat(beat)) {
        if (beat.changed) {
            count = 0;
            if (beat.sounding) {
                if (!print)
                    std::fill(std::begin(beat.notes.notes[CMusicAnalyser::kPercussionChannel]),
                        std::end(beat.notes.notes[CMusicAnalyser::kPercussionChannel]), MidiNoteEntry{});
                count = analyser.AnalyseMidi(beat.notes, voices);
            }
        }
        const std::uint32_t beats = beat.changed ? 1 : std::max<std::uint32_t>(beat.beats, 1);
        if (print && beats > 1)
            std::printf("%.3f unchanged until %.3f (%u beats)\n", beat.beatMs / 1000.0, beat.untilMs / 1000.0, beats);
        else if (print)
            PrintFrame(beat.beatMs / 1000.0, voices, count);
        summary.Add(voices, count, beats * beat.quarterMs / 1000.0);
    }
}

struct AnalyseArguments {
    const char* sound = nullptr;
    const char* exportPath = nullptr;
    long every = 300;
    long scheme = 0;  // 0: print every frame instead of a scheme
    MusicAnalysis analysis = MusicAnalysis::Classic;
};

// False after saying on stderr what is wrong with the command line.
bool ParseAnalyseArguments(int argc, char** argv, AnalyseArguments& args)
{
    bool usage = false;
    for (int i = 0; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (TakeAnalysisOption(argc, argv, i, args.analysis, usage))
            continue;
        if (std::strcmp(argv[i], "--every") == 0 && hasValue)
            usage |= !ParseCount(argv[++i], 1, 60000, args.every);
        else if (std::strcmp(argv[i], "--scheme") == 0 && hasValue)
            usage |= !ParseCount(argv[++i], 1, 100, args.scheme);
        else if (std::strcmp(argv[i], "--export") == 0 && hasValue)
            args.exportPath = argv[++i];
        else if (!args.sound && argv[i][0] != '-')
            args.sound = argv[i];
        else
            usage = true;
    }
    if (usage || !args.sound) {
        std::fprintf(stderr, "usage: tintonia-cli %s\n", kUsage);
        return false;
    }
    if (args.exportPath) {
        if (!PaletteExport::FormatOf(args.exportPath)) {
            std::fprintf(stderr, "analyse: %s: unknown palette extension\n", args.exportPath);
            return false;
        }
        if (args.scheme == 0)
            args.scheme = 7;
        if (args.scheme > 7) {
            std::fprintf(stderr, "analyse: a palette holds at most 7 colours\n");
            return false;
        }
    }
    return true;
}

// A MIDI file through the MIDI source, beat by beat.
int AnalyseMidiFile(const AnalyseArguments& args, CliSources& sources, CMusicAnalyser& analyser)
{
    std::vector<std::string> reasons;
    if (!sources.Host().OpenFileWithAny(args.sound, kSourceMidiFile, &reasons)) {
        std::fprintf(
            stderr, "analyse: %s\n", reasons.empty() ? "no MIDI source can read the file" : reasons.front().c_str());
        return 1;
    }
    if (const std::string note = sources.Host().ErrorText(); !note.empty())
        std::fprintf(stderr, "analyse: %s: %s\n", args.sound, note.c_str());
    PieceSummary summary;
    AnalyseMidi(sources.Host(), analyser, summary, args.scheme == 0);
    return Summarise(summary, static_cast<int>(args.scheme), args.exportPath, args.sound);
}

// Runs the panel's timer over decoded PCM: every `every` ms the analyser looks
// at the pull before the play position, snapped to steps of half a pull and to
// whole frames. Returns how many frames it looked at.
int AnalysePcmFrames(const AnalyseArguments& args, const SoundPcm& pcm, CMusicAnalyser& analyser, PieceSummary& summary)
{
    const int frameBytes = pcm.layout.FrameBytes();
    const double bytesPerSecond = static_cast<double>(pcm.rate) * frameBytes;
    MusicVoice voices[CMusicAnalyser::kMaxVoices];
    const bool progress = isatty(STDERR_FILENO) && pcm.bytes.size() > bytesPerSecond * 30;
    const int64_t total = static_cast<int64_t>(pcm.bytes.size());
    int64_t last = -1;
    int shownPercent = -1;
    const int pull = CMusicAnalyser::PullBytes(pcm.layout, args.analysis);
    int frames = 0;
    for (int64_t tick = 0;; ++tick) {
        const double seconds = static_cast<double>(tick) * args.every / 1000.0;
        int64_t position = static_cast<int64_t>(seconds * bytesPerSecond);
        if (position > total)
            break;
        position -= position % (pull / 2);
        position -= position % frameBytes;
        if (position < pull || position == last)
            continue;
        last = position;
        ++frames;
        const int count = analyser.AnalysePcm(pcm.bytes.data() + position - pull, pull, pcm.rate, pcm.layout, voices);
        if (args.scheme == 0)
            PrintFrame(seconds, voices, count);
        summary.Add(voices, count, args.every / 1000.0);
        if (progress && static_cast<int>(position * 100 / total) != shownPercent) {
            shownPercent = static_cast<int>(position * 100 / total);
            std::fprintf(stderr, "\ranalysing %3d%%", shownPercent);
        }
    }
    if (progress)
        std::fprintf(stderr, "\ranalysing 100%%\n");
    return frames;
}

// A WAVE or MPEG audio file, decoded whole by the source that opens it.
int AnalyseSoundFile(
    const AnalyseArguments& args, const std::string& magic, CliSources& sources, CMusicAnalyser& analyser)
{
    SoundPcm pcm;
    std::vector<std::string> reasons;
    if (!DecodeSound(sources.Host(), args.sound, pcm, reasons)) {
        // A RIFF file the sources refuse is named with the reason one gave (MPEG
        // audio wrapped in RIFF has had its chance with every source).
        if (magic == "RIFF" && !reasons.empty())
            std::fprintf(stderr, "analyse: %s: %s\n", args.sound, reasons.front().c_str());
        else
            std::fprintf(stderr, "analyse: %s: not a WAVE, MPEG audio or MIDI file that can be read\n", args.sound);
        return 1;
    }
    const int frameBytes = pcm.layout.FrameBytes();
    const double bytesPerSecond = static_cast<double>(pcm.rate) * frameBytes;
    if (frameBytes == 0 || bytesPerSecond <= 0) {
        std::fprintf(stderr, "analyse: %s: no samples\n", args.sound);
        return 1;
    }
    PieceSummary summary;
    // Silence would have given frames; a sound that ends before the first tick with
    // a whole pull played gives none.
    if (AnalysePcmFrames(args, pcm, analyser, summary) == 0) {
        const int pull = CMusicAnalyser::PullBytes(pcm.layout, args.analysis);
        std::fprintf(stderr,
            "analyse: %s: the sound (%.2f s) ends before its first frame, which needs %.2f s played and a tick "
            "of --every %d ms\n",
            args.sound, static_cast<double>(pcm.bytes.size()) / bytesPerSecond,
            static_cast<double>(pull) / bytesPerSecond, static_cast<int>(args.every));
        return 1;
    }
    return Summarise(summary, static_cast<int>(args.scheme), args.exportPath, args.sound);
}

int RunAnalyse(int argc, char** argv)
{
    AnalyseArguments args;
    if (!ParseAnalyseArguments(argc, argv, args))
        return 2;
    std::vector<double> threshold;
    const std::string athPath = CliSetupFolder() + "/ath.dat";
    if (FileResult r = ReadAthFile(athPath, threshold); !r) {
        std::fprintf(stderr, "analyse: %s: %s\n", athPath.c_str(), r.error.c_str());
        return 1;
    }
    if (!CliInputReadable("analyse", args.sound))
        return 1;
    CMusicAnalyser analyser;
    analyser.SetThreshold(threshold.data(), static_cast<int>(threshold.size()));
    analyser.SetAnalysis(args.analysis);
    CliSources sources;
    const std::string magic = SoundMagic(args.sound);
    return magic == "MThd" ? AnalyseMidiFile(args, sources, analyser)
                           : AnalyseSoundFile(args, magic, sources, analyser);
}

// The scheme that sums the piece up, printed and exported when asked.
int Summarise(const PieceSummary& summary, int scheme, const char* exportPath, const char* sound)
{
    if (scheme == 0)
        return 0;

    const auto top = PrintSummary(summary, scheme);
    // A piece in which no voice was heard (silence, drums alone) has no
    // colours to sum it up: that is said, not left as an empty answer. It is
    // no failure of the tool: the piece was read and analysed.
    if (top.empty())
        std::fprintf(stderr, "analyse: %s: no voices were heard, so there is no scheme\n", sound);
    if (!exportPath)
        return 0;
    if (top.size() < 2) {
        std::fprintf(stderr, "analyse: fewer than two colours found; no palette written\n");
        return 1;
    }
    FavoriteScheme palette;
    palette.name = FitName(std::filesystem::path(sound).stem().string());
    palette.count = static_cast<int>(top.size());
    for (size_t i = 0; i < top.size(); ++i)
        palette.colors[i] = top[i].red | (top[i].green << 8) | (static_cast<uint32_t>(top[i].blue) << 16);
    PaletteExport::Context context;
    context.now = PaletteExport::LocalNow();
    context.favoritesPath = sound;
    if (FileResult r = PaletteExport::Export(exportPath, {palette}, context); !r) {
        std::fprintf(stderr, "analyse: %s\n", r.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Analyse, "analyse", kUsage, RunAnalyse);
