/*
 * Reads and writes TIFF pictures through libtiff, with the file held in memory rather than on
 * disk. A Memory record is the state shared by the client procedures, the error handler and the
 * open handle. While reading it wraps the caller's bytes; while writing it collects the output; in
 * both cases it keeps the current offset and the first libtiff error. ReadTiff first bounds the
 * declared size by the pixel budget. It then reads plain strip layouts row by row, and hands every
 * other layout to libtiff's RGBA reader, whose premultiplied colours Straight converts back.
 * EncodeTiff must close the handle before taking the bytes, because the last directory is written
 * on close.
 */
#include "TiffCodec.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "geometry/PictureBudget.h"

namespace {

// The most one allocation of libtiff may take: a strip of a picture at the
// pixel budget, with room.
constexpr tmsize_t kLargestAllocation = tmsize_t(1) << 30;

// The bytes libtiff reads from or writes into, with the position it is at.
struct Memory {
    // The output while writing; ReadProc also reads from here while writing.
    std::string bytes;
    // A view of the caller's bytes, not a copy, so those bytes must outlive the open handle.
    std::string_view input;
    // Chooses which of the two buffers every procedure works on.
    bool writing = false;
    // The offset may lie past the end after a seek: reads there return 0, and writes there grow
    // the buffer.
    toff_t at = 0;
    // Only the first libtiff error, set by KeepError.
    std::string error;
};

// Copies at most what remains from the offset. At or past the end it returns 0, and near the end
// it returns a short count: with 100 bytes, offset 90 and count 32, it copies 10.
tmsize_t ReadProc(thandle_t handle, void* into, tmsize_t count)
{
    auto* m = static_cast<Memory*>(handle);
    const std::string_view from = m->writing ? std::string_view(m->bytes) : m->input;
    if (count < 0 || m->at >= from.size())
        return 0;
    const size_t n = std::min<size_t>(size_t(count), from.size() - size_t(m->at));
    std::memcpy(into, from.data() + m->at, n);
    m->at += n;
    return tmsize_t(n);
}

// Refuses every write while reading.
tmsize_t WriteProc(thandle_t handle, void* from, tmsize_t count)
{
    auto* m = static_cast<Memory*>(handle);
    if (!m->writing || count < 0)
        return 0;
    // A write after a seek past the end leaves a gap, which resize fills with zero bytes.
    if (m->bytes.size() < m->at + size_t(count))
        m->bytes.resize(size_t(m->at) + size_t(count));
    std::memcpy(m->bytes.data() + m->at, from, size_t(count));
    m->at += toff_t(count);
    return count;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* m = static_cast<Memory*>(handle);
    const toff_t size = m->writing ? m->bytes.size() : m->input.size();
    // Any whence other than SEEK_SET or SEEK_CUR counts from the end of the buffer.
    const toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : size;
    // libtiff passes negative offsets as large unsigned values.
    const toff_t to = base + offset;
    // A negative offset that passes below zero wraps to a huge value and is refused here. For
    // example, at 10 with offset -20 the sum is 2^64 - 10, far above the 2^40 cap, so the seek
    // returns -1 and the offset stays where it was.
    if (to > (toff_t(1) << 40))
        return toff_t(-1);
    m->at = to;
    return to;
}

// Nothing to release: the caller owns Memory.
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle)
{
    auto* m = static_cast<Memory*>(handle);
    return m->writing ? m->bytes.size() : m->input.size();
}
// Returning 0 refuses mapping, so every read goes through ReadProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) { }

// The first error is the reason given; the rest follow from it.
int KeepError(TIFF*, void* user, const char*, const char* format, va_list args)
{
    auto* m = static_cast<Memory*>(user);
    if (m->error.empty()) {
        // Longer messages are cut at 511 characters by vsnprintf.
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        m->error = text;
    }
    return 1;
}
// Warnings are discarded; only errors reach the refusal text.
int DropWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// A TIFF open on `memory`, closed on leaving scope.
class TiffHandle {
public:
    TiffHandle(Memory& memory, const char* mode)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        // Caps each single libtiff allocation at 2^30 bytes, whatever sizes the file declares.
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, kLargestAllocation);
        // Errors arrive with &memory as user data, so they land in memory.error.
        TIFFOpenOptionsSetErrorHandlerExtR(options, &KeepError, &memory);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &DropWarning, &memory);
        // On failure tiff_ stays null, and callers test Get() before use.
        tiff_ = TIFFClientOpenExt("picture", mode, &memory, &ReadProc, &WriteProc, &SeekProc, &CloseProc, &SizeProc,
            &MapProc, &UnmapProc, options);
        TIFFOpenOptionsFree(options);
    }
    // Does nothing after Close, which nulls tiff_, so the TIFF is never closed twice.
    ~TiffHandle()
    {
        if (tiff_)
            TIFFClose(tiff_);
    }
    // Copying is deleted because two copies would both close the same TIFF.
    TiffHandle(const TiffHandle&) = delete;
    TiffHandle& operator=(const TiffHandle&) = delete;
    TIFF* Get() const { return tiff_; }
    // Closes now, which is when a writer puts out its last directory.
    void Close()
    {
        if (tiff_)
            TIFFClose(tiff_);
        tiff_ = nullptr;
    }

private:
    TIFF* tiff_ = nullptr;
};

// Prefers libtiff's own first error over the fallback text.
std::string Why(const Memory& m, const char* otherwise) { return "TIFF: " + (m.error.empty() ? otherwise : m.error); }

// Divides each colour by alpha with rounding, for example r 64 with a 128 gives (16320 + 64) / 128
// = 128. Alpha 0 and 255 leave the colours unchanged. The result is packed as 0xAARRGGBB.
uint32_t Straight(uint32_t abgr)
{
    // libtiff's RGBA reader gives colours multiplied by alpha.
    const uint32_t a = TIFFGetA(abgr);
    uint32_t r = TIFFGetR(abgr), g = TIFFGetG(abgr), b = TIFFGetB(abgr);
    if (a > 0 && a < 255) {
        // The cap holds when a damaged file gives a colour larger than its alpha.
        r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
    }
    return a << 24 | r << 16 | g << 8 | b;
}

uint8_t FromFloat(float v)
{
    // Example: 0.5 gives lround(127.5) = 128; negative values give 0 and values of 1 or more give
    // 255.
    if (!(v > 0.0f))  // also NaN
        return 0;
    if (v >= 1.0f)
        return 255;
    return uint8_t(std::lround(v * 255.0f));
}

// Whether the first directory is grey or RGB in strips of 8-bit integers or
// 32-bit floats, with at most an unassociated alpha after the colour: the
// layouts read row by row, without the RGBA reader's multiplying by alpha.
bool PlainLayout(TIFF* tiff)
{
    uint16_t bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG, photometric = 0, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    // Photometric has no default here: a file without it goes to the RGBA reader.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    // Two grey samples or four RGB samples mean a colour followed by one extra sample.
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK && (samples == 1 || samples == 2);
    const bool rgb = photometric == PHOTOMETRIC_RGB && (samples == 3 || samples == 4);
    if (!(grey || rgb) || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tiff))
        return false;
    // Float layouts qualify on their bit depth alone, without the extra-samples check below.
    if (format == SAMPLEFORMAT_IEEEFP)
        return bits == 32;
    if (format != SAMPLEFORMAT_UINT || bits != 8)
        return false;
    if (samples == 1 || samples == 3)
        return true;
    // 8-bit data with an extra sample is plain only when that sample is a single unassociated
    // alpha; associated alpha goes to the RGBA reader.
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    return TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extraCount == 1 &&
        extra[0] == EXTRASAMPLE_UNASSALPHA;
}

// A plain layout, read a strip row at a time.
FileResult ReadPlainTiff(TIFF* tiff, Memory& memory, uint32_t w, uint32_t h, geo::Image& image)
{
    // Reads only layouts that PlainLayout accepted for this directory.
    uint16_t samples = 0, format = SAMPLEFORMAT_UINT, photometric = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool floats = format == SAMPLEFORMAT_IEEEFP;
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK;
    const bool alpha = samples == 2 || samples == 4;
    const size_t sampleBytes = floats ? 4 : 1;
    // Example: w 100 with RGB floats needs 100 x 3 x 4 = 1200 bytes per row. A smaller scanline is
    // refused, so the per-pixel reads below stay inside the line.
    const tmsize_t lineSize = TIFFScanlineSize(tiff);
    if (lineSize < tmsize_t(size_t(w) * samples * sampleBytes))
        return FileResult::Failure(Why(memory, "row size does not fit the picture"));
    std::vector<uint8_t> line(size_t(lineSize) + 4);
    auto sample = [&](const uint8_t* at) -> uint32_t {
        if (!floats)
            return *at;
        float v = 0;
        std::memcpy(&v, at, 4);
        return FromFloat(v);
    };
    for (uint32_t y = 0; y < h; ++y) {
        // Rows are asked for in order from 0, as compressed strips require.
        if (TIFFReadScanline(tiff, line.data(), y, 0) < 0)
            return FileResult::Failure(Why(memory, "damaged image data"));
        uint32_t* to = image.Row(int(y));
        const uint8_t* p = line.data();
        for (uint32_t x = 0; x < w; ++x, p += samples * sampleBytes) {
            const uint32_t r = sample(p);
            // Grey repeats its one sample into all three channels.
            const uint32_t g = grey ? r : sample(p + sampleBytes), b = grey ? r : sample(p + 2 * sampleBytes);
            // Alpha is the last sample: index 1 for grey with alpha, index 3 for RGBA.
            const uint32_t a = alpha ? sample(p + (samples - 1) * sampleBytes) : 255;
            to[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return FileResult::Success();
}

}  // namespace

FileResult ReadTiff(std::string_view bytes, geo::Image& out, int& bytesPerPixel)
{
    Memory memory;
    memory.input = bytes;
    // "r" reads the file; "m" turns off memory mapping.
    TiffHandle handle(memory, "rm");
    TIFF* tiff = handle.Get();
    if (!tiff)
        return FileResult::Failure(Why(memory, "not a TIFF file"));
    uint32_t w = 0, h = 0;
    uint16_t bits = 0, samples = 0, format = SAMPLEFORMAT_UINT;
    // Failure to read the field is not checked: a missing width or height stays 0 and is refused
    // by the zero case below.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    // The size libtiff will decode, which need not be the one a header check
    // saw: a directory may list a tag twice.
    if (!geo::WithinPictureBudget(w, h))
        return FileResult::Failure("TIFF: " +
            (w == 0 || h == 0 ? "picture size " + std::to_string(w) + " x " + std::to_string(h) + " not supported"
                              : geo::PictureBudgetRefusal(w, h)));
    geo::Image image;
    // Dimensions above INT32_MAX are refused before the cast to int, as is a size Create rejects.
    if (w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX) || !image.Create(int(w), int(h)))
        return FileResult::Failure(
            "TIFF: picture size " + std::to_string(w) + " x " + std::to_string(h) + " not supported");
    // Both fields are any 16-bit number in a damaged file: their product is
    // taken wide, and a depth past any real picture's is told as it is capped.
    bytesPerPixel = int(std::clamp<int64_t>(int64_t(samples) * bits / 8, 1, 1 << 16));
    if (PlainLayout(tiff)) {
        if (FileResult r = ReadPlainTiff(tiff, memory, w, h, image); !r)
            return r;
        out = std::move(image);
        return FileResult::Success();
    }
    // Floats that are not plain, such as 64-bit or tiled data, are refused instead of being passed
    // to the RGBA reader.
    if (format == SAMPLEFORMAT_IEEEFP)
        return FileResult::Failure("TIFF: floating-point samples are read as 32-bit grey or RGB in strips; this file "
                                   "has " +
            std::to_string(samples) + " of " + std::to_string(bits) + " bits");
    char why[1024] = {};
    // TIFFRGBAImageOK writes its reason into why when it refuses.
    if (!TIFFRGBAImageOK(tiff, why))
        return FileResult::Failure(std::string("TIFF: ") + why);
    // One 32-bit word per pixel; w x h is already within the pixel budget.
    std::vector<uint32_t> raster(size_t(w) * h);
    // ORIENTATION_TOPLEFT makes raster row 0 the top row, whatever orientation the file has.
    if (!TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 0))
        return FileResult::Failure(Why(memory, "damaged image data"));
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* from = raster.data() + size_t(y) * w;
        uint32_t* to = image.Row(int(y));
        for (uint32_t x = 0; x < w; ++x) to[x] = Straight(from[x]);
    }
    out = std::move(image);
    return FileResult::Success();
}

FileResult EncodeTiff(const geo::Image& picture, bool withAlpha, std::string& out)
{
    Memory memory;
    // Set before opening, so every procedure works on the output buffer.
    memory.writing = true;
    TiffHandle handle(memory, "w");
    TIFF* tiff = handle.Get();
    if (!tiff)
        return FileResult::Failure(Why(memory, "cannot start the file"));
    const uint32_t w = uint32_t(picture.Width()), h = uint32_t(picture.Height());
    const uint16_t samples = withAlpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    if (withAlpha) {
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    // Passing 0 lets libtiff choose the number of rows per strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    // One packed row, reused for every scanline.
    std::vector<uint8_t> line(size_t(w) * samples);
    for (uint32_t y = 0; y < h; ++y) {
        const uint32_t* row = picture.Row(int(y));
        uint8_t* to = line.data();
        for (uint32_t x = 0; x < w; ++x) {
            *to++ = uint8_t(row[x] >> 16);
            *to++ = uint8_t(row[x] >> 8);
            *to++ = uint8_t(row[x]);
            if (withAlpha)
                *to++ = uint8_t(row[x] >> 24);
        }
        if (TIFFWriteScanline(tiff, line.data(), y, 0) < 0)
            return FileResult::Failure(Why(memory, "cannot write a row"));
    }
    // The directory is written on close, and errors raised by the close land in memory.error,
    // which is checked next.
    handle.Close();
    if (!memory.error.empty())
        return FileResult::Failure("TIFF: " + memory.error);
    out = std::move(memory.bytes);
    return FileResult::Success();
}
