// Streams written by the test itself for what the Debian encoders do not produce: layer I,
// and layer III frames with intensity stereo (MPEG-1 and lower sampling frequencies) and
// mixed blocks. The frames hold random but valid values; our decoder must agree with the
// reference decoder on them as on encoder output.
#include "MpegTestSupport.h"

#include "Layer3HuffmanTables.h"

#include <gtest/gtest.h>

#include "Oracle.h"

#include <random>

using namespace mpegtest;

namespace {

class BitWriter {
public:
    void Put(uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if (count_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> i) & 1)
                bytes_.back() |= static_cast<uint8_t>(0x80 >> (count_ % 8));
            ++count_;
        }
    }
    size_t Bits() const { return count_; }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t count_ = 0;
};

// ---- layer I ----

std::vector<uint8_t> LayerOneStream(int mode, int frames, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> stream;
    const int channels = mode == 3 ? 1 : 2;
    const int bound = mode == 1 ? 8 : 32;  // joint stereo, mode extension 1
    for (int f = 0; f < frames; ++f) {
        BitWriter w;
        // Sync, MPEG-1, layer I, no CRC, 384 kbit/s, 44.1 kHz, no padding.
        w.Put(0xFFF, 12);
        w.Put(1, 1);
        w.Put(3, 2);
        w.Put(1, 1);
        w.Put(12, 4);
        w.Put(0, 2);
        w.Put(0, 1);
        w.Put(0, 1);
        w.Put(static_cast<uint32_t>(mode), 2);
        w.Put(1, 2);
        w.Put(0, 4);
        int allocation[2][32] = {};
        for (int sb = 0; sb < 16; ++sb)
            for (int ch = 0; ch < channels; ++ch) allocation[ch][sb] = static_cast<int>(random() % 5);
        for (int sb = 0; sb < 32; ++sb) {
            if (sb >= bound) {
                allocation[1][sb] = allocation[0][sb];
                w.Put(static_cast<uint32_t>(allocation[0][sb]), 4);
            } else {
                for (int ch = 0; ch < channels; ++ch) w.Put(static_cast<uint32_t>(allocation[ch][sb]), 4);
            }
        }
        for (int sb = 0; sb < 32; ++sb)
            for (int ch = 0; ch < channels; ++ch)
                if (allocation[ch][sb])
                    w.Put(20 + random() % 30, 6);
        for (int slot = 0; slot < 12; ++slot)
            for (int sb = 0; sb < 32; ++sb)
                for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch)
                    if (int a = allocation[ch][sb]) {
                        const uint32_t levels = (1u << (a + 1)) - 1;
                        w.Put(random() % levels, a + 1);
                    }
        std::vector<uint8_t>& bytes = w.Bytes();
        EXPECT_LE(bytes.size(), 416u);
        bytes.resize(416, 0);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    return stream;
}

// ---- layer III with intensity stereo and mixed blocks ----

struct Layer3Options {
    bool lsf;       // MPEG-2 at 24 kHz instead of MPEG-1 at 44.1 kHz
    int blockType;  // 0 or 2
    bool mixed;
    int modeExtension;  // bit 1 mid/side, bit 0 intensity
};

struct ChannelPlan {
    int bigValues;
    int sfc;
    int blockType;
    bool mixed;
    int subblockGain[3];
    int globalGain;
    std::vector<int> factors;  // in stream order
    std::vector<int> factorBits;
    std::vector<int> values;  // 2 * bigValues
};

void WriteHuffmanPairs(BitWriter& w, const std::vector<int>& values)
{
    for (size_t i = 0; i < values.size(); i += 2) {
        const int x = std::abs(values[i]);
        const int y = std::abs(values[i + 1]);
        const mpeg::HuffmanCode& code = mpeg::kHuffmanTable1[x * 2 + y];
        w.Put(code.bits, code.length);
        if (x)
            w.Put(values[i] < 0, 1);
        if (y)
            w.Put(values[i + 1] < 0, 1);
    }
}

ChannelPlan PlanChannel(const Layer3Options& o, bool intensityChannel, int bigValues, std::mt19937& random)
{
    ChannelPlan p;
    p.bigValues = bigValues;
    p.blockType = o.blockType;
    p.mixed = o.mixed;
    p.globalGain = 170 + static_cast<int>(random() % 10);
    for (int& g : p.subblockGain) g = static_cast<int>(random() % 3);
    const bool shortBlocks = o.blockType == 2;
    // Scale factor counts and widths per stream order.
    std::vector<int> widths;
    if (!o.lsf) {
        p.sfc = 13;  // slen1 = slen2 = 3
        int count = shortBlocks ? (o.mixed ? 8 + 27 : 36) : 21;
        widths.assign(static_cast<size_t>(count), 3);
    } else if (intensityChannel) {
        p.sfc = 258 + static_cast<int>(random() % 2);  // slen 3, 3, 3 (partition table 3)
        int count = shortBlocks ? (o.mixed ? 33 : 36) : 21;
        widths.assign(static_cast<size_t>(count), 3);
    } else {
        p.sfc = 0;  // no scale factor bits
    }
    for (int width : widths) {
        int value = intensityChannel ? static_cast<int>(random() % 8) : static_cast<int>(random() % 3);
        p.factors.push_back(value);
        p.factorBits.push_back(width);
    }
    for (int i = 0; i < 2 * bigValues; ++i) {
        int v = static_cast<int>(random() % 3) - 1;
        p.values.push_back(v);
    }
    if (!p.values.empty())
        p.values[p.values.size() - 2] = 1;  // the highest pair is non-zero
    return p;
}

std::vector<uint8_t> LayerThreeStream(const Layer3Options& o, int frames, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> stream;
    const int frameBytes = o.lsf ? 480 : 1044;
    const int sideBytes = o.lsf ? 17 : 32;
    const int granules = o.lsf ? 1 : 2;
    const bool intensity = (o.modeExtension & 1) != 0;
    for (int f = 0; f < frames; ++f) {
        ChannelPlan plan[2][2];
        BitWriter main;
        int part23[2][2] = {};
        for (int g = 0; g < granules; ++g) {
            for (int ch = 0; ch < 2; ++ch) {
                // The right channel stops low so that the intensity bands above it exist;
                // alternate so the bound falls in the long and in the short part of mixed blocks.
                int bigValues = ch == 0 ? 144 : ((f + g) % 2 ? 10 : 24);
                if (!intensity && ch == 1)
                    bigValues = 100;
                plan[g][ch] = PlanChannel(o, intensity && ch == 1, bigValues, random);
                const size_t before = main.Bits();
                const ChannelPlan& p = plan[g][ch];
                for (size_t i = 0; i < p.factors.size(); ++i)
                    main.Put(static_cast<uint32_t>(p.factors[i]), p.factorBits[i]);
                WriteHuffmanPairs(main, p.values);
                part23[g][ch] = static_cast<int>(main.Bits() - before);
            }
        }
        BitWriter w;
        w.Put(0xFFF, 12);
        w.Put(o.lsf ? 0 : 1, 1);
        w.Put(1, 2);              // layer III
        w.Put(1, 1);              // no CRC
        w.Put(14, 4);             // 320 kbit/s (MPEG-1) or 160 kbit/s (MPEG-2)
        w.Put(o.lsf ? 1 : 0, 2);  // 24 kHz or 44.1 kHz
        w.Put(0, 1);
        w.Put(0, 1);
        w.Put(1, 2);  // joint stereo
        w.Put(static_cast<uint32_t>(o.modeExtension), 2);
        w.Put(0, 4);
        if (o.lsf) {
            w.Put(0, 8);
            w.Put(0, 2);
        } else {
            w.Put(0, 9);
            w.Put(0, 3);
            w.Put(0, 8);  // scfsi
        }
        for (int g = 0; g < granules; ++g) {
            for (int ch = 0; ch < 2; ++ch) {
                const ChannelPlan& p = plan[g][ch];
                w.Put(static_cast<uint32_t>(part23[g][ch]), 12);
                w.Put(static_cast<uint32_t>(p.bigValues), 9);
                w.Put(static_cast<uint32_t>(p.globalGain), 8);
                w.Put(static_cast<uint32_t>(p.sfc), o.lsf ? 9 : 4);
                if (p.blockType == 2) {
                    w.Put(1, 1);
                    w.Put(2, 2);
                    w.Put(p.mixed ? 1 : 0, 1);
                    w.Put(1, 5);
                    w.Put(1, 5);
                    for (int s : p.subblockGain) w.Put(static_cast<uint32_t>(s), 3);
                } else {
                    w.Put(0, 1);
                    w.Put(1, 5);
                    w.Put(1, 5);
                    w.Put(1, 5);
                    w.Put(7, 4);
                    w.Put(7, 3);
                }
                if (!o.lsf)
                    w.Put(0, 1);  // preflag
                w.Put(0, 1);      // scalefac_scale
                w.Put(1, 1);      // count1 table B
            }
        }
        std::vector<uint8_t>& bytes = w.Bytes();
        EXPECT_EQ(bytes.size(), static_cast<size_t>(4 + sideBytes));
        std::vector<uint8_t>& data = main.Bytes();
        EXPECT_LE(bytes.size() + data.size(), static_cast<size_t>(frameBytes));
        bytes.insert(bytes.end(), data.begin(), data.end());
        bytes.resize(static_cast<size_t>(frameBytes), 0);
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    return stream;
}

void ExpectMatchesReference(const std::vector<uint8_t>& stream, int expectedSamples)
{
    int64_t concealed = -1;
    const Pcm ours = DecodeOurs(stream, &concealed);
    const Pcm reference = DecodeReference(stream);
    EXPECT_EQ(concealed, 0);
    EXPECT_EQ(static_cast<int>(ours.samples.size()), expectedSamples);
    EXPECT_EQ(ours.samples.size(), reference.samples.size());
    const Comparison cmp = Compare(ours, reference);
    EXPECT_GT(cmp.compared, 0u);
    EXPECT_GE(cmp.psnr, 96.0);
    EXPECT_LE(cmp.maxDifference, 1);
    // Layer I and mixed blocks on every vector path this processor has.
    ExpectSameOnEveryVectorPath(stream);
}

TEST(SyntheticLayerOne, MatchesReferenceForEachMode)
{
    if (!ReferenceAvailable())
        ORACLE_MISSING("libmpg123 is not installed: no reference decoder");
    for (int mode : {0, 1, 3}) {
        SCOPED_TRACE(mode);
        ExpectMatchesReference(
            LayerOneStream(mode, 20, 11 + static_cast<uint32_t>(mode)), 20 * 384 * (mode == 3 ? 1 : 2));
    }
}

struct Layer3Case {
    const char* name;
    Layer3Options options;
};

class SyntheticLayerThree : public ::testing::TestWithParam<Layer3Case> { };

TEST_P(SyntheticLayerThree, MatchesReference)
{
    if (!ReferenceAvailable())
        ORACLE_MISSING("libmpg123 is not installed: no reference decoder");
    const Layer3Options& o = GetParam().options;
    ExpectMatchesReference(LayerThreeStream(o, 16, 5), 16 * (o.lsf ? 576 : 1152) * 2);
}

const Layer3Case kLayer3Cases[] = {
    {"Mpeg1IntensityLong", {false, 0, false, 1}}, {"Mpeg1IntensityMidSideLong", {false, 0, false, 3}},
    {"Mpeg1IntensityShort", {false, 2, false, 1}}, {"Mpeg1IntensityMidSideMixed", {false, 2, true, 3}},
    {"Mpeg1MixedMidSide", {false, 2, true, 2}}, {"LsfIntensityLong", {true, 0, false, 1}},
    {"LsfIntensityMidSideShort", {true, 2, false, 3}}, {"LsfMixedPlain", {true, 2, true, 0}},
    // Intensity stereo in mixed blocks at the lower sampling frequencies is left out: the
    // reference decoder looks up those intensity positions at the MPEG-1 places of the
    // scale factors (two places off), so it is no oracle there.
};

INSTANTIATE_TEST_SUITE_P(Frames, SyntheticLayerThree, ::testing::ValuesIn(kLayer3Cases),
    [](const ::testing::TestParamInfo<Layer3Case>& test) { return std::string(test.param.name); });

}  // namespace
