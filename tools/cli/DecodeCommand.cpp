// tintonia-cli decode IN OUT.wav [--info]: decodes an MPEG audio file to 16-bit PCM WAVE.
#include "CliCommand.h"

#include "EngineModules.h"
#include "FrameHeader.h"
#include "PcmFormatConverter.h"
#include "SafeFile.h"
#include "WaveHeader.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// PCM is gathered into writes of about this size.
constexpr size_t kWriteBytes = 1 << 20;

int64_t StatusNumber(const mpeg::EngineStatus& status, const char* name)
{
    const mpeg::EngineStatus::Property* p = status.Find(name);
    return p ? p->number : -1;
}

const char* ModeName(mpeg::ChannelMode mode)
{
    switch (mode) {
    case mpeg::ChannelMode::Stereo: return "stereo";
    case mpeg::ChannelMode::JointStereo: return "joint stereo";
    case mpeg::ChannelMode::DualChannel: return "dual channel";
    case mpeg::ChannelMode::Mono: return "mono";
    }
    return "?";
}

struct DecodeArguments {
    const char* inPath = nullptr;
    const char* outPath = nullptr;
    bool info = false;
};

bool ParseDecodeArguments(int argc, char** argv, DecodeArguments& args)
{
    bool usage = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--info") == 0)
            args.info = true;
        else if (!args.inPath)
            args.inPath = argv[i];
        else if (!args.outPath)
            args.outPath = argv[i];
        else
            usage = true;
    }
    return !usage && args.inPath && args.outPath;
}

// The engine's last error in words.
struct ErrorText {
    std::string text;
};

// The engine with the MPEG codec on the file input, started on `inPath`; a
// negative result when it cannot.
int StartEngine(mpeg::DecodeEngine& engine, const char* inPath, ErrorText& error)
{
    engine.SetErrorCallback(
        [](void* user, int, int, const char* what, const char* detail) {
            static_cast<ErrorText*>(user)->text = std::string(what) + ": " + detail;
        },
        &error);
    engine.RegisterCodec(mpeg::MpegAudioCodec());
    engine.RegisterInput(mpeg::FileInputModule());
    const int result = engine.OpenInput(inPath);
    return result < 0 ? result : engine.Start();
}

// What the stream was, for --info: the format of its first frame, to which
// later parts are converted, and how much sound came of it.
struct DecodedStream {
    int channels = 0;
    int rate = 0;
    uint64_t dataBytes = 0;
    int64_t level = 0;
    int64_t layer = 0;
    int64_t mode = 0;
};

// Decodes every frame into a 16-bit PCM WAVE file at `outPath`. It is written
// through the safe save: OUT.wav appears only whole, and a decode that is
// killed leaves no part of it; a FIFO, a device or standard output is written
// as the sound is decoded, its sizes left "unknown". Says on stderr what failed.
bool DecodeToWave(mpeg::DecodeEngine& engine, const DecodeArguments& args, DecodedStream& stream)
{
    SafeFileWriter out;
    bool opened = false;
    std::string pending;  // PCM gathered for fewer, larger writes
    mpeg::PcmFormatConverter converter;
    static int16_t converted[mpeg::PcmFormatConverter::kMaxOutputSamples * 2];
    auto failWrite = [&](const FileResult& r) {
        std::fprintf(stderr, "decode: %s\n", r.error.c_str());
        return false;
    };
    auto header = [&](uint32_t dataBytes) {
        return PcmWaveHeader(static_cast<uint32_t>(stream.rate), static_cast<uint32_t>(stream.channels), 16, dataBytes);
    };
    while (engine.Decode() >= 0) {
        const mpeg::DecodedFrame& frame = engine.Frame();
        if (!opened) {
            stream.level = StatusNumber(engine.Status(), "mpeg/level");
            stream.layer = StatusNumber(engine.Status(), "mpeg/layer");
            stream.mode = StatusNumber(engine.Status(), "mpeg/mode");
            stream.channels = frame.channels;
            stream.rate = frame.sampleRate;
            converter.SetTarget(stream.channels, stream.rate);
            if (FileResult r = out.Open(args.outPath); !r)
                return failWrite(r);
            if (FileResult r = out.Write(header(out.Streaming() ? kUnknownWaveSize : 0)); !r)
                return failWrite(r);
            opened = true;
        }
        // A stream that changes its format mid-way is brought to the format of its start.
        const int samples = converter.Convert(frame.data, frame.samples, frame.channels, frame.sampleRate, converted);
        const size_t count = static_cast<size_t>(samples * stream.channels);
        if (stream.dataBytes + count * 2 > kMaxWaveDataBytes) {
            std::fprintf(
                stderr, "decode: %s: the decoded audio is larger than the 4 GiB a WAVE file can hold\n", args.inPath);
            return false;
        }
        pending.append(reinterpret_cast<const char*>(converted), count * 2);
        stream.dataBytes += count * 2;
        if (pending.size() >= kWriteBytes) {
            if (FileResult r = out.Write(pending); !r)
                return failWrite(r);
            pending.clear();
        }
    }
    if (!opened) {
        std::fprintf(stderr, "decode: %s: not an MPEG audio file\n", args.inPath);
        return false;
    }
    if (FileResult r = out.Write(pending); !r)
        return failWrite(r);
    if (!out.Streaming())
        if (FileResult r = out.WriteAt(0, header(static_cast<uint32_t>(stream.dataBytes))); !r)
            return failWrite(r);
    if (FileResult r = out.Commit(); !r)
        return failWrite(r);
    return true;
}

void PrintStreamInfo(const mpeg::EngineStatus& status, const DecodedStream& stream)
{
    const double seconds = static_cast<double>(stream.dataBytes) / (2.0 * stream.channels * stream.rate);
    std::printf("version: %s\nlayer: %lld\nmode: %s\nrate: %d Hz\nbit rate: %d kbit/s\nduration: %.3f s\n",
        stream.level == 1       ? "MPEG-1"
            : stream.level == 2 ? "MPEG-2"
                                : "MPEG 2.5",
        static_cast<long long>(stream.layer), ModeName(static_cast<mpeg::ChannelMode>(stream.mode & 3)), stream.rate,
        status.bitRateKbps, seconds);
    if (StatusNumber(status, "mpeg/format-changes") == 1)
        std::printf("format changes: later frames differ; they are converted to the format above\n");
}

int RunDecode(int argc, char** argv)
{
    DecodeArguments args;
    if (!ParseDecodeArguments(argc, argv, args)) {
        std::fprintf(stderr, "usage: tintonia-cli decode IN OUT.wav [--info]\n");
        return 2;
    }
    if (!CliInputReadable("decode", args.inPath))
        return 1;
    mpeg::DecodeEngine engine;
    ErrorText error;
    if (const int result = StartEngine(engine, args.inPath, error); result < 0) {
        std::fprintf(stderr, "decode: %s: %s (%d)\n", args.inPath,
            error.text.empty() ? "cannot open" : error.text.c_str(), result);
        return 1;
    }
    DecodedStream stream;
    if (!DecodeToWave(engine, args, stream))
        return 1;
    if (args.info)
        PrintStreamInfo(engine.Status(), stream);
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Decode, "decode", "decode IN OUT.wav [--info]  decode MPEG audio to 16-bit PCM WAVE", RunDecode);
