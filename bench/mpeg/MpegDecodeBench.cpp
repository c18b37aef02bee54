// Decodes one MPEG audio file with our decoder and with libmpg123, several rounds each,
// from memory, and prints the best time of each and their ratio. A third argument runs
// our IMDCT and filterbank on the given path (scalar, sse2 or avx2) instead of the fastest.
#include "MpegStreamDecoder.h"

#include <mpg123.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Converts a steady_clock duration to seconds as a double, so the round times can be compared with
// std::min and divided for the ratio.
double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Decodes the whole in-memory file once and returns the summed per-frame counts that DecodeNext
// reports; the decoder and the PCM buffer are static, so every round reuses one decoder, and
// Restart(0, true) puts it back at the start before each pass.
long long DecodeOurs(const std::vector<uint8_t>& file, mpeg::VectorPath path, long long& checksum)
{
    mpeg::MemoryByteSource source(file.data(), file.size());
    static mpeg::MpegStreamDecoder decoder;
    decoder.SetSource(&source);
    decoder.SetVectorPath(path);
    decoder.Restart(0, true);
    static int16_t pcm[1152 * 2];
    long long samples = 0;
    for (;;) {
        // A negative count ends the stream; any zero or positive count is added and the loop goes
        // on.
        int n = decoder.DecodeNext(pcm);
        if (n < 0)
            break;
        samples += n;
        // Only the first sample of each frame is added, which makes the output feed a result
        // without costing much time.
        checksum += pcm[0];
    }
    return samples;
}

long long DecodeReference(const std::vector<uint8_t>& file, long long& checksum)
{
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    // Gapless mode is turned off, so the library does not trim encoder delay or padding and every
    // decoded frame is counted.
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // The format list is cleared and only 44.1 kHz signed 16-bit output is allowed, in mono or
    // stereo.
    mpg123_format_none(handle);
    mpg123_format(handle, 44100, MPG123_STEREO | MPG123_MONO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(handle);
    // The whole file goes in as one feed, so decoding runs from memory with no reads in the loop.
    mpg123_feed(handle, file.data(), file.size());
    long long samples = 0;
    for (;;) {
        off_t frameNumber;
        unsigned char* audio;
        size_t bytes;
        int result = mpg123_decode_frame(handle, &frameNumber, &audio, &bytes);
        // A format announcement carries no audio, so decoding just carries on.
        if (result == MPG123_NEW_FORMAT)
            continue;
        if (result != MPG123_OK)
            break;
        // Four bytes per frame are two 16-bit channels; this count matches ours as samples per
        // channel for stereo files.
        samples += static_cast<long long>(bytes / 4);
        if (bytes >= 2)
            checksum += reinterpret_cast<int16_t*>(audio)[0];
    }
    mpg123_delete(handle);
    return samples;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mpeg-decode-bench FILE.mp3 [rounds] [scalar|sse2|avx2]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    mpeg::VectorPath path = mpeg::BestVectorPath();
    if (argc > 3) {
        const std::string name = argv[3];
        path = name == "scalar" ? mpeg::VectorPath::Scalar
            : name == "sse2"    ? mpeg::VectorPath::Sse2
            : name == "avx2"    ? mpeg::VectorPath::Avx2
                                : path;
        // An unknown name falls back to the best path in the ternary above, so the name is checked
        // again here, together with whether the chosen path runs on this machine.
        if (!mpeg::VectorPathAvailable(path) || (name != "scalar" && name != "sse2" && name != "avx2")) {
            std::fprintf(stderr, "path %s is not available here\n", argv[3]);
            return 2;
        }
    }
    std::FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<uint8_t> file;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) file.insert(file.end(), chunk, chunk + n);
    std::fclose(f);
#if MPG123_API_VERSION < 46
    // Older library interfaces need this global set-up before mpg123_new.
    mpg123_init();
#endif
    // The best times start at 1e9 s, so the first round always replaces them.
    double best[2] = {1e9, 1e9};
    long long samples[2] = {0, 0};
    long long checksum = 0;
    // Each round times our decoder and then libmpg123 back to back and keeps the fastest of each.
    for (int r = 0; r < rounds; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        samples[0] = DecodeOurs(file, path, checksum);
        auto t1 = std::chrono::steady_clock::now();
        samples[1] = DecodeReference(file, checksum);
        auto t2 = std::chrono::steady_clock::now();
        best[0] = std::min(best[0], Seconds(t1 - t0));
        best[1] = std::min(best[1], Seconds(t2 - t1));
    }
    std::printf("file: %s (%zu bytes)\n", argv[1], file.size());
    std::printf("ours:      %8.3f s  (%lld samples per channel)\n", best[0], samples[0]);
    std::printf("libmpg123: %8.3f s  (%lld samples per channel)\n", best[1], samples[1]);
    std::printf("time ratio ours / libmpg123: %.2f\n", best[0] / best[1]);
    // Ties the exit code to the checksum so the decoded samples are used; only a sum of exactly
    // that value returns 1.
    return checksum == 0x7fffffffffffffffLL ? 1 : 0;
}
