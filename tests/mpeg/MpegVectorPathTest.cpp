// The IMDCT and the filterbank on the scalar path and on each vector path this processor
// runs (SSE2 everywhere on x86-64, AVX2 where present) give the same samples, on streams
// made by Debian's encoders: long and short blocks, mid/side stereo, mono, the lower
// sampling frequencies, and layer II (the filterbank alone, 36 slots a frame).
#include "MpegTestSupport.h"

#include <gtest/gtest.h>

#include "Oracle.h"

using namespace mpegtest;

namespace {

struct PathCase {
    const char* name;
    const char* encoder;
    const char* options;
    int rate;
    int channels;
    const char* extension;
};

const PathCase kCases[] = {
    {"Mpeg1JointStereo", "lame", "-b 128", 44100, 2, "mp3"},
    {"Mpeg1MonoVbr", "lame", "-m m -V 3", 32000, 1, "mp3"},
    {"Mpeg2Stereo22050", "lame", "-m s -b 64", 22050, 2, "mp3"},
    {"Layer2Stereo", "twolame", "-m s -b 192", 44100, 2, "mp2"},
};

class VectorPaths : public ::testing::TestWithParam<PathCase> { };

TEST_P(VectorPaths, MatchScalarPath)
{
    const PathCase& c = GetParam();
    if (!HaveProgram(c.encoder))
        ORACLE_MISSING(std::string(c.encoder) + " is not installed: clip " + c.name + " not made");
    // The path a decoder takes when none is asked for is one this processor runs.
    EXPECT_TRUE(mpeg::VectorPathAvailable(mpeg::BestVectorPath()));
#if defined(__x86_64__)
    EXPECT_TRUE(mpeg::VectorPathAvailable(mpeg::VectorPath::Sse2));
#endif
    TempFolder folder;
    const auto wav = folder / "in.wav";
    const auto coded = folder / (std::string("clip.") + c.extension);
    ASSERT_TRUE(WriteWave(wav, MakeTestSignal(c.rate, c.channels, 2.0, 3)));
    ASSERT_TRUE(RunQuietly(
        std::string(c.encoder) + " --quiet " + c.options + " '" + wav.string() + "' '" + coded.string() + "'"));
    ExpectSameOnEveryVectorPath(ReadFile(coded));
}

INSTANTIATE_TEST_SUITE_P(Clips, VectorPaths, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<PathCase>& test) { return std::string(test.param.name); });

}  // namespace
