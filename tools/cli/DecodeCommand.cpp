// tintonia-cli decode IN OUT.wav [--info]: decodes an MPEG audio file to 16-bit PCM WAVE.
#include "CliCommand.h"

#include "EngineModules.h"
#include "FrameHeader.h"
#include "PcmFormatConverter.h"
#include "SafeFile.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// The sizes of a WAVE stream whose length is not known when its header goes out.
constexpr uint32_t kUnknownWaveSize = 0xFFFFFFFF;

// The 44-byte header of a 16-bit PCM WAVE file.
std::string WaveHeader(int channels, int rate, uint32_t dataBytes)
{
    std::string h = "RIFF";
    PutLe(h, dataBytes == kUnknownWaveSize ? kUnknownWaveSize : 36 + dataBytes, 4);
    h += "WAVEfmt ";
    PutLe(h, 16, 4);
    PutLe(h, 1, 2);
    PutLe(h, static_cast<uint32_t>(channels), 2);
    PutLe(h, static_cast<uint32_t>(rate), 4);
    PutLe(h, static_cast<uint32_t>(rate * channels * 2), 4);
    PutLe(h, static_cast<uint32_t>(channels * 2), 2);
    PutLe(h, 16, 2);
    h += "data";
    PutLe(h, dataBytes, 4);
    return h;
}

// PCM is gathered into writes of about this size.
constexpr size_t kWriteBytes = 1 << 20;

// The largest data chunk a WAVE file can describe: its sizes are 32-bit, the RIFF size
// counting 36 bytes of header besides the data.
constexpr uint64_t kMaxWaveDataBytes = 0xFFFFFFFFull - 36;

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

int RunDecode(int argc, char** argv)
{
    const char* inPath = nullptr;
    const char* outPath = nullptr;
    bool info = false;
    bool usage = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--info") == 0)
            info = true;
        else if (!inPath)
            inPath = argv[i];
        else if (!outPath)
            outPath = argv[i];
        else
            usage = true;
    }
    if (usage || !inPath || !outPath) {
        std::fprintf(stderr, "usage: tintonia-cli decode IN OUT.wav [--info]\n");
        return 2;
    }
    if (!CliInputReadable("decode", inPath))
        return 1;

    mpeg::DecodeEngine engine;
    struct ErrorText {
        std::string text;
    } error;
    engine.SetErrorCallback(
        [](void* user, int, int, const char* what, const char* detail) {
            static_cast<ErrorText*>(user)->text = std::string(what) + ": " + detail;
        },
        &error);
    engine.RegisterCodec(mpeg::MpegAudioCodec());
    engine.RegisterInput(mpeg::FileInputModule());
    int result = engine.OpenInput(inPath);
    if (result >= 0)
        result = engine.Start();
    if (result < 0) {
        std::fprintf(
            stderr, "decode: %s: %s (%d)\n", inPath, error.text.empty() ? "cannot open" : error.text.c_str(), result);
        return 1;
    }

    // Written through the safe save: OUT.wav appears only whole, and a decode that is
    // killed leaves no part of it; a FIFO, a device or standard output is written as
    // the sound is decoded.
    SafeFileWriter out;
    bool opened = false;
    std::string pending;  // PCM gathered for fewer, larger writes
    mpeg::PcmFormatConverter converter;
    static int16_t converted[mpeg::PcmFormatConverter::kMaxOutputSamples * 2];
    int channels = 0;
    int rate = 0;
    uint64_t dataBytes = 0;
    // The stream as it plays: the format of its first frame, to which later parts are converted.
    int64_t level = 0;
    int64_t layer = 0;
    int64_t mode = 0;
    auto failWrite = [&](const FileResult& r) {
        std::fprintf(stderr, "decode: %s\n", r.error.c_str());
        return 1;
    };
    while (engine.Decode() >= 0) {
        const mpeg::DecodedFrame& frame = engine.Frame();
        if (!opened) {
            level = StatusNumber(engine.Status(), "mpeg/level");
            layer = StatusNumber(engine.Status(), "mpeg/layer");
            mode = StatusNumber(engine.Status(), "mpeg/mode");
            channels = frame.channels;
            rate = frame.sampleRate;
            converter.SetTarget(channels, rate);
            if (FileResult r = out.Open(outPath); !r)
                return failWrite(r);
            // A pipe or a device cannot be rewound to fill in the sizes at the end:
            // there they say "unknown", as streamed WAVE does.
            const uint32_t unknown = out.Streaming() ? kUnknownWaveSize : 0;
            if (FileResult r = out.Write(WaveHeader(channels, rate, unknown)); !r)
                return failWrite(r);
            opened = true;
        }
        // A stream that changes its format mid-way is brought to the format of its start.
        const int samples = converter.Convert(frame.data, frame.samples, frame.channels, frame.sampleRate, converted);
        const size_t count = static_cast<size_t>(samples * channels);
        if (dataBytes + count * 2 > kMaxWaveDataBytes) {
            std::fprintf(
                stderr, "decode: %s: the decoded audio is larger than the 4 GiB a WAVE file can hold\n", inPath);
            return 1;
        }
        pending.append(reinterpret_cast<const char*>(converted), count * 2);
        dataBytes += count * 2;
        if (pending.size() >= kWriteBytes) {
            if (FileResult r = out.Write(pending); !r)
                return failWrite(r);
            pending.clear();
        }
    }
    if (!opened) {
        std::fprintf(stderr, "decode: %s: not an MPEG audio file\n", inPath);
        return 1;
    }
    if (FileResult r = out.Write(pending); !r)
        return failWrite(r);
    if (!out.Streaming())
        if (FileResult r = out.WriteAt(0, WaveHeader(channels, rate, static_cast<uint32_t>(dataBytes))); !r)
            return failWrite(r);
    if (FileResult r = out.Commit(); !r)
        return failWrite(r);
    if (info) {
        const mpeg::EngineStatus& status = engine.Status();
        const double seconds = static_cast<double>(dataBytes) / (2.0 * channels * rate);
        std::printf("version: %s\nlayer: %lld\nmode: %s\nrate: %d Hz\nbit rate: %d kbit/s\nduration: %.3f s\n",
            level == 1       ? "MPEG-1"
                : level == 2 ? "MPEG-2"
                             : "MPEG 2.5",
            static_cast<long long>(layer), ModeName(static_cast<mpeg::ChannelMode>(mode & 3)), rate, status.bitRateKbps,
            seconds);
        if (StatusNumber(status, "mpeg/format-changes") == 1)
            std::printf("format changes: later frames differ; they are converted to the format above\n");
    }
    return 0;
}

}  // namespace

TINTONIA_CLI_COMMAND(Decode, "decode", "decode IN OUT.wav [--info]  decode MPEG audio to 16-bit PCM WAVE", RunDecode);
