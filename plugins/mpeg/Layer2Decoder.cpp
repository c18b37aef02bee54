/*
 * Decodes the subband samples of a layer II frame. PickTable chooses an allocation table from the
 * sampling frequency and the per-channel bit rate. Decode then reads, in order, the allocation of
 * each subband below sblimit, the scale-factor selection information, one to three scale factors
 * per allocated subband, and 12 groups of three samples each. Subbands from sblimit to 31 come out
 * as zero.
 */
#include "Layer12.h"

#include "Layer2Tables.h"

#include <cstring>

namespace mpeg {

namespace {

const AllocationTable& PickTable(const FrameHeader& header, int kbps)
{
    // Every lower-sampling-frequency stream uses the single 13818-3 table, whatever its bit rate.
    if (header.IsLowSampleRate())
        return kAllocationLsf;
    const int perChannel = header.channels == 1 ? kbps : kbps / 2;
    const int rate = header.sampleRate;
    // For example, 48 kHz stereo at 128 kbit/s (64 per channel) gives table A, and 44.1 kHz stereo
    // at 192 (96 per channel) gives B. 44.1 kHz mono at 32 gives C, and 32 kHz mono at 32 gives D.
    if ((rate == 48000 && perChannel >= 56) || (perChannel >= 56 && perChannel <= 80))
        return kAllocationA;
    if (rate != 48000 && perChannel >= 96)
        return kAllocationB;
    if (rate != 32000 && perChannel <= 48)
        return kAllocationC;
    return kAllocationD;
}

inline float Dequantise(int code, int levels)
{
    // Maps codes 0..levels - 1 evenly onto (-1, 1). With 3 levels, codes 0, 1 and 2 become -2/3, 0
    // and 2/3.
    return static_cast<float>(2 * code - levels + 1) / static_cast<float>(levels);
}

}  // namespace

bool Layer2Decoder::Decode(
    BitReader& bits, const FrameHeader& header, int freeFormatKbps, SubbandBlock& out, int& crcBits)
{
    const int kbps = header.bitRateKbps != 0 ? header.bitRateKbps : freeFormatKbps;
    const AllocationTable& table = PickTable(header, kbps);
    const int sblimit = table.sblimit;
    const int channels = header.channels;
    // Table C has only 8 subbands, so a joint-stereo bound of up to 16 is capped at sblimit.
    int bound = header.mode == ChannelMode::JointStereo ? (header.modeExtension + 1) * 4 : sblimit;
    if (bound > sblimit)
        bound = sblimit;

    int8_t quantClass[2][32];
    // -1 marks a subband with no allocation. It also stays in the unused channel 1 of a mono
    // frame.
    std::memset(quantClass, -1, sizeof quantClass);
    const size_t start = bits.Position();
    for (int sb = 0; sb < sblimit; ++sb) {
        const AllocationRow& row = *table.rows[sb];
        const int chs = sb < bound ? channels : 1;
        for (int ch = 0; ch < chs; ++ch) {
            int value = static_cast<int>(bits.Read(row.bits));
            quantClass[ch][sb] = value == 0 ? int8_t(-1) : row.classes[value - 1];
        }
        // Above bound only one allocation is read, and it is copied so that both channels see it.
        if (sb >= bound)
            quantClass[1][sb] = quantClass[0][sb];
    }
    int scfsi[2][32] = {};
    for (int sb = 0; sb < sblimit; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (quantClass[ch][sb] >= 0)
                scfsi[ch][sb] = static_cast<int>(bits.Read(2));
    // crcBits spans the allocation and selection fields.
    crcBits = static_cast<int>(bits.Position() - start);

    float scale[2][32][3] = {};
    for (int sb = 0; sb < sblimit; ++sb) {
        for (int ch = 0; ch < channels; ++ch) {
            if (quantClass[ch][sb] < 0)
                continue;
            float* s = scale[ch][sb];
            // Selection 0 reads three factors, and 1 shares the first factor across parts 0 and 1.
            // Selection 2 uses one factor for all three parts, and 3 shares the second factor
            // across parts 1 and 2.
            switch (scfsi[ch][sb]) {
            case 0:
                s[0] = LayerScaleFactor(static_cast<int>(bits.Read(6)));
                s[1] = LayerScaleFactor(static_cast<int>(bits.Read(6)));
                s[2] = LayerScaleFactor(static_cast<int>(bits.Read(6)));
                break;
            case 1:
                s[0] = s[1] = LayerScaleFactor(static_cast<int>(bits.Read(6)));
                s[2] = LayerScaleFactor(static_cast<int>(bits.Read(6)));
                break;
            case 2: s[0] = s[1] = s[2] = LayerScaleFactor(static_cast<int>(bits.Read(6))); break;
            default:
                s[0] = LayerScaleFactor(static_cast<int>(bits.Read(6)));
                s[1] = s[2] = LayerScaleFactor(static_cast<int>(bits.Read(6)));
                break;
            }
        }
    }

    for (int granule = 0; granule < 12; ++granule) {
        // Each scale factor covers 4 groups, that is 12 time slots, so groups 0..3 use part 0.
        const int part = granule / 4;
        const int slot = granule * 3;
        for (int sb = 0; sb < sblimit; ++sb) {
            const int chs = sb < bound ? channels : 1;
            for (int ch = 0; ch < chs; ++ch) {
                float fraction[3] = {0.0f, 0.0f, 0.0f};
                const int qc = quantClass[ch][sb];
                if (qc >= 0) {
                    const QuantClass& q = kQuantClasses[qc];
                    if (q.grouped) {
                        // A grouped code packs three samples as digits in base levels, least
                        // significant first. With 3 levels, code 5 gives the digits 2, 1 and 0.
                        int code = static_cast<int>(bits.Read(q.bits));
                        for (int k = 0; k < 3; ++k) {
                            fraction[k] = Dequantise(code % q.levels, q.levels);
                            code /= q.levels;
                        }
                    } else {
                        for (int k = 0; k < 3; ++k)
                            fraction[k] = Dequantise(static_cast<int>(bits.Read(q.bits)), q.levels);
                    }
                }
                const int first = ch;
                // Above bound, the single set of samples is written to every channel, each channel
                // using its own scale factors.
                const int last = sb < bound ? ch : channels - 1;
                for (int c = first; c <= last; ++c)
                    for (int k = 0; k < 3; ++k) out[c][slot + k][sb] = fraction[k] * scale[c][sb][part];
            }
        }
        for (int sb = sblimit; sb < 32; ++sb)
            for (int ch = 0; ch < channels; ++ch)
                for (int k = 0; k < 3; ++k) out[ch][slot + k][sb] = 0.0f;
    }
    return !bits.Overrun();
}

}  // namespace mpeg
