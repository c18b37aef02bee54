#include "FrameFit.h"

#include "Layer12.h"
#include "Layer3SideInfo.h"
#include "MpegAudioDecoder.h"

namespace mpeg {

namespace {

FrameFit CheckLayer3(const uint8_t* frame, size_t frameBytes, const FrameHeader& header)
{
    FrameFit fit;
    const size_t headerBytes = header.hasCrc ? 6 : 4;
    const size_t sideBytes = static_cast<size_t>(header.SideInfoBytes());
    if (frameBytes < headerBytes + sideBytes)
        return fit;
    Layer3SideInfo side;
    BitReader bits(frame + headerBytes, sideBytes);
    if (!side.Parse(bits, header))
        return fit;
    int64_t usedBits = 0;
    for (int g = 0; g < side.granules; ++g)
        for (int ch = 0; ch < header.channels; ++ch) usedBits += side.gr[g][ch].part23Length;
    fit.silent = usedBits == 0;
    fit.mainDataBegin = side.mainDataBegin;
    fit.mainDataBytes = static_cast<int>(frameBytes - headerBytes - sideBytes);
    fit.fits = usedBits <= (int64_t(fit.mainDataBegin) + fit.mainDataBytes) * 8;
    return fit;
}

}  // namespace

FrameFit FrameFit::Check(const uint8_t* frame, size_t frameBytes, const FrameHeader& header, int freeFormatKbps)
{
    if (MpegAudioDecoder::IsHeaderFrame(frame, frameBytes, header)) {
        // Its bytes after the side information count as main data the next frame may
        // point back into, whatever an encoder put there.
        FrameFit fit;
        fit.fits = true;
        const size_t fields = (header.hasCrc ? 6 : 4) + static_cast<size_t>(header.SideInfoBytes());
        fit.mainDataBytes = frameBytes > fields ? static_cast<int>(frameBytes - fields) : 0;
        return fit;
    }
    if (header.layer == 3)
        return CheckLayer3(frame, frameBytes, header);
    FrameFit fit;
    const size_t headerBytes = header.hasCrc ? 6 : 4;
    if (frameBytes <= headerBytes)
        return fit;
    // The layer decoders read exactly the fields of the frame and stop at the first
    // forbidden value; a read past the frame is what "does not fit" means.
    SubbandBlock scratch;
    BitReader bits(frame + headerBytes, frameBytes - headerBytes);
    int crcBits = 0;
    fit.fits = header.layer == 1 ? Layer1Decoder::Decode(bits, header, scratch, crcBits)
                                 : Layer2Decoder::Decode(bits, header, freeFormatKbps, scratch, crcBits);
    const int slots = header.layer == 1 ? 12 : 36;
    for (int ch = 0; ch < header.channels && fit.silent; ++ch)
        for (int slot = 0; slot < slots && fit.silent; ++slot)
            for (int sb = 0; sb < 32; ++sb)
                if (scratch[ch][slot][sb] != 0.0f) {
                    fit.silent = false;
                    break;
                }
    return fit;
}

}  // namespace mpeg
